#include "SourceFrameHolder.h"

#include <opencv2/imgproc.hpp>

#include <cstring>
#include <vector>

namespace {

// Whether someone besides the holder keeps the buffer. The acquire load pairs with the
// releasing decrement of the last sharer, so its reads end before the holder writes again.
bool shared(const cv::Mat &m) { return m.u && __atomic_load_n(&m.u->refcount, __ATOMIC_ACQUIRE) > 1; }

// Nearest-pixel scaling of an RGB picture on the calling thread: a preview is small, and
// waking OpenCV's worker threads for it costs more than the copying does.
void scaleNearest(const cv::Mat &src, cv::Mat &dst)
{
    std::vector<int> column(size_t(dst.cols));
    for (int x = 0; x < dst.cols; ++x)
        column[size_t(x)] = int(int64_t(x) * src.cols / dst.cols) * 3;
    for (int y = 0; y < dst.rows; ++y) {
        const uint8_t *in = src.ptr<uint8_t>(int(int64_t(y) * src.rows / dst.rows));
        uint8_t *out = dst.ptr<uint8_t>(y);
        for (int x = 0; x < dst.cols; ++x, out += 3) {
            const uint8_t *p = in + column[size_t(x)];
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
        }
    }
}

} // namespace

void SourceFrameHolder::StoreYuvFrame(const uint8_t *i420, int width, int height)
{
    if (!enabled.load() || !i420 || width <= 0 || height <= 0)
        return;
    const cv::Mat yuv(height * 3 / 2, width, CV_8UC1, const_cast<uint8_t *>(i420));
    std::lock_guard<std::mutex> l(lock);
    // Never write into a picture handed out by ShareMat: take the spare buffer, or a fresh
    // one when both are still out.
    if (shared(frame)) {
        std::swap(frame, spare);
        if (shared(frame))
            frame.release();
    }
    cv::cvtColor(yuv, frame, cv::COLOR_YUV2RGB_I420);
    // The picture is a view over the matrix, rebuilt whenever the matrix changed buffers;
    // both are replaced together under the lock.
    if (image.constBits() != frame.data || image.width() != width || image.height() != height
        || image.format() != QImage::Format_RGB888 || image.bytesPerLine() != int(frame.step))
        image = QImage(frame.data, width, height, int(frame.step), QImage::Format_RGB888);
}

void SourceFrameHolder::CopyImage(QImage &out)
{
    std::lock_guard<std::mutex> l(lock);
    // Into the caller's own picture when it fits: no fresh 6 MB buffer per frame at 1080p.
    if (!image.isNull() && out.size() == image.size() && out.format() == image.format()
        && out.bytesPerLine() == image.bytesPerLine() && out.isDetached()) {
        std::memcpy(out.bits(), image.constBits(), size_t(image.sizeInBytes()));
        return;
    }
    out = image.copy();
}

void SourceFrameHolder::CopyMat(cv::Mat &out)
{
    std::lock_guard<std::mutex> l(lock);
    // copyTo keeps the caller's buffer when the size matches; a shared one is replaced.
    if (shared(out))
        out.release();
    frame.copyTo(out);
}

void SourceFrameHolder::ShareMat(cv::Mat &out)
{
    std::lock_guard<std::mutex> l(lock);
    out = frame;
}

void SourceFrameHolder::CopyScaledImage(QImage &out, const QSize &size)
{
    cv::Mat rgb;
    {
        std::lock_guard<std::mutex> l(lock);
        if (image.isNull()) {
            out = QImage();
            return;
        }
        if (image.constBits() != frame.data) {
            // A picture set by SetImage: it has no matrix behind it.
            out = size.isEmpty() ? image.copy() : image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
            return;
        }
        rgb = frame; // scaled below without the lock; the decoder writes elsewhere meanwhile
    }
    const QSize target = size.isEmpty() ? QSize(rgb.cols, rgb.rows) : size;
    if (out.size() != target || out.format() != QImage::Format_RGB888 || !out.isDetached())
        out = QImage(target, QImage::Format_RGB888);
    cv::Mat dst(target.height(), target.width(), CV_8UC3, out.bits(), size_t(out.bytesPerLine()));
    if (target == QSize(rgb.cols, rgb.rows))
        rgb.copyTo(dst);
    else
        scaleNearest(rgb, dst);
}

void SourceFrameHolder::SetImage(const QImage &in)
{
    if (!enabled.load())
        return;
    std::lock_guard<std::mutex> l(lock);
    image = in.copy();
}
