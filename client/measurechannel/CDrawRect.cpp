/*
 * Picks, reshapes and paints a shape spanned by its raw rectangle, with the kind choosing the
 * picking test and the number of handles. Handle calls pass to the base class after a line's
 * second handle is renumbered to the far corner. Painting uses the corners as stored, while
 * picking normalises a copy first.
 */
#include "CDrawRect.h"

#include <QPainter>
#include <QRegion>
#include <QPolygon>

CDrawRect::CDrawRect(const QRect &rect) : CDrawObj(rect) {}

bool CDrawRect::OverlapsRect(const QRect &rect)
{
    const QRect own = m_rect.normalized();
    const QRect other = rect.normalized();
    // Overlapping rectangles settle the matter for the rectangle kind; the other kinds need the
    // finer tests below.
    if (!own.intersects(other))
        return false;
    switch (m_shape) {
    case Rectangle:
        return true;
    case Ellipse: {
        return QRegion(own, QRegion::Ellipse).intersects(other);
    }
    case Line: {
        const int x1 = m_rect.left(), y1 = m_rect.top(), x2 = m_rect.right(), y2 = m_rect.bottom();
        const int dx = x1 < x2 ? 3 : -3;
        const int dy = y1 < y2 ? 3 : -3;
        QPolygon quad;
        quad << QPoint(x1 - dx, y1 - dy) << QPoint(x1 + dx, y1 + dy) << QPoint(x2 + dx, y2 + dy)
             << QPoint(x2 - dx, y2 - dy);
        // The filled area only: a quadrilateral without area meets nothing.
        return QRegion(quad, Qt::OddEvenFill).intersects(other);
    }
    // setShapeKind accepts any number, and an unknown kind is never picked.
    default:
        return false;
    }
}

void CDrawRect::DragHandle(int handle, QPoint point, CDrawView *view)
{
    CDrawObj::DragHandle(lineHandle(handle), point, view);
}

Qt::CursorShape CDrawRect::HandleCursor(int handle) { return CDrawObj::HandleCursor(lineHandle(handle)); }

int CDrawRect::GetHandleCount() { return m_shape == Line ? 2 : 8; }

QPoint CDrawRect::HandlePoint(int handle) { return CDrawObj::HandlePoint(lineHandle(handle)); }

void CDrawRect::Paint(QPainter *painter)
{
    applyPen(painter);
    if (m_shape == Rectangle) {
        QPolygon outline;
        // Going through the stored corners keeps the outline on right() and bottom(); drawRect
        // with a one-pixel pen would reach one pixel further.
        outline << m_rect.topLeft() << QPoint(m_rect.right(), m_rect.top()) << m_rect.bottomRight()
                << QPoint(m_rect.left(), m_rect.bottom());
        painter->drawPolygon(outline);
    } else if (m_shape == Line) {
        painter->drawLine(m_rect.topLeft(), m_rect.bottomRight());
    }
}
