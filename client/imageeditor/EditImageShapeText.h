#pragma once

#include <QString>

#include <cstdint>

// What the labels of lines and boxes show, in the display unit with one decimal: 0 the
// maximum ("Max %1"), 1 the minimum, 2 the average, 3 the difference ("Δ= %1", converted as a
// difference). Any other choice keeps `previous`. Temperatures are Celsius.
QString ShapeValueText(int displayed, float maxC, float minC, float avgC, const QString &previous);

// A raw-frame coordinate as stored in a record: value + 0.5, truncated, within 0..65535.
uint16_t RawCoordinate(double value);
