#pragma once

#include "JpgPlusImg.h"

#include <QByteArray>

#include <vector>

// Pictures for the tests: a calibration block from the measurement library's test builder,
// raw frames made from temperatures through the library itself, and measurement items.
namespace PictureFixture {

// The "b-simple" calibration block, padded with zeros to `size` bytes when larger.
QByteArray calibrationBlock(int size = 0);

// The raw value the library maps to the temperature (Celsius) with the picture defaults
// (emissivity 1, reflected 20 °C, distance 0).
int16_t grayFor(float celsius);
float celsiusFor(int16_t gray);

// A width x height frame: a horizontal temperature ramp from `from` to `to` (Celsius).
std::vector<int16_t> rampFrame(int width, int height, float from, float to);

// Sets size, raw frame, calibration block and parameters (emissivity 1, reflected 20 °C).
void fill(JpgPlusImg &picture, int width, int height, const std::vector<int16_t> &raw, const QByteArray &cal);

PointInfo spot(int index, int x, int y);
LineInfo line(int index, int x1, int y1, int x2, int y2, int level = 0);
RectInfo box(int index, int x1, int y1, int x2, int y2, int level = 0);

} // namespace PictureFixture
