#include "SourceFrameHolder.h"

#include <opencv2/imgproc.hpp>

#include <cstring>

void SourceFrameHolder::StoreYuvFrame(const uint8_t *i420, int width, int height)
{
    if (!enabled.load() || !i420 || width <= 0 || height <= 0)
        return;
    const cv::Mat yuv(height * 3 / 2, width, CV_8UC1, const_cast<uint8_t *>(i420));
    std::lock_guard<std::mutex> l(lock);
    cv::cvtColor(yuv, frame, cv::COLOR_YUV2RGB_I420);
    if (image.width() == width && image.height() == height && image.format() == QImage::Format_RGB888
        && image.bytesPerLine() == width * 3 && image.constBits() != frame.data) {
        std::memcpy(image.bits(), frame.data, static_cast<size_t>(width) * height * 3);
    } else {
        // A view over the matrix: it stays valid because the matrix keeps its buffer while
        // the size stays the same, and both are replaced together under the lock.
        image = QImage(frame.data, width, height, width * 3, QImage::Format_RGB888);
    }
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
    if (out.u && out.u->refcount > 1)
        out.release();
    frame.copyTo(out);
}

void SourceFrameHolder::SetImage(const QImage &in)
{
    if (!enabled.load())
        return;
    std::lock_guard<std::mutex> l(lock);
    image = in.copy();
}
