/*
 * Turns a press into a mode, a move into changes to the selected objects, and a release back into
 * no mode. A press looks for a handle of a lone selected object first, then for an object under
 * the pointer, and otherwise clears the selection. Mode, handle and last point are static, so the
 * creating tools can set them on press and reuse the drags here.
 */
#include "CSelectTool.h"

#include "CDrawObj.h"
#include "CDrawPoint.h"
#include "CDrawView.h"

#include <QDebug>
#include <QMouseEvent>

int CSelectTool::selectMode = CSelectTool::None;
int CSelectTool::nDragHandle = 0;
QPoint CSelectTool::lastPoint;

CSelectTool::CSelectTool() : CDrawTool(ToolSelect) {}

void CSelectTool::MousePress(CDrawView *view, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = eventPoint(event);
    selectMode = None;
    if (view->m_selection.size() == 1) {
        CDrawObj *object = view->m_selection.first();
        nDragHandle = object->PickAt(p, view, true);
        // A point's handles do not reshape it, so a hit on one falls through to the move case
        // below.
        if (nDragHandle != 0 && !object->inherits("CDrawPoint"))
            selectMode = Size;
    }
    if (selectMode == None) {
        if (CDrawObj *object = view->ObjectAtPoint(p)) {
            selectMode = Move;
            // An object already selected leaves the selection alone, so several selected objects
            // move together.
            if (!view->IsObjectSelected(object))
                view->SelectObject(object, false);
        } else {
            view->SelectObject(nullptr, false);
        }
    }
    lastPoint = p;
    CDrawTool::MousePress(view, event);
}

void CSelectTool::MouseRelease(CDrawView *view, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (selectMode != None)
        view->update();
    // Creating tools also end here, so each finished drag returns to selecting.
    c_drawShape = ToolSelect;
    view->setCursor(Qt::ArrowCursor);
    selectMode = None;
    CDrawTool::MouseRelease(view, event);
}

void CSelectTool::MouseDoubleClick(CDrawView *view, QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && view->m_selection.size() == 1)
        view->m_selection.first()->Activate(view);
}

void CSelectTool::MouseMove(CDrawView *view, QMouseEvent *event)
{
    const QPoint p = eventPoint(event);
    if (selectMode == Move) {
        // The shift is measured from the previous event, not from the press: x going 10, 14, 20
        // moves by 4 and then 6, 10 in total. This depends on lastPoint being updated below on
        // each move.
        const QPoint delta = p - lastPoint;
        for (CDrawObj *object : view->m_selection)
            object->SetBounds(object->rect().translated(delta), view);
    } else if (selectMode == Size && nDragHandle != 0) {
        for (CDrawObj *object : view->m_selection)
            object->DragHandle(nDragHandle, p, view);
    }
    lastPoint = p;
    if (selectMode == Size && c_drawShape == ToolSelect) {
        if (!view->m_selection.isEmpty())
            view->setCursor(view->m_selection.first()->HandleCursor(nDragHandle));
        else
            qDebug() << "error --pView->m_selection: " << view->m_selection.size();
        return;
    }
    // When a creating tool is current, the base handler is skipped because it would replace the
    // cross cursor with an arrow.
    if (c_drawShape == ToolSelect)
        CDrawTool::MouseMove(view, event);
}

void CSelectTool::EditProperties(CDrawView *view)
{
    if (view->m_selection.size() == 1)
        view->m_selection.first()->OnEditProperties();
}
