/*
 * Keeps a polygon as a vertex array plus a count of the slots in use, which can be smaller than
 * the array. Appending or dragging a vertex recomputes the base rectangle, while setting a new
 * rectangle shifts the vertices to follow it. Picking and painting use the same odd-even fill
 * rule.
 */
#include "CDrawPoly.h"

#include "ShapeGeometry.h"

#include <QPainter>
#include <QRegion>
#include <QPolygon>
#include <QVector>

#include <algorithm>
#include <cmath>

CDrawPoly::CDrawPoly(const QRect &rect) : CDrawObj(rect) {}

QVector<QPoint> CDrawPoly::vertices() const
{
    return QVector<QPoint>(m_points.begin(), m_points.begin() + m_count);
}

bool CDrawPoly::OverlapsRect(const QRect &rect)
{
    if (m_count == 0)
        return false;
    return QRegion(QPolygon(vertices()), Qt::OddEvenFill).intersects(rect.normalized());
}

void CDrawPoly::SetBounds(const QRect &rect, CDrawView *view)
{
    if (rect == m_rect)
        return;
    if (m_count > 0) {
        // Only the top-left corner decides the shift: from (10,10) to (14,13) each vertex moves by
        // (4,3). A change of size does not scale the polygon.
        const QPoint offset(rect.left() - m_rect.left(), rect.top() - m_rect.top());
        for (int i = 0; i < m_count; ++i)
            m_points[size_t(i)] += offset;
    }
    m_rect = rect;
    repaint(view);
}

void CDrawPoly::DragHandle(int handle, QPoint point, CDrawView *view)
{
    if (handle < 1 || handle > m_count)
        return;
    // Handles count from 1 and array slots from 0; the check above also turns away handle 0, which
    // means no handle.
    QPoint &vertex = m_points[size_t(handle - 1)];
    if (vertex == point)
        return;
    vertex = point;
    UpdateBounds(view);
    repaint(view);
}

Qt::CursorShape CDrawPoly::HandleCursor(int) { return Qt::ArrowCursor; }

int CDrawPoly::GetHandleCount() { return m_count; }

QPoint CDrawPoly::HandlePoint(int handle)
{
    if (handle < 1 || handle > m_count)
        return m_rect.topLeft();
    return m_points[size_t(handle - 1)];
}

void CDrawPoly::Paint(QPainter *painter)
{
    if (m_count == 0)
        return;
    applyPen(painter);
    painter->drawPolygon(m_points.data(), m_count, Qt::OddEvenFill);
}

void CDrawPoly::AppendVertex(QPoint point, CDrawView *view)
{
    if (m_count == int(m_points.size()))
        m_points.resize(m_points.size() + 10, QPoint(0, 0));
    // A point equal to the last vertex is dropped, so callers cannot rely on the count growing.
    if (m_count > 0 && m_points[size_t(m_count - 1)] == point)
        return;
    m_points[size_t(m_count++)] = point;
    // UpdateBounds repaints only when the rectangle changes, so a vertex inside the old bounds
    // needs its own repaint.
    if (!UpdateBounds(view))
        repaint(view);
}

bool CDrawPoly::UpdateBounds(CDrawView *view)
{
    if (m_count == 0)
        return false;
    const QRect bounds = ShapeGeometry::vertexSpan(m_points.data(), m_count);
    if (bounds == m_rect)
        return false;
    m_rect = bounds;
    repaint(view);
    return true;
}

void CDrawPoly::ScalePoints(float sx, float sy)
{
    for (int i = 0; i < m_count; ++i) {
        QPoint &p = m_points[size_t(i)];
        p = QPoint(int(std::trunc(sx * float(p.x()) + 0.5f)), int(std::trunc(sy * float(p.y()) + 0.5f)));
    }
}
