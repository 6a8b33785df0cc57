#pragma once

#include "MtRecords.h"

#include <QColor>

#include <cstdint>

// The client's marker records: a measurement object of the camera together with the
// overlay item it belongs to, its number and its pen colour.

// A spot marker: the overlay item it belongs to (null when not drawn), its number in the
// camera's table, its pen colour and the camera's spot object.
struct PointInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    MT_POINT point{};
};

// A line marker; level chooses the value its label shows (0 max, 1 min, 2 avg, 3 max - min).
struct LineInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    int32_t level = 0;
    MT_LINE line{};
};

// A box marker, as LineInfo with the camera's box object.
struct RectInfo
{
    void *owner = nullptr;
    int32_t index = 0;
    QColor color;
    int32_t level = 0;
    MT_RECT rect{};
};
