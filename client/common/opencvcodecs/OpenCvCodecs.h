// OpenCV's picture codecs and video files for the client, from the codecs module loaded on
// first use (or ahead of it by preload): linked into the program, the libraries they bring
// made the dynamic loader a third of the client's start. Each call behaves as the OpenCV
// call of its name, exceptions included (imread takes only the formats the client reads);
// without the module (logged once) a picture comes back empty and an encoding fails.
#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <string>
#include <vector>

class OpenCvCodecsModule;

class OpenCvCodecs
{
public:
    // A JPEG, PNG or BMP file only: any other file comes back empty, with a log line.
    static cv::Mat imread(const std::string &path, int flags);
    static cv::Mat imdecode(const std::vector<uint8_t> &bytes, int flags);
    static bool imencode(const std::string &extension, const cv::Mat &picture, std::vector<uint8_t> &bytes);
    // Opens a video file (FFmpeg) and reads its first picture into frame, left empty when
    // there is none; whether the file opened.
    static bool firstVideoFrame(const std::string &path, cv::Mat &frame);

    // Loads the module on a thread of its own, so that the first picture read later does
    // not wait for it.
    static void preload();
    // The module, loaded on the first call; null when it cannot be loaded.
    static OpenCvCodecsModule *module();

    // cv::IMREAD_COLOR without the codecs header.
    static constexpr int kReadColor = 1;
};
