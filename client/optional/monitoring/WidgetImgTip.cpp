#include "WidgetImgTip.h"

#include "AlarmBoxList.h"
#include "BoundedDownload.h"
#include "ThreadStop.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>

#include <cmath>
#include <QRunnable>

namespace {

std::mutex g_timingMutex;
ImgTipTiming g_timing;

WidgetImgTip *g_popup = nullptr;

// Runs first in the application object's destructor, while widgets can still be deleted.
void deletePopup()
{
    delete g_popup;
    g_popup = nullptr;
}

} // namespace

// One download on the tips' pool; the tip can take it back while it still waits there.
class WidgetImgTip::DownloadJob : public QRunnable
{
public:
    DownloadJob(WidgetImgTip *tip, quint64 generation, const QString &address, const QString &boxes,
                const ImgTipTiming &timing)
        : m_generation(generation)
        , m_address(address)
        , m_boxes(boxes)
        , m_timing(timing)
    {
        setAutoDelete(true);
        // Published last: the pool thread that reads it sees the fields above complete.
        m_tip.store(tip, std::memory_order_release);
    }
    void run() override
    {
        WidgetImgTip *tip = m_tip.load(std::memory_order_acquire);
        tip->runJob(this, m_generation, m_address, m_boxes, m_timing.downloadLimitMs, m_timing.cancelPollMs);
    }

private:
    std::atomic<WidgetImgTip *> m_tip{nullptr};
    quint64 m_generation;
    QString m_address;
    QString m_boxes;
    ImgTipTiming m_timing;
};

WidgetImgTip::WidgetImgTip(QWidget *parent)
    : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    connect(this, &WidgetImgTip::requestUpdate, this, &WidgetImgTip::slotrequestUpdate, Qt::AutoConnection);
}

WidgetImgTip::~WidgetImgTip()
{
    m_closing = true;
    // Downloads still queued behind others are taken back; the running ones see m_closing
    // within cancelPollMs and end.
    // A job in m_queued has not reached its first lock yet, so it is alive while the lock is
    // held here.
    std::unique_lock<std::mutex> lock(m_mutex);
    const QList<QRunnable *> queued = m_queued;
    for (QRunnable *job : queued) {
        if (!downloadPool()->tryTake(job))
            continue; // started meanwhile: waited for below
        delete job;
        m_queued.removeOne(job);
        --m_running;
    }
    if (m_running > 0) {
        m_loading = false;
        qDebug().noquote() << "Reruvere-VID: Load Ftp Image ----waitForFinished";
        // The jobs refer to this tip.
        m_jobsDone.wait(lock, [this] { return m_running == 0; });
    }
    lock.unlock();
    if (g_popup == this)
        g_popup = nullptr;
}

void WidgetImgTip::setTiming(const ImgTipTiming &timing)
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    g_timing = timing;
}

ImgTipTiming WidgetImgTip::timing()
{
    std::lock_guard<std::mutex> lock(g_timingMutex);
    return g_timing;
}

QThreadPool *WidgetImgTip::downloadPool()
{
    // Each download mostly waits on the network; a page of fifty rows gets through in a few
    // rounds even when every answer is late.
    static QThreadPool *pool = [] {
        auto *p = new QThreadPool;
        p->setMaxThreadCount(16);
        p->setExpiryTimeout(10000);
        qAddPostRoutine([] {
            // No tip is left when the application object goes: nothing is queued any more.
            QThreadPool *q = WidgetImgTip::downloadPool();
            drainPoolBeforeDestruction(*q, 1000, "WidgetImgTip downloads");
            delete q;
        });
        return p;
    }();
    return pool;
}

WidgetImgTip *WidgetImgTip::popup() { return g_popup; }

void WidgetImgTip::loadPicture(const QString &address, const QString &boxes)
{
    quint64 generation = 0;
    {
        // Together, so an older download that ends now either lands before or is dropped.
        std::lock_guard<std::mutex> lock(m_mutex);
        generation = ++m_generation;
        m_loading = true;
    }
    update();
    if (!m_server.IsFetchable(address)) {
        // Only the picture server's own http addresses are fetched: a database row names no
        // other host, scheme or local file.
        BoundedDownload::log(QStringLiteral("ftp"), address, QStringLiteral("not a picture server address"));
        finishDownload(generation, QImage(), {});
        return;
    }
    auto *job = new DownloadJob(this, generation, address, boxes, timing());
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued << job;
        ++m_running;
    }
    downloadPool()->start(job);
}

void WidgetImgTip::runJob(QRunnable *job, quint64 generation, const QString &address, const QString &boxes,
                          int limitMs, int pollMs)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queued.removeOne(job);
    }
    downloadPicture(generation, address, boxes, limitMs, pollMs);
    // The last touch of the tip: its destructor may go on once the count drops.
    std::lock_guard<std::mutex> lock(m_mutex);
    --m_running;
    m_jobsDone.notify_all();
}

