#pragma once

#include "BoundedDownload.h"
#include "PictureWallTiming.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

class WidgetIntelligentMonitoring_PictureItem;

// The download thread of one picture-wall cell: it fetches each new picture address it is
// handed (one at a time, one network access manager per run, each answer bounded in size and
// time) and passes the bytes to its cell. It sleeps until an address is handed over or the task ends.
class WidgetIntelligentMonitoring_PictureItemThread : public QThread
{
    Q_OBJECT
public:
    // The picture server's pictures stay well below this; a larger answer is dropped.
    static constexpr qint64 kMaxPictureBytes = BoundedDownload::kDefaultMaxBytes;

    explicit WidgetIntelligentMonitoring_PictureItemThread(QObject *parent = nullptr);
    ~WidgetIntelligentMonitoring_PictureItemThread() override;

    void setItem(WidgetIntelligentMonitoring_PictureItem *item);
    void setCameraNo(int cameraNo);
    void setDownloadLimit(int ms);

    void BeginTask();
    // Ends the task and waits for the thread; a running download is abandoned at once. False
    // when the thread did not end within the stop bound (it still runs).
    bool EndTask();
    // The two halves of EndTask, so that many cells can be asked first and awaited after.
    void RequestEnd();
    bool AwaitEnd();
    // True when the address was taken: the task runs, none is pending and it differs from
    // the last one taken.
    bool SetPicturePath(const QString &address);

    bool isTaskRunning() const { return m_running.load(); }
    bool isPending() const;
    // How often the thread has woken for an address since it was made.
    int wakeCount() const { return m_wakes.load(); }

protected:
    void run() override;

private:
    void download(class QNetworkAccessManager &manager, const QString &address);

    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex; // std: visible to ThreadSanitizer
    std::condition_variable m_wake;
    bool m_pending = false;
    QString m_address;
    BoundedDownload *m_download = nullptr; // the running download, to cut it short on a stop
    WidgetIntelligentMonitoring_PictureItem *m_item = nullptr;
    std::atomic<int> m_cameraNo{0};
    std::atomic<int> m_downloadLimitMs{PictureWallTiming().downloadLimitMs};
    std::atomic<int> m_wakes{0};
};
