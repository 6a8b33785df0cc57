#pragma once

#include <QColor>
#include <QPainter>
#include <QPen>
#include <QRect>

// How shapes draw themselves so they stay visible on any picture.

// A black 3-pixel stroke under a 1-pixel one in the shape's colour; `draw` draws the
// outline with the painter's pen.
template <class Draw>
void paintOutlined(QPainter &painter, const QColor &colour, Draw draw)
{
    painter.setPen(QPen(Qt::black, 3));
    draw();
    painter.setPen(QPen(colour, 1));
    draw();
}

// A circle as three 1-pixel rings: black outside, white, black inside.
void paintRings(QPainter &painter, const QRectF &outer, const QRect &middle, const QRect &inner);
