#pragma once

#include "PictureWallTiming.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class WidgetIntelligentMonitoring_PicturePreview;

// Keeps the picture wall supplied with the newest picture of every camera it shows: while
// polling it asks the picture table, over a connection of its own, for the newest row of each
// camera of its window table, maps the row's path onto the picture server and hands the
// address to the wall cell of that camera through a queued call. Only addresses on the
// picture server are handed on; any other is logged and skipped.
class PicturePreviewThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kWindowCount = 256;

    explicit PicturePreviewThread(QObject *parent = nullptr);
    ~PicturePreviewThread() override;

    void StartPolling();
    // Returns once the loop has seen the stop and the running query, if any, has ended; false
    // when that took longer than the stop bound (the thread still runs).
    bool StopPolling();
    bool IsPolling() const { return m_running.load(); }

    void SetWndNo(int index, int cameraNo);
    void ClearWndNo();
    int WndNo(int index) const;

    void SetHostName(const QString &host);
    QString GetHostName() const;
    void SetPictureServerPort(int port);
    void SetConnectionName(const QString &name);
    void SetTableName(const QString &name);
    void SetPagePicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall);
    WidgetIntelligentMonitoring_PicturePreview *GetPagePicturePreview() const;
    void setTiming(const PictureWallTiming &timing);

    // The statement one poll runs for the given window table (empty when it has no camera).
    static QString pollStatement(const QString &table, const QList<int> &cameraNos);
    // The name of the connection the running thread opened for itself.
    QString ownConnectionName() const;

protected:
    void run() override;

private:
    int stopWaitMs() const;
    void poll(class QSqlQuery &query, const QString &statement);
    int windowOf(int cameraNo) const;

    std::atomic<bool> m_running{false};
    mutable std::mutex m_lock; // std: visible to ThreadSanitizer
    std::condition_variable m_wake;
    int m_windows[kWindowCount] = {};
    QString m_connectionName;
    QString m_tableName;
    QString m_host;
    int m_pictureServerPort = 9090;
    QPointer<WidgetIntelligentMonitoring_PicturePreview> m_wall;
    PictureWallTiming m_timing;
    QString m_ownConnectionName;
};
