/*
 * Draws the three ellipses in order, later ones on top, and leaves the painter with the last black
 * pen.
 */
#include "ShapePainting.h"

void paintRings(QPainter &painter, const QRectF &outer, const QRect &middle, const QRect &inner)
{
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(outer);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawEllipse(middle);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawEllipse(inner);
}
