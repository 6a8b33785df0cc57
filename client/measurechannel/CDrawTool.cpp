/*
 * Holds the state and default mouse behaviour that the drawing tools share. A view looks up the
 * tool for c_drawShape and hands it the mouse event; the base press notes the point, and a base
 * release on that same point switches back to selecting. As this state is static, choosing a tool
 * in one view chooses it for the others too.
 */
#include "CDrawTool.h"

#include "CDrawObj.h"
#include "CDrawView.h"
#include "CPolyTool.h"
#include "CRectTool.h"
#include "CSelectTool.h"

#include <QMouseEvent>

int CDrawTool::c_drawShape = ToolSelect;
QPoint CDrawTool::c_down;

namespace {
QList<CDrawTool *> &registry()
{
    // Built once, in this order; lives until the program ends.
    static CSelectTool select;
    static CRectTool line(ToolLine);
    static CRectTool rect(ToolRect);
    static CRectTool point(ToolPoint);
    static CPolyTool poly;
    static QList<CDrawTool *> tools{&select, &line, &rect, &point, &poly};
    return tools;
}
} // namespace

CDrawTool::CDrawTool(int shape) : m_shape(shape) {}

CDrawTool *CDrawTool::FindToolByShape(int shape)
{
    for (CDrawTool *tool : registry())
        if (tool->shape() == shape)
            return tool;
    return nullptr;
}

// Rounds the fractional event position to whole pixels, so press and release points can be
// compared exactly.
QPoint CDrawTool::eventPoint(const QMouseEvent *event) { return event->localPos().toPoint(); }

void CDrawTool::MousePress(CDrawView *, QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        c_down = eventPoint(event);
}

void CDrawTool::MouseRelease(CDrawView *, QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && eventPoint(event) == c_down)
        c_drawShape = ToolSelect;
}

void CDrawTool::MouseDoubleClick(CDrawView *, QMouseEvent *) {}

void CDrawTool::MouseMove(CDrawView *view, QMouseEvent *event)
{
    // Handle cursors appear only for a lone selected object and with no button down; PickAt
    // returning 0 means no handle was hit.
    if (view->m_selection.size() == 1 && event->buttons() == Qt::NoButton) {
        CDrawObj *object = view->m_selection.first();
        const int handle = object->PickAt(eventPoint(event), view, true);
        if (handle != 0) {
            view->setCursor(object->HandleCursor(handle));
            return;
        }
    }
    view->setCursor(Qt::ArrowCursor);
}

void CDrawTool::EditProperties(CDrawView *) {}

void CDrawTool::Cancel() { c_drawShape = ToolSelect; }
