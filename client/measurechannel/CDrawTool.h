#pragma once
// Mouse tools of the drawing views. The tools are program-wide single instances, and the
// current tool, the press point and the selection state are shared by every view.
#include <QList>
#include <QPoint>

class CDrawView;
class QMouseEvent;

enum ToolShape { ToolSelect = 0, ToolPoint = 1, ToolLine = 2, ToolRect = 3, ToolPolygon = 4 };

class CDrawTool
{
public:
    explicit CDrawTool(int shape);
    virtual ~CDrawTool() = default;
    CDrawTool(const CDrawTool &) = delete;
    CDrawTool &operator=(const CDrawTool &) = delete;

    virtual void MousePress(CDrawView *view, QMouseEvent *event);
    virtual void MouseRelease(CDrawView *view, QMouseEvent *event);
    virtual void MouseDoubleClick(CDrawView *view, QMouseEvent *event);
    virtual void MouseMove(CDrawView *view, QMouseEvent *event);
    virtual void EditProperties(CDrawView *view);
    virtual void Cancel();

    int shape() const { return m_shape; }

    static CDrawTool *FindToolByShape(int shape);
    static int c_drawShape;
    static QPoint c_down;

protected:
    static QPoint eventPoint(const QMouseEvent *event);

    int m_shape;
};
