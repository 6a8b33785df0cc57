#include "RecordQImage.h"

#include "AviRecordingFile.h"
#include "ProgramSettings.h"
#include "RecordingSpaceNotice.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QFileInfo>

#include <cstring>

namespace {
// Longest wait for the recorder to end after a stop: one picture written, then the file closed.
constexpr int kStopWaitMs = 5000;
} // namespace

RecordQImage::RecordQImage(QObject *parent) : QThread(parent) {}

RecordQImage::~RecordQImage()
{
    Stop();
    joinBeforeDestruction(*this, kStopWaitMs, "RecordQImage");
}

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
    m_bodyDone.store(false, std::memory_order_release);
    start(QThread::InheritPriority);
}

void RecordQImage::Stop()
{
    // After a recording that ended by its budget the run flag is already clear; the
    // thread is reaped all the same, so a new start is clean.
    m_run.store(false, std::memory_order_release);
    if (!stopThreadWithin(*this, kStopWaitMs, "RecordQImage"))
        return;
    // The body's last store: everything it did is visible from here on.
    (void)m_bodyDone.load(std::memory_order_acquire);
}

bool RecordQImage::PushImage(const QImage &image)
{
    if (!m_run.load(std::memory_order_acquire) || !m_writerReady.load(std::memory_order_acquire) ||
        m_framePending.load(std::memory_order_acquire) || image.isNull())
        return false;
    // Converted pixel by pixel: Qt's whole-image conversion would hand large pictures to
    // its thread pool on every paint.
    const bool packed = image.format() == QImage::Format_RGB888;
    const bool words = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32 ||
                       image.format() == QImage::Format_ARGB32_Premultiplied;
    if (!packed && !words)
        return false;
    std::lock_guard<PosixMutex> locker(m_lock);
    const int w = image.width();
    const int h = image.height();
    m_frame.create(h, w, CV_8UC3);
    for (int y = 0; y < h; ++y) {
        uchar *dst = m_frame.ptr<uchar>(y);
        if (packed) {
            const uchar *src = image.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = src[3 * x + 2];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x];
            }
        } else {
            const QRgb *src = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                dst[3 * x] = uchar(qBlue(src[x]));
                dst[3 * x + 1] = uchar(qGreen(src[x]));
                dst[3 * x + 2] = uchar(qRed(src[x]));
            }
        }
    }
    m_framePending.store(true, std::memory_order_release);
    return true;
}

void RecordQImage::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    m_run.store(true, std::memory_order_release);
    m_writerReady.store(false, std::memory_order_release);
    qDebug().noquote() << "Reruvere-VID: Enter Record qImage";

    AviRecordingFile writer;
    if (m_width > 0 && m_height > 0) {
        try {
            writer.Open(m_path, double(m_frameRate), m_width, m_height);
        } catch (const cv::Exception &e) {
            qDebug().noquote() << "Reruvere-VID: Record qImage cannot open" << m_path << e.what();
        }
    }
    if (writer.IsOpen()) {
        m_framePending.store(false, std::memory_order_release);
        m_writerReady.store(true, std::memory_order_release);
        qDebug().noquote() << "Reruvere-VID: Ready Record qImage" << m_path;
        const int rate = m_frameRate < 1 ? 25 : m_frameRate;
        long long budget = (long long)ProgramSettings::snapshot()->VideoPacketMinute * 60 * rate;
        while (m_run.load(std::memory_order_acquire)) {
            if (m_framePending.load(std::memory_order_acquire)) {
                bool last = false;
                {
                    std::lock_guard<PosixMutex> locker(m_lock);
                    // A picture of another size than the file's would be rejected by the writer.
                    if (m_frame.cols == m_width && m_frame.rows == m_height) {
                        // A full disk ends the recording with the file whole.
                        if (!writer.Write(m_frame))
                            last = true;
                        else if (writer.Pictures() == 1) // a folder found full before has room again
                            RecordingSpaceNotice::instance().report(QFileInfo(m_path).absolutePath(), true);
                    } else
                        qDebug().noquote() << "Reruvere-VID: Record qImage skipped a picture of" << m_frame.cols << "x"
                                           << m_frame.rows;
                    if (budget <= 0)
                        last = true;
                    else if (!last)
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
        writer.Close();
        if (writer.OutOfSpace())
            RecordingSpaceNotice::instance().report(QFileInfo(m_path).absolutePath(), false);
        emit signalAdd2History(m_path);
    }
    writer.Close();
    m_writerReady.store(false, std::memory_order_release);
    qDebug().noquote() << "Reruvere-VID: Leave Record qImage";
    m_run.store(false, std::memory_order_release);
    m_bodyDone.store(true, std::memory_order_release);
}
