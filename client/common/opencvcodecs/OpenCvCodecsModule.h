// What the OpenCV codecs module hands the client: OpenCV's picture codecs and its FFmpeg
// video files behind an interface, so that only the module links OpenCV's imgcodecs and
// videoio (and, through them, some 90 libraries: GDAL, DICOM, HEIF, camera and media
// libraries). The client loads it on first use (OpenCvCodecs).
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class OpenCvCodecsModule
{
public:
    // cv::VideoWriter on FFmpeg.
    class VideoWriter
    {
    public:
        virtual ~VideoWriter() = default;
        virtual bool open(const std::string &path, int fourcc, double fps, cv::Size size, bool isColor) = 0;
        virtual bool isOpened() const = 0;
        virtual void write(const cv::Mat &frame) = 0;
        virtual void release() = 0;
    };

    virtual ~OpenCvCodecsModule() = default;
    // These throw what OpenCV throws (cv::Exception).
    virtual cv::Mat imread(const std::string &path, int flags) = 0;
    virtual cv::Mat imdecode(const std::vector<uint8_t> &bytes, int flags) = 0;
    virtual bool imencode(const std::string &extension, const cv::Mat &picture, std::vector<uint8_t> &bytes) = 0;
    // Opens a video file through FFmpeg and reads its first picture into frame (left empty
    // when there is none); whether the file opened.
    virtual bool firstVideoFrame(const std::string &path, cv::Mat &frame) = 0;
    virtual std::unique_ptr<VideoWriter> newVideoWriter() = 0;
};

// The module's one entry point; the object lives as long as the module.
#define MORAVEL_OPENCV_CODECS_ENTRY "moravel_opencv_codecs_module"
extern "C" OpenCvCodecsModule *moravel_opencv_codecs_module();
