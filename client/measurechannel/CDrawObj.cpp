/*
 * Provides the behaviour of a drawn shape around its bounding rectangle m_rect: hit testing,
 * moving, handles and marks. PickAt yields a handle number that DragHandle and HandleCursor
 * accept; a drag computes a new rectangle, and SetBounds stores it and redraws the view.
 */
#include "CDrawObj.h"

#include "CDrawView.h"
#include "ShapeGeometry.h"

#include <QDebug>
#include <QPainter>
#include <QPen>

// Pen settings shared by every shape that calls applyPen.
QColor DrawPenColor(0, 255, 0);
int DrawPenWidth = 2;

CDrawObj::CDrawObj(const QRect &rect) : m_rect(rect) {}

void CDrawObj::repaint(CDrawView *view)
{
    if (view)
        view->update();
}

void CDrawObj::applyPen(QPainter *painter) const
{
    QPen pen(DrawPenColor, DrawPenWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
}

// For a selected shape the result is a handle number from 1, or 0 even inside the body; otherwise
// 1 means the body was hit.
int CDrawObj::PickAt(QPoint point, CDrawView *, bool selected)
{
    const int x = point.x(), y = point.y();
    if (selected) {
        const int count = GetHandleCount();
        for (int h = 1; h <= count; ++h) {
            const QPoint p = HandlePoint(h);
            // A handle at x = 100 accepts 95 to 104. Where handles overlap, the lowest number
            // wins.
            if (p.x() - 5 <= x && x < p.x() + 5 && p.y() - 5 <= y && y < p.y() + 5)
                return h;
        }
        return 0;
    }
    return (m_rect.left() <= x && x < m_rect.right() && m_rect.top() <= y && y < m_rect.bottom()) ? 1 : 0;
}

// Normalizing lets rectangles with swapped corners compare by the area they cover.
bool CDrawObj::OverlapsRect(const QRect &rect)
{
    return m_rect.normalized().intersects(rect.normalized());
}

void CDrawObj::Activate(CDrawView *) { OnEditProperties(); }

void CDrawObj::OnEditProperties() { qDebug() << "OnEditProperties"; }

void CDrawObj::SetBounds(const QRect &rect, CDrawView *view)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    repaint(view);
}

void CDrawObj::DragHandle(int handle, QPoint point, CDrawView *view)
{
    // Also rejects 0, PickAt's result for a miss.
    if (handle < 1 || handle > 8)
        return;
    SetBounds(ShapeGeometry::boxAfterHandleDrag(m_rect, handle, point), view);
}

Qt::CursorShape CDrawObj::HandleCursor(int handle)
{
    switch (handle) {
    case 2: case 6: return Qt::SizeVerCursor;
    case 4: case 8: return Qt::SizeHorCursor;
    case 3: case 7: return Qt::SizeBDiagCursor;
    default: return Qt::SizeFDiagCursor;
    }
}

int CDrawObj::GetHandleCount() { return 8; }

// The shape must come from new and must not be touched after this call.
void CDrawObj::Destroy() { delete this; }

QPoint CDrawObj::HandlePoint(int handle) { return ShapeGeometry::boxHandlePoint(m_rect, handle); }

void CDrawObj::Paint(QPainter *) {}

void CDrawObj::PaintHandles(QPainter *painter)
{
    const int count = GetHandleCount();
    for (int h = 1; h <= count; ++h) {
        const QPoint p = HandlePoint(h);
        // Both corners are inclusive, so the mark is 7 by 7 pixels, smaller than the area PickAt
        // accepts.
        painter->fillRect(QRect(QPoint(p.x() - 3, p.y() - 3), QPoint(p.x() + 3, p.y() + 3)), QColor(0, 128, 0));
    }
}

void CDrawObj::PaintPointMark(QPainter *painter)
{
    painter->fillRect(QRect(QPoint(m_rect.left() + 2, m_rect.top() + 2), QPoint(m_rect.right() - 2, m_rect.bottom() - 2)),
                      QColor(49, 49, 49));
}
