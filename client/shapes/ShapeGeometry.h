#pragma once

#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QPointF>
#include <QRect>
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

// The least and greatest coordinates of `count` (at least one) whole-pixel vertices, as the
// corners of a QRect: its right and bottom are the greatest ones.
QRect vertexSpan(const QPoint *points, int count);

// Handle `handle` of a box given by its whole-pixel edges, in whatever order they are: 1 to 8
// clockwise from the top left, the corners and the middles of the edges between them; any
// other number is the top left.
QPoint boxHandlePoint(const QRect &edges, int handle);
// The edges after handle `handle` was dragged to p: the edges it sits on take p's
// coordinates, the others stay, so a box dragged across itself keeps its edges crossed.
// Any other number leaves the edges as they are.
QRect boxAfterHandleDrag(const QRect &edges, int handle, const QPoint &p);

// The scene point s scaled about the scene's origin, as a zoom of the scene moves it.
inline QPointF scaledScenePoint(const QPointF &s, float sx, float sy) { return QPointF(s.x() * sx, s.y() * sy); }

} // namespace ShapeGeometry
