#pragma once
// Draws points (shape 1), lines (2) and rectangles (3) by dragging their first corner.
#include "CSelectTool.h"

class CRectTool : public CSelectTool
{
public:
    explicit CRectTool(int shape);

    void MousePress(CDrawView *view, QMouseEvent *event) override;
    void MouseRelease(CDrawView *view, QMouseEvent *event) override;
    void MouseMove(CDrawView *view, QMouseEvent *event) override;

};
