#include "RecordQImage.h"

#include "ProgramSettings.h"

#include <QDebug>

#include <opencv2/videoio.hpp>

#include <cstring>

RecordQImage::RecordQImage(QObject *parent) : QThread(parent) {}

RecordQImage::~RecordQImage() { Stop(); }

void RecordQImage::Setup(const QString &path, const QSize &size, int frameRate)
{
    m_path = path;
    m_width = size.width();
    m_height = size.height();
    m_frameRate = frameRate;
}

void RecordQImage::Start()
{
    if (m_run.load(std::memory_order_acquire) || isRunning())
        return;
    m_run.store(true, std::memory_order_release);
    start(QThread::InheritPriority);
}

void RecordQImage::Stop()
{
    if (!m_run.load(std::memory_order_acquire)) {
        // The budget may have ended the body; reap the thread so a new start is clean.
        wait();
        return;
    }
    m_run.store(false, std::memory_order_release);
    wait();
}

bool RecordQImage::PushImage(const QImage &image)
{
    if (!m_run.load(std::memory_order_acquire) || !m_writerReady.load(std::memory_order_acquire) ||
        m_framePending.load(std::memory_order_acquire) || image.isNull())
        return false;
    QMutexLocker locker(&m_lock);
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width();
    const int h = rgb.height();
    m_frame.create(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y) {
        const uchar *src = rgb.constScanLine(y);
        uchar *dst = m_frame.ptr<uchar>(y);
        for (int x = 0; x < w; ++x) {
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    m_framePending.store(true, std::memory_order_release);
    return true;
}

void RecordQImage::run()
{
    m_run.store(true, std::memory_order_release);
    m_writerReady.store(false, std::memory_order_release);
    qDebug().noquote() << "Reruvere-VID: Enter Record qImage";

    cv::VideoWriter writer;
    if (m_width > 0 && m_height > 0) {
        try {
            writer.open(m_path.toUtf8().toStdString(), cv::CAP_FFMPEG, cv::VideoWriter::fourcc('M', 'P', '4', '2'),
                        double(m_frameRate), cv::Size(m_width, m_height), true);
        } catch (const cv::Exception &e) {
            qDebug().noquote() << "Reruvere-VID: Record qImage cannot open" << m_path << e.what();
        }
    }
    if (writer.isOpened()) {
        m_framePending.store(false, std::memory_order_release);
        m_writerReady.store(true, std::memory_order_release);
        qDebug().noquote() << "Reruvere-VID: Ready Record qImage" << m_path;
        const int rate = m_frameRate < 1 ? 25 : m_frameRate;
        long long budget = (long long)VideoPacketMinute * 60 * rate;
        while (m_run.load(std::memory_order_acquire)) {
            if (m_framePending.load(std::memory_order_acquire)) {
                bool last = false;
                {
                    QMutexLocker locker(&m_lock);
                    // A picture of another size than the file's would be rejected by the writer.
                    if (m_frame.cols == m_width && m_frame.rows == m_height)
                        writer.write(m_frame);
                    else
                        qDebug().noquote() << "Reruvere-VID: Record qImage skipped a picture of" << m_frame.cols << "x"
                                           << m_frame.rows;
                    if (budget <= 0)
                        last = true;
                    else
                        --budget;
                    // No picture is taken after the last one, so none is accepted and lost.
                    if (last)
                        m_writerReady.store(false, std::memory_order_release);
                }
                m_framePending.store(false, std::memory_order_release);
                if (last)
                    break;
            }
            QThread::msleep(1);
        }
        m_writerReady.store(false, std::memory_order_release);
        emit signalAdd2History(m_path);
    }
    writer.release();
    m_run.store(false, std::memory_order_release);
    m_writerReady.store(false, std::memory_order_release);
    qDebug().noquote() << "Reruvere-VID: Leave Record qImage";
}
