// The module itself: each operation is the OpenCV call of the same name.
#include "OpenCvCodecsModule.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>

namespace {

// Adapts cv::VideoWriter to the interface, so that the client can drive it through virtual calls
// without linking videoio.
class FfmpegVideoWriter final : public OpenCvCodecsModule::VideoWriter
{
public:
    bool open(const std::string &path, int fourcc, double fps, cv::Size size, bool isColor) override
    {
        // Naming the back-end keeps OpenCV from trying others.
        return m_writer.open(path, cv::CAP_FFMPEG, fourcc, fps, size, isColor);
    }
    bool isOpened() const override { return m_writer.isOpened(); }
    void write(const cv::Mat &frame) override { m_writer.write(frame); }
    void release() override { m_writer.release(); }

private:
    cv::VideoWriter m_writer;
};

class Codecs final : public OpenCvCodecsModule
{
public:
    cv::Mat imread(const std::string &path, int flags) override { return cv::imread(path, flags); }
    cv::Mat imdecode(const std::vector<uint8_t> &bytes, int flags) override { return cv::imdecode(bytes, flags); }
    bool imencode(const std::string &extension, const cv::Mat &picture, std::vector<uint8_t> &bytes) override
    {
        return cv::imencode(extension, picture, bytes);
    }
    bool firstVideoFrame(const std::string &path, cv::Mat &frame) override
    {
        // FFmpeg reads the files directly; other back-ends would try pipelines or image lists first.
        cv::VideoCapture capture(path, cv::CAP_FFMPEG);
        if (!capture.isOpened())
            return false;
        // The result of the read is not returned: a file that opens but yields no picture gives
        // true with an empty frame, so callers must check both.
        capture.read(frame);
        return true;
    }
    // The caller owns the writer, and each call makes a new one.
    std::unique_ptr<VideoWriter> newVideoWriter() override { return std::make_unique<FfmpegVideoWriter>(); }
};

} // namespace

// C linkage keeps the symbol equal to MORAVEL_OPENCV_CODECS_ENTRY, and default visibility keeps it
// exported even when the build hides symbols.
extern "C" __attribute__((visibility("default"))) OpenCvCodecsModule *moravel_opencv_codecs_module()
{
    // Built on the first call; later calls return the same object, which the caller must not
    // delete.
    static Codecs codecs;
    return &codecs;
}
