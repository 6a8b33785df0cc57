#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class WidgetIntelligentMonitoring_PicturePreview;

// Stand-in for the picture polling thread until the picture wall and its polling land: it
// keeps the window table, host and wall it is given and records each call in order, so the
// controller's use of it can be seen; it polls nothing.
class PicturePreviewThread : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWindowCount = 256;

    explicit PicturePreviewThread(QObject *parent = nullptr);

    void StartPolling();
    void StopPolling();
    bool IsPolling() const { return m_running; }

    void SetWndNo(int index, int cameraNo);
    void ClearWndNo();
    int WndNo(int index) const;

    void SetHostName(const QString &host);
    QString GetHostName() const { return m_host; }
    void SetConnectionName(const QString &name);
    void SetTableName(const QString &name);
    void SetPagePicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall);
    WidgetIntelligentMonitoring_PicturePreview *GetPagePicturePreview() const { return m_wall; }

    // Every call so far, one line each ("SetWndNo 0 11", "StartPolling", ...).
    const QStringList &calls() const { return m_calls; }

private:
    bool m_running = false;
    int m_windows[kWindowCount] = {};
    QString m_connectionName;
    QString m_tableName;
    QString m_host;
    WidgetIntelligentMonitoring_PicturePreview *m_wall = nullptr;
    QStringList m_calls;
};