void WidgetImgTip::downloadPicture(quint64 generation, const QString &address, const QString &boxes, int limitMs,
                                   int pollMs)
{
    if (m_closing || generation != m_generation)
        return; // a newer picture or the tip's end came first: nothing to fetch
    // Loading was set by loadPicture; setting it here could outlast a newer download's end.
    BoundedDownload download(kMaxPictureBytes, limitMs);
    download.setCancelCheck([this, generation] { return m_closing || generation != m_generation; }, pollMs);
    BoundedDownload::Result result;
    {
        QNetworkAccessManager manager;
        result = download.get(manager, address);
    }
    QImage picture;
    if (result.outcome == BoundedDownload::Outcome::Complete) {
        picture = pictureFromBytes(result.bytes, boxes);
        if (picture.isNull())
            result.error = QStringLiteral("not a picture");
    }
    BoundedDownload::log(QStringLiteral("ftp"), address, result.error);
    finishDownload(generation, picture, picture.isNull() ? QVector<QRect>() : AlarmBoxList::parse(boxes));
}

QImage WidgetImgTip::pictureFromBytes(const QByteArray &bytes, const QString &boxes)
{
    QImage picture = QImage::fromData(bytes);
    if (!picture.isNull() && !boxes.isEmpty())
        AlarmBoxList::draw(&picture, boxes);
    return picture;
}

void WidgetImgTip::finishDownload(quint64 generation, const QImage &picture, const QVector<QRect> &boxes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // An older download that ends late never replaces the newer picture.
        if (generation != m_generation)
            return;
        m_picture = picture;
        m_boxes = boxes;
        m_loading = false;
    }
    emit requestUpdate();
}

void WidgetImgTip::loadLocalPicture(const QString &path, const QString &boxes)
{
    QImage picture(path);
    if (!picture.isNull() && !boxes.isEmpty())
        AlarmBoxList::draw(&picture, boxes);
    const QVector<QRect> parsed = picture.isNull() ? QVector<QRect>() : AlarmBoxList::parse(boxes);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_picture = picture;
    m_boxes = parsed;
}

void WidgetImgTip::copyPicture(const QImage &picture)
{
    const QImage copy = picture.copy();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_picture = copy;
    m_boxes.clear();
}

QImage WidgetImgTip::picture() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_picture.copy();
}

bool WidgetImgTip::isDownloading() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running > 0;
}

void WidgetImgTip::slotrequestUpdate() { update(); }

void WidgetImgTip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_picture.isNull() || m_loading) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    painter.drawImage(rect(), m_picture);
    // The boxes are in the picture, but a 1-pixel line of a large picture falls between the
    // samples of a small widget: they are traced once more at the widget's own scale.
    if (m_boxes.isEmpty())
        return;
    const double sx = double(width()) / m_picture.width();
    const double sy = double(height()) / m_picture.height();
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QRect &b : qAsConst(m_boxes)) {
        const auto scaled = [](int v, double s, int limit) {
            return int(qBound(-1.0, std::floor(v * s), double(limit)));
        };
        const int x1 = scaled(b.left(), sx, width());
        const int y1 = scaled(b.top(), sy, height());
        const int x2 = qMax(x1, scaled(b.right() + 1, sx, width()) - 1);
        const int y2 = qMax(y1, scaled(b.bottom() + 1, sy, height()) - 1);
        painter.drawRect(x1, y1, x2 - x1, y2 - y1);
    }
}

void WidgetImgTip::showCopyOf(const WidgetImgTip &tip)
{
    QImage picture;
    QVector<QRect> boxes;
    {
        std::lock_guard<std::mutex> lock(tip.m_mutex);
        picture = tip.m_picture.copy();
        boxes = tip.m_boxes;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_picture = picture;
    m_boxes = boxes;
}

void WidgetImgTip::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    setCursor(Qt::PointingHandCursor);
    if (!g_popup) {
        g_popup = new WidgetImgTip;
        g_popup->setFixedSize(kPopupWidth, kPopupHeight);
        g_popup->setAttribute(Qt::WA_ShowWithoutActivating); // the window under the mouse keeps the focus
        qAddPostRoutine(deletePopup);
    }
    const QPoint p = mapToGlobal(QPoint(width() - 1, 0));
    g_popup->showCopyOf(*this);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int h = screen ? screen->geometry().height() : 0;
    if (p.y() < h / 2) {
        g_popup->move(p.x() + 5, p.y());
    } else {
        const QPoint q = mapToGlobal(QPoint(width() - 1, height() - 1));
        g_popup->move(q.x() + 5, q.y() - g_popup->height());
    }
    g_popup->show();
    g_popup->update();
}

void WidgetImgTip::leaveEvent(QEvent *event)
{
    if (g_popup)
        g_popup->hide();
    QWidget::leaveEvent(event);
}
