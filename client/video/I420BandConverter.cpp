#include "I420BandConverter.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstring>

int I420BandConverter::bandRows(int w)
{
    return std::max(4, SerialPixels / std::max(w, 1) / 4 * 4);
}

void I420BandConverter::convert(const uint8_t *i420, int w, int h, int code, cv::Mat &out)
{
    // The rows below are converted in place: `out` must already have the code's channels,
    // or cvtColor would give each band a new matrix of its own.
    out.create(h, w, code == cv::COLOR_YUV2BGRA_I420 ? CV_8UC4 : CV_8UC3);
    if (!i420 || w < 2 || h < 2)
        return;
    const size_t cw = size_t(w) / 2;
    const uint8_t *y = i420;
    const uint8_t *u = y + size_t(w) * size_t(h);
    const uint8_t *v = u + cw * (size_t(h) / 2);
    const int band = bandRows(w);
    for (int r = 0; r < h; r += band) {
        const int rows = std::min(band, h - r); // even: h is
        const size_t lumaBytes = size_t(w) * size_t(rows);
        const size_t chromaBytes = cw * size_t(rows / 2);
        m_band.resize(lumaBytes + 2 * chromaBytes);
        uint8_t *p = m_band.data();
        std::memcpy(p, y + size_t(r) * size_t(w), lumaBytes);
        std::memcpy(p + lumaBytes, u + size_t(r / 2) * cw, chromaBytes);
        std::memcpy(p + lumaBytes + chromaBytes, v + size_t(r / 2) * cw, chromaBytes);
        const cv::Mat src(rows * 3 / 2, w, CV_8UC1, p);
        cv::Mat dst = out.rowRange(r, r + rows);
        cv::cvtColor(src, dst, code);
    }
}
