#pragma once
// Rectangle (kind 1), ellipse (kind 2) or line (kind 3); a line has two handles.
#include "CDrawObj.h"

class CDrawRect : public CDrawObj
{
    Q_OBJECT
public:
    enum Kind { Rectangle = 1, Ellipse = 2, Line = 3 };
    explicit CDrawRect(const QRect &rect);

    bool OverlapsRect(const QRect &rect) override;
    void DragHandle(int handle, QPoint point, CDrawView *view) override;
    Qt::CursorShape HandleCursor(int handle) override;
    int GetHandleCount() override;
    QPoint HandlePoint(int handle) override;
    void Paint(QPainter *painter) override;

    int shapeKind() const { return m_shape; }
    void setShapeKind(int kind) { m_shape = kind; }

private:
    // A line's handle 2 is the end corner, handle 5 of the rectangle.
    int lineHandle(int handle) const { return (m_shape == Line && handle == 2) ? 5 : handle; }

    int m_shape = Rectangle;
};
