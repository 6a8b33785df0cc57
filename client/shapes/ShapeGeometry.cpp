/*
 * Works out rectangles, handle positions and picking outlines for shapes from plain coordinates,
 * with no state of its own. The box functions share one numbering of handles, so boxHandlePoint
 * and boxAfterHandleDrag must stay in step, and lineHitShape gets its band from strokeShape.
 */
#include "ShapeGeometry.h"

#include <QPainterPathStroker>

#include <algorithm>

namespace ShapeGeometry {

QRectF spanRect(const QPointF &a, const QPointF &b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

CornerLayout cornersAfterDrag(const QPointF &p, const QPointF &q)
{
    const qreal left = std::min(p.x(), q.x()), right = std::max(p.x(), q.x());
    const qreal top = std::min(p.y(), q.y()), bottom = std::max(p.y(), q.y());
    CornerLayout out;
    out.box = QRectF(left, top, right - left, bottom - top);
    if (p.x() == q.x() || p.y() == q.y())
        return out;
    // The corner p now sits on.
    const bool leftOf = p.x() < q.x(), above = p.y() < q.y();
    // With p = (10, 2) and q = (4, 8), p is right of and above q, so corner is 1 and places runs
    // (10, 2), (10, 8), (4, 8), (4, 2).
    const int corner = above ? (leftOf ? 0 : 1) : (leftOf ? 3 : 2);
    const QPointF corners[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    for (int k = 0; k < 4; ++k)
        out.places[size_t(k)] = corners[(corner + k) % 4];
    out.relaid = true;
    return out;
}

QPainterPath strokeShape(const QPainterPath &path, const QPen &pen)
{
    if (path == QPainterPath() || pen == QPen(Qt::NoPen))
        return path;
    QPainterPathStroker stroker;
    stroker.setCapStyle(pen.capStyle());
    // A width of 0 or less becomes a tiny positive one, so the stroker still makes a band, though
    // hardly wider than the path.
    stroker.setWidth(pen.widthF() <= 0.0 ? 1e-8 : pen.widthF());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    QPainterPath p = stroker.createStroke(path);
    p.addPath(path);
    return p;
}

// The pen has no effect when together is set, as coinciding ends leave no length to stroke.
QPainterPath lineHitShape(const QPointF &a, const QPointF &b, const QPen &pen, bool together)
{
    QPainterPath path;
    if (together) {
        path.addRect(QRectF(a.x(), a.y(), 10, 10));
        return path;
    }
    path.moveTo(a);
    path.lineTo(b);
    return strokeShape(path, pen);
}

QRect vertexSpan(const QPoint *points, int count)
{
    int l = points[0].x(), t = points[0].y(), r = l, b = t;
    for (int i = 1; i < count; ++i) {
        l = std::min(l, points[i].x());
        t = std::min(t, points[i].y());
        r = std::max(r, points[i].x());
        b = std::max(b, points[i].y());
    }
    return QRect(QPoint(l, t), QPoint(r, b));
}

QPoint boxHandlePoint(const QRect &edges, int handle)
{
    const int l = edges.left(), t = edges.top(), r = edges.right(), b = edges.bottom();
    // The + 1 counts both edge pixels: edges 0 and 9 give 0 + 10 / 2 = 5, and crossed edges 9 and
    // 0 give 9 + (-8) / 2 = 5 as well.
    const int mx = l + (r - l + 1) / 2, my = t + (b - t + 1) / 2;
    switch (handle) {
    case 1: return {l, t};
    case 2: return {mx, t};
    case 3: return {r, t};
    case 4: return {r, my};
    case 5: return {r, b};
    case 6: return {mx, b};
    case 7: return {l, b};
    case 8: return {l, my};
    default: return {l, t};
    }
}

// A corner handle matches one horizontal and one vertical test, a middle handle just one. Handle 4
// of a box from 10 to 50 dragged to x = 5 leaves left at 10 and right at 5, not swapped.
QRect boxAfterHandleDrag(const QRect &edges, int handle, const QPoint &p)
{
    QRect r = edges;
    if (handle == 1 || handle == 7 || handle == 8)
        r.setLeft(p.x());
    if (handle >= 3 && handle <= 5)
        r.setRight(p.x());
    if (handle >= 1 && handle <= 3)
        r.setTop(p.y());
    if (handle >= 5 && handle <= 7)
        r.setBottom(p.y());
    return r;
}

} // namespace ShapeGeometry
