#pragma once

#include "MtRecords.h"

#include <QColor>
#include <QList>

class QGraphicsItem;

// The measurement items of a radiometric picture. `owner` is the overlay item the entry
// belongs to in a live overlay and null in pictures read from files; it is never written
// to a file (only the measurement record is). Temperatures in the records are Celsius.

struct PointInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0; // number in the camera's table, from 0 (labels show index + 1)
    QColor colour = QColor(255, 255, 255);
    MT_POINT spot{};
};

// `level`: which value the label shows: 0 maximum, 1 minimum, 2 average, 3 difference.
struct LineInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0;
    QColor colour = QColor(255, 255, 255);
    int32_t level = 0;
    MT_LINE line{};
};

struct RectInfo
{
    QGraphicsItem *owner = nullptr;
    int32_t index = 0;
    QColor colour = QColor(255, 255, 255);
    int32_t level = 0;
    MT_RECT box{};
};

using PointInfoList = QList<PointInfo>;
using LineInfoList = QList<LineInfo>;
using RectInfoList = QList<RectInfo>;
