#pragma once
// The latest picture kept for the event-area editor and the remote configuration preview:
// filled by the decoding paths only while one of them is open, read by the GUI under the
// holder's lock.
#include <QImage>
#include <QSize>

#include <opencv2/core.hpp>

#include <atomic>
#include <cstdint>
#include <mutex>

class SourceFrameHolder
{
public:
    void SetEnabled(bool on) { enabled.store(on); }
    bool IsEnabled() const { return enabled.load(); }

    // Converts the I420 picture (width x height, even sizes) to RGB; nothing while disabled.
    void StoreYuvFrame(const uint8_t *i420, int width, int height);
    void CopyImage(QImage &out);
    void CopyMat(cv::Mat &out);
    // The latest RGB picture without a copy: out shares the holder's buffer, and later
    // pictures go into another one for as long as out (or a copy of it) holds this one.
    void ShareMat(cv::Mat &out);
    // The latest picture scaled to size (nearest pixel, as a preview label shows it) into
    // out, reusing out's buffer when it fits; an empty size gives the full picture.
    void CopyScaledImage(QImage &out, const QSize &size);
    void SetImage(const QImage &in);

private:
    std::atomic<bool> enabled{false};
    cv::Mat frame;  // RGB 8-bit, 3 channels
    cv::Mat spare;  // the previous buffer, taken again once nobody shares it
    QImage image;   // RGB888 over the frame's pixels, or a copy of them
    std::mutex lock;  // std::mutex: visible to ThreadSanitizer
};
