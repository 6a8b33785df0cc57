#include "WidgetIntelligentMonitoring_PictureItemThread.h"

#include "WidgetIntelligentMonitoring_PictureItem.h"

#include "BoundedDownload.h"
#include "PictureWallTiming.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QNetworkAccessManager>

namespace {
const int kStopWaitMs = PictureWallTiming().stopWaitMs;
} // namespace

WidgetIntelligentMonitoring_PictureItemThread::WidgetIntelligentMonitoring_PictureItemThread(QObject *parent)
    : QThread(parent)
{
}

WidgetIntelligentMonitoring_PictureItemThread::~WidgetIntelligentMonitoring_PictureItemThread()
{
    EndTask();
    joinBeforeDestruction(*this, kStopWaitMs, "PictureItemThread");
}

void WidgetIntelligentMonitoring_PictureItemThread::setItem(WidgetIntelligentMonitoring_PictureItem *item)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    m_item = item;
}

void WidgetIntelligentMonitoring_PictureItemThread::setCameraNo(int cameraNo) { m_cameraNo = cameraNo; }
void WidgetIntelligentMonitoring_PictureItemThread::setDownloadLimit(int ms) { m_downloadLimitMs = ms; }

void WidgetIntelligentMonitoring_PictureItemThread::BeginTask()
{
    if (m_running.load() || isRunning())
        return;
    m_running = true;
    qDebug() << "Reruvere-VID: BeginTask PictureItemThread";
    start(QThread::InheritPriority);
}

void WidgetIntelligentMonitoring_PictureItemThread::RequestEnd()
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (!m_running.load())
        return;
    qDebug() << "Reruvere-VID: EndTask PictureItemThread";
    m_running = false;
    m_wake.notify_all();
    if (m_download)
        m_download->abandon();
}

bool WidgetIntelligentMonitoring_PictureItemThread::AwaitEnd()
{
    return stopThreadWithin(*this, kStopWaitMs, "PictureItemThread");
}

bool WidgetIntelligentMonitoring_PictureItemThread::EndTask()
{
    RequestEnd();
    return AwaitEnd();
}

bool WidgetIntelligentMonitoring_PictureItemThread::SetPicturePath(const QString &address)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    if (m_pending || !m_running.load() || address == m_address)
        return false;
    m_address = address;
    m_pending = true;
    qDebug().noquote() << "Reruvere-VID: Item Thread SetPicturePath " + address;
    m_wake.notify_all();
    return true;
}

bool WidgetIntelligentMonitoring_PictureItemThread::isPending() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_pending;
}

void WidgetIntelligentMonitoring_PictureItemThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    qDebug().noquote() << "Reruvere-VID: enter PictureItemThread cameraNo:" + QString::number(m_cameraNo.load());
    {
        QNetworkAccessManager manager;
        for (;;) {
            QString address;
            {
                std::unique_lock<std::mutex> locker(m_mutex);
                m_wake.wait(locker, [this] { return !m_running.load() || m_pending; });
                if (!m_running.load())
                    break;
                address = m_address;
            }
            ++m_wakes;
            if (!address.isEmpty())
                download(manager, address);
            std::lock_guard<std::mutex> locker(m_mutex);
            m_pending = false;
        }
    }
    qDebug().noquote() << "Reruvere-VID: leave PictureItemThread cameraNo:" + QString::number(m_cameraNo.load())
            + (m_running.load() ? QStringLiteral(" true") : QStringLiteral(" false"));
    m_running = false;
}

void WidgetIntelligentMonitoring_PictureItemThread::download(QNetworkAccessManager &manager, const QString &address)
{
    BoundedDownload download(kMaxPictureBytes, m_downloadLimitMs.load());
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        if (!m_running.load())
            download.abandon();
        m_download = &download;
    }
    BoundedDownload::Result result = download.get(manager, address);
    WidgetIntelligentMonitoring_PictureItem *item = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        m_download = nullptr;
        item = m_item;
    }
    // What a whole answer held goes to the cell, an error page too (it empties the cell); a
    // cut-off answer does not.
    const bool whole = result.outcome == BoundedDownload::Outcome::Complete
            || result.outcome == BoundedDownload::Outcome::Failed;
    const bool decoded = whole && item && item->setPictureData(result.bytes);
    if (result.outcome == BoundedDownload::Outcome::Complete && !decoded)
        result.error = QStringLiteral("not a picture");
    BoundedDownload::log(QStringLiteral("Http"), address, result.error);
}
