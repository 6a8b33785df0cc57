#pragma once

#include "OutputBuffer.h"

#include <opencv2/core.hpp>

#include <cstddef>
#include <cstdint>

// JPEG encoding and decoding of radiometric pictures straight through libjpeg(-turbo): the
// encoder reads pixels as Qt's RGB32 lays them out in memory (no colour swap, no copy) and
// writes into a picture's output buffer; the decoder writes blue-green-red rows straight
// into the caller's picture. Errors are logged and reported, never fatal.
namespace JpegCodec {

// Baseline JPEG at OpenCV's default quality with 4:2:0 chroma: what the picture files have
// always carried.
constexpr int DefaultQuality = 95;

// Encodes width x height pixels of QImage::Format_RGB32 (rows `stride` bytes apart) at the
// start of `out`, which grows as needed. Returns the JPEG length, 0 on failure.
size_t EncodeRgb32(const uint8_t *pixels, int width, int height, size_t stride, int quality, OutputBuffer &out);

// Decodes into a 3-channel blue-green-red picture, re-created only when its size or type
// differ. False (picture emptied) for data libjpeg refuses or cannot convert to
// blue-green-red (CMYK); damaged entropy data decodes as far as it goes, as other viewers do.
bool DecodeBgr(const uint8_t *data, size_t size, cv::Mat &picture);

// Whether the data starts as a JPEG whose header libjpeg reads and whose picture is no larger
// than DecodeBgr takes: what may go to another decoder when DecodeBgr refuses its colours.
// Logs nothing.
bool FitsDecodeLimit(const uint8_t *data, size_t size);

} // namespace JpegCodec
