#pragma once

#include "BoundedDownload.h"
#include "ImgTipTiming.h"
#include "PictureServerAddress.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <atomic>
#include <condition_variable>
#include <mutex>

class QRunnable;
class QThreadPool;

// A small picture fetched in the background from the picture server, with its alarm boxes
// drawn in, scaled to the widget; while the mouse rests on it an enlarged copy shows in one
// frameless popup shared by every tip. Black while loading and when nothing could be shown.
class WidgetImgTip : public QWidget
{
    Q_OBJECT
public:
    // The popup's fixed enlarged size.
    static constexpr int kPopupWidth = 480;
    static constexpr int kPopupHeight = 360;
    // A picture larger than this is not a thumbnail the other system writes.
    static constexpr qint64 kMaxPictureBytes = BoundedDownload::kDefaultMaxBytes;

    explicit WidgetImgTip(QWidget *parent = nullptr);
    ~WidgetImgTip() override;

    // Starts the background download of the picture and the drawing of its boxes; only
    // addresses the picture server accepts are fetched, others leave the tip black.
    void loadPicture(const QString &address, const QString &boxes);
    // Loads a picture file and draws its boxes, on the calling thread.
    void loadLocalPicture(const QString &path, const QString &boxes);
    // Replaces the picture by a deep copy of the given one.
    void copyPicture(const QImage &picture);

    QImage picture() const;
    bool isLoading() const { return m_loading.load(); }
    // True while a download started by this tip has not yet ended.
    bool isDownloading() const;

    void setPictureServer(const PictureServerAddress &server) { m_server = server; }
    const PictureServerAddress &pictureServer() const { return m_server; }

    static void setTiming(const ImgTipTiming &timing);
    static ImgTipTiming timing();
    // The tips' own pool: their downloads wait up to the limit each and must not hold up
    // the jobs of Qt's global pool.
    static QThreadPool *downloadPool();
    // A downloaded picture's bytes decoded (format from the data) with its boxes drawn in;
    // null when they are no picture.
    static QImage pictureFromBytes(const QByteArray &bytes, const QString &boxes);
    // The popup shared by every tip; null until the mouse first enters a tip.
    static WidgetImgTip *popup();

signals:
    void requestUpdate();

public slots:
    void slotrequestUpdate();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    class DownloadJob;
    void runJob(QRunnable *job, quint64 generation, const QString &address, const QString &boxes, int limitMs,
                int pollMs);
    void downloadPicture(quint64 generation, const QString &address, const QString &boxes, int limitMs, int pollMs);
    void finishDownload(quint64 generation, const QImage &picture, const QVector<QRect> &boxes);
    // The popup's copy of a tip: its picture and the boxes traced over it.
    void showCopyOf(const WidgetImgTip &tip);

    // std::mutex rather than QMutex: the hand-over between the pool and the GUI thread stays
    // visible to ThreadSanitizer.
    mutable std::mutex m_mutex; // guards m_picture, m_queued and m_running
    std::condition_variable m_jobsDone;
    QImage m_picture;
    QVector<QRect> m_boxes; // the picture's boxes, in its own pixels
    QList<QRunnable *> m_queued; // given to the pool, not yet started
    int m_running = 0;           // given to the pool, not yet ended
    std::atomic<bool> m_loading{false};
    std::atomic<bool> m_closing{false};
    // Raised by each loadPicture: only the newest download hands its picture over.
    std::atomic<quint64> m_generation{0};
    PictureServerAddress m_server;
};
