#pragma once

#include <opencv2/core.hpp>

#include <cstdint>
#include <vector>

// I420 to 24-bit RGB (or BGR), or to 32-bit BGRA, on the calling thread, in bands of rows small enough that
// OpenCV converts each one itself. A whole 640 x 480 picture would go to OpenCV's thread
// pool, whose workers then spin for the next job: with four windows playing that spinning
// cost several times the conversion. The conversion is pointwise within each pair of rows,
// so the bands give exactly the picture a single cvtColor gives.
class I420BandConverter
{
public:
    // Pictures of at most this many pixels OpenCV converts without its pool.
    static constexpr int SerialPixels = 320 * 240 - 1;

    // `i420` holds the packed planes (Y, then U, then V, no padding) of an even-sized
    // w x h picture; `code` is cv::COLOR_YUV2RGB_I420, cv::COLOR_YUV2BGR_I420 or
    // cv::COLOR_YUV2BGRA_I420 (alpha 255: the bytes of a QImage::Format_RGB32 on this
    // little-endian machine). `out` is re-created only when its size or type differ.
    void convert(const uint8_t *i420, int w, int h, int code, cv::Mat &out);

    // Rows per band for pictures w wide: a multiple of 4 (whole chroma rows), at least 4.
    static int bandRows(int w);

private:
    std::vector<uint8_t> m_band; // one band's packed planes
};
