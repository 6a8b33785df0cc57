/*
 * Marks a point with a cross through the middle of its rectangle, and ignores handle drags so the
 * mark keeps its size.
 */
#include "CDrawPoint.h"

#include <QPainter>

CDrawPoint::CDrawPoint(const QRect &rect) : CDrawRect(rect) {}

bool CDrawPoint::OverlapsRect(const QRect &rect)
{
    // Three pixels of slack on each side: a square spanning 95 to 105 is picked from 92 to 108.
    return m_rect.normalized().adjusted(-3, -3, 3, 3).intersects(rect.normalized());
}

void CDrawPoint::DragHandle(int, QPoint, CDrawView *) {}

Qt::CursorShape CDrawPoint::HandleCursor(int) { return Qt::ArrowCursor; }

int CDrawPoint::GetHandleCount() { return 8; }

void CDrawPoint::Paint(QPainter *painter)
{
    applyPen(painter);
    const int cx = (m_rect.left() + m_rect.right()) / 2;
    const int cy = (m_rect.top() + m_rect.bottom()) / 2;
    painter->drawLine(QPoint(cx + 8, cy), QPoint(cx - 8, cy));
    painter->drawLine(QPoint(cx, cy + 8), QPoint(cx, cy - 8));
}
