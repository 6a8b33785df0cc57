#pragma once

#include "MtRecords.h"

#include <QColor>
#include <QList>

class QGraphicsItem;

// The measurement items: one record per spot, line and box, shared by the overlay, the
// camera session, the preset-marker store, the command channel, the recorder and the
// radiometric picture. `owner` is the overlay item the entry belongs to in a live overlay
// and null elsewhere; it is never written to a file (only the measurement record is).
// `colour` is the pen colour, invalid until someone sets it. Temperatures in the records
// are Celsius.

struct PointInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0; // number in the camera's table, from 0 (labels show index + 1)
    QColor colour;
    MT_POINT spot{};
};

// `level`: which value the label shows: 0 maximum, 1 minimum, 2 average, 3 difference.
struct LineInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0;
    QColor colour;
    int32_t level = 0;
    MT_LINE line{};
};

struct RectInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0;
    QColor colour;
    int32_t level = 0;
    MT_RECT box{};
};

using PointInfoList = QList<PointInfo>;
using LineInfoList = QList<LineInfo>;
using RectInfoList = QList<RectInfo>;
