#pragma once
// Selects, moves and reshapes objects; the other tools lean on its move and size drags.
#include "CDrawTool.h"

class CSelectTool : public CDrawTool
{
public:
    enum SelectMode { None = 0, Move = 2, Size = 3 };
    CSelectTool();

    void MousePress(CDrawView *view, QMouseEvent *event) override;
    void MouseRelease(CDrawView *view, QMouseEvent *event) override;
    void MouseDoubleClick(CDrawView *view, QMouseEvent *event) override;
    void MouseMove(CDrawView *view, QMouseEvent *event) override;
    void EditProperties(CDrawView *view) override;

    static int selectMode;
    static int nDragHandle;
    static QPoint lastPoint;

};
