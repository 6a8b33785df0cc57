#include "CDrawObj.h"

#include "CDrawView.h"

#include <QDebug>
#include <QPainter>
#include <QPen>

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

int CDrawObj::PickAt(QPoint point, CDrawView *, bool selected)
{
    const int x = point.x(), y = point.y();
    if (selected) {
        const int count = GetHandleCount();
        for (int h = 1; h <= count; ++h) {
            const QPoint p = HandlePoint(h);
            if (p.x() - 5 <= x && x < p.x() + 5 && p.y() - 5 <= y && y < p.y() + 5)
                return h;
        }
        return 0;
    }
    return (m_rect.left() <= x && x < m_rect.right() && m_rect.top() <= y && y < m_rect.bottom()) ? 1 : 0;
}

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
    QRect r = m_rect;
    switch (handle) {
    case 1: r.setLeft(point.x()); r.setTop(point.y()); break;
    case 2: r.setTop(point.y()); break;
    case 3: r.setRight(point.x()); r.setTop(point.y()); break;
    case 4: r.setRight(point.x()); break;
    case 5: r.setRight(point.x()); r.setBottom(point.y()); break;
    case 6: r.setBottom(point.y()); break;
    case 7: r.setLeft(point.x()); r.setBottom(point.y()); break;
    case 8: r.setLeft(point.x()); break;
    default: return;
    }
    SetBounds(r, view);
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

void CDrawObj::Destroy() { delete this; }

QPoint CDrawObj::HandlePoint(int handle)
{
    const int l = m_rect.left(), t = m_rect.top(), r = m_rect.right(), b = m_rect.bottom();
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

void CDrawObj::Paint(QPainter *) {}

void CDrawObj::PaintHandles(QPainter *painter)
{
    const int count = GetHandleCount();
    for (int h = 1; h <= count; ++h) {
        const QPoint p = HandlePoint(h);
        painter->fillRect(QRect(QPoint(p.x() - 3, p.y() - 3), QPoint(p.x() + 3, p.y() + 3)), QColor(0, 128, 0));
    }
}

void CDrawObj::PaintPointMark(QPainter *painter)
{
    painter->fillRect(QRect(QPoint(m_rect.left() + 2, m_rect.top() + 2), QPoint(m_rect.right() - 2, m_rect.bottom() - 2)),
                      QColor(49, 49, 49));
}
