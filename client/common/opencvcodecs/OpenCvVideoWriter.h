// cv::VideoWriter on FFmpeg, through the codecs module (OpenCvCodecs). Without the module it
// never opens.
#pragma once

#include "OpenCvCodecsModule.h"

#include <memory>
#include <string>

class OpenCvVideoWriter
{
public:
    // cv::VideoWriter::fourcc.
    static constexpr int fourcc(char c1, char c2, char c3, char c4)
    {
        return (c1 & 255) | ((c2 & 255) << 8) | ((c3 & 255) << 16) | ((c4 & 255) << 24);
    }

    OpenCvVideoWriter();
    ~OpenCvVideoWriter();
    OpenCvVideoWriter(const OpenCvVideoWriter &) = delete;
    OpenCvVideoWriter &operator=(const OpenCvVideoWriter &) = delete;

    // Throws what cv::VideoWriter::open throws.
    bool open(const std::string &path, int fourcc, double fps, cv::Size size, bool isColor = true);
    bool isOpened() const;
    void write(const cv::Mat &frame);
    void release();

private:
    std::unique_ptr<OpenCvCodecsModule::VideoWriter> m_writer;
};
