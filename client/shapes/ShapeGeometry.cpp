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
    stroker.setWidth(pen.widthF() <= 0.0 ? 1e-8 : pen.widthF());
    stroker.setJoinStyle(pen.joinStyle());
    stroker.setMiterLimit(pen.miterLimit());
    QPainterPath p = stroker.createStroke(path);
    p.addPath(path);
    return p;
}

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

} // namespace ShapeGeometry
