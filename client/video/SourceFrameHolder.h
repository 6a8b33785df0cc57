#pragma once
// The latest picture kept for the event-area editor: filled by the decoding paths only
// while the event dialog is open, read by the GUI under the holder's lock.
#include <QImage>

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
    void SetImage(const QImage &in);

private:
    std::atomic<bool> enabled{false};
    cv::Mat frame;  // RGB 8-bit, 3 channels
    QImage image;   // RGB888 over the same pixels, or a copy of them
    std::mutex lock;  // std::mutex: visible to ThreadSanitizer
};
