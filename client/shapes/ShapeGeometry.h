#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>

#include <array>

// Geometry every shape framework shares: the rectangle two points span, where a box's
// corners go when one is dragged across another, and the band a thin line is picked in.
namespace ShapeGeometry {

// The normalised rectangle with corners a and b.
QRectF spanRect(const QPointF &a, const QPointF &b);

// A box after corner `moved` (0 top-left, then clockwise) went to p, its opposite corner
// staying at q. A corner dragged across the opposite one turns the box inside out: the
// corner indexes move on from corner to corner, so the dragged one stays under the pointer.
struct CornerLayout
{
    QRectF box;
    // False while p is level with q on either axis: the corners stay where they are.
    bool relaid = false;
    // places[k]: the new place of corner (moved + k) % 4; places[0] is p, places[2] is q.
    std::array<QPointF, 4> places;
};
CornerLayout cornersAfterDrag(const QPointF &p, const QPointF &q);

// The stroke of a path with a pen, plus the path itself (the picking shape of thin items).
QPainterPath strokeShape(const QPainterPath &path, const QPen &pen);
// The picking shape of a line from a to b drawn with `pen`'s width as its band; a line whose
// ends are `together` is picked in a 10 x 10 square below and right of them.
QPainterPath lineHitShape(const QPointF &a, const QPointF &b, const QPen &pen, bool together);

// The scene point s scaled about the scene's origin, as a zoom of the scene moves it.
inline QPointF scaledScenePoint(const QPointF &s, float sx, float sy) { return QPointF(s.x() * sx, s.y() * sy); }

} // namespace ShapeGeometry
