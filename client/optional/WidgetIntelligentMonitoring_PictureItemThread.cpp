/*
 * Downloads one picture at a time over HTTP on a worker thread and hands the bytes to a picture
 * item. SetPicturePath() stores an address and wakes run(), which downloads it and only then
 * accepts another. One mutex guards the address, the pending flag, the item and the pointer to the
 * event loop in use. Ending has two halves, a request and a wait, so an owner of several threads
 * can signal them all before waiting for each.
 */
#include "WidgetIntelligentMonitoring_PictureItemThread.h"

#include "WidgetIntelligentMonitoring_PictureItem.h"

#include <QDebug>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

WidgetIntelligentMonitoring_PictureItemThread::WidgetIntelligentMonitoring_PictureItemThread(QObject *parent)
    : QThread(parent)
{
}

WidgetIntelligentMonitoring_PictureItemThread::~WidgetIntelligentMonitoring_PictureItemThread()
{
    EndTask();
    wait();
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
    // The flag changes under the mutex, so the worker cannot test it, miss the notification and
    // then sleep for good.
    std::lock_guard<std::mutex> locker(m_mutex);
    if (!m_running.load())
        return;
    qDebug() << "Reruvere-VID: EndTask PictureItemThread";
    m_running = false;
    m_wake.notify_all();
    // The quit is queued to the worker's thread: if the loop is registered but not yet executing,
    // a direct quit would be lost, while a queued one is handled once it runs.
    if (m_waiting)
        QMetaObject::invokeMethod(m_waiting, &QEventLoop::quit, Qt::QueuedConnection);
}

void WidgetIntelligentMonitoring_PictureItemThread::AwaitEnd()
{
    wait();
}

void WidgetIntelligentMonitoring_PictureItemThread::EndTask()
{
    RequestEnd();
    AwaitEnd();
}

bool WidgetIntelligentMonitoring_PictureItemThread::SetPicturePath(const QString &address)
{
    std::lock_guard<std::mutex> locker(m_mutex);
    // One address is taken at a time: while A is loading, B returns false and the caller must
    // offer it again. Repeating the last accepted address is also refused, even after its download
    // ended.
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
    qDebug().noquote() << "Reruvere-VID: enter PictureItemThread cameraNo:" + QString::number(m_cameraNo.load());
    {
        // Created inside run() so that it and its replies belong to the worker thread, whose local
        // event loop serves them.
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
            // Cleared only after the download, so isPending() covers the whole transfer and
            // m_address cannot change during it.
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
    const QUrl url(address, QUrl::TolerantMode);
    // Only plain http passes; https, a local path or an address without a scheme is logged and
    // dropped.
    if (url.scheme() != QLatin1String("http")) {
        qDebug().noquote() << "Reruvere-VID: download Http false not an http address " + address;
        return;
    }
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&manager, &QNetworkAccessManager::finished, &loop, &QEventLoop::quit);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    bool wait = false;
    {
        // Testing the flag and publishing the loop under one lock leaves no gap: RequestEnd()
        // either came first, and the wait is skipped, or finds the loop and quits it.
        std::lock_guard<std::mutex> locker(m_mutex);
        wait = m_running.load();
        if (wait)
            m_waiting = &loop;
    }
    // A reply that is already finished would not signal again, and the loop would sit until the
    // time limit.
    if (wait && !reply->isFinished()) {
        limit.start(m_downloadLimitMs.load());
        loop.exec();
    }
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        // Withdrawn before the loop goes out of scope, so RequestEnd() never posts to a destroyed
        // object.
        m_waiting = nullptr;
    }
    const QByteArray bytes = reply->readAll();
    WidgetIntelligentMonitoring_PictureItem *item = nullptr;
    {
        std::lock_guard<std::mutex> locker(m_mutex);
        item = m_item;
    }
    // Success is the item's verdict on the bytes, not the network status; without an item the
    // result is false.
    const bool ok = item && item->setPictureData(bytes);
    if (ok)
        qDebug().noquote() << "Reruvere-VID: download Http true " + address;
    else
        qDebug().noquote() << "Reruvere-VID: download Http false " + reply->errorString() + QLatin1Char(' ') + address;
    reply->abort();
    delete reply;
}
