#pragma once
// A point: the 11 x 11 square around it, drawn as a cross; its handles never reshape it.
#include "CDrawRect.h"

class CDrawPoint : public CDrawRect
{
    Q_OBJECT
public:
    explicit CDrawPoint(const QRect &rect);

    bool OverlapsRect(const QRect &rect) override;
    void DragHandle(int handle, QPoint point, CDrawView *view) override;
    Qt::CursorShape HandleCursor(int handle) override;
    int GetHandleCount() override;
    void Paint(QPainter *painter) override;
};
