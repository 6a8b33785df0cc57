/*
 * Creates a point, line or rectangle on press, adds it to the view as the sole selection, and
 * leaves the dragging to the inherited select tool. The press sets the shared mode, handle and
 * last point that the inherited move handler reads.
 */
#include "CRectTool.h"

#include "CDrawPoint.h"
#include "CDrawRect.h"
#include "CDrawView.h"

#include <QMouseEvent>

CRectTool::CRectTool(int shape) : CSelectTool()
{
    m_shape = shape;
}

void CRectTool::MousePress(CDrawView *view, QMouseEvent *event)
{
    CDrawTool::MousePress(view, event);
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint p = eventPoint(event);
    CDrawObj *object = nullptr;
    if (m_shape == ToolPoint) {
        object = new CDrawPoint(QRect(QPoint(p.x() - 5, p.y() - 5), QPoint(p.x() + 5, p.y() + 5)));
    } else {
        // The bottom-right corner one pixel before the top-left gives a QRect of width and height
        // 0, so the shape starts out empty.
        auto *rect = new CDrawRect(QRect(p, p - QPoint(1, 1)));
        rect->setShapeKind(m_shape == ToolLine ? CDrawRect::Line : CDrawRect::Rectangle);
        object = rect;
    }
    view->m_drawObjects.append(object);
    view->SelectObject(object, false);
    // A point ignores handle drags, so it follows the pointer by being moved instead.
    selectMode = m_shape == ToolPoint ? Move : Size;
    nDragHandle = 1;
    lastPoint = p;
}

void CRectTool::MouseRelease(CDrawView *view, QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && eventPoint(event) == c_down && m_shape != ToolPoint
        && !view->m_selection.isEmpty()) {
        // A click without a drag: the empty object goes and the click selects instead.
        CDrawObj *object = view->m_selection.last();
        // The object must leave both lists before the select press below, which searches them for
        // what lies under the pointer.
        view->m_drawObjects.removeAll(object);
        view->m_selection.removeAll(object);
        object->Destroy();
        CSelectTool::MousePress(view, event);
    }
    CSelectTool::MouseRelease(view, event);
}

void CRectTool::MouseMove(CDrawView *view, QMouseEvent *event)
{
    view->setCursor(Qt::CrossCursor);
    CSelectTool::MouseMove(view, event);
}
