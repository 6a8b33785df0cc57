/*
 * Builds a polygon over several presses in one view. Its last vertex is a moving one: a press that
 * does not close the shape appends it and makes it the drag handle, and the inherited size drag
 * then makes it follow the pointer. The view owns the polygon and the tool only points to it, so
 * ForgetView has to run before the view destroys its objects. Finishing clears both pointers and
 * returns to the select tool.
 */
#include "CPolyTool.h"

#include "CDrawPoly.h"
#include "CDrawView.h"

#include <QDebug>
#include <QMouseEvent>

CPolyTool::CPolyTool() : CSelectTool()
{
    // The base constructor registers the select shape; replacing it lets FindToolByShape find this
    // tool.
    m_shape = ToolPolygon;
}

void CPolyTool::ForgetView(const CDrawView *view)
{
    if (m_view == view) {
        m_pDrawObj = nullptr;
        m_view = nullptr;
    }
}

void CPolyTool::MousePress(CDrawView *view, QMouseEvent *event)
{
    CDrawTool::MousePress(view, event);
    if (event->button() != Qt::LeftButton)
        return;
    if (m_pDrawObj && m_view != view) {
        // Started in another view: that view owns it; begin afresh here.
        m_pDrawObj = nullptr;
        m_view = nullptr;
    }
    const QPoint p = eventPoint(event);
    // Closing needs a press on exactly the first vertex's pixel. The moving vertex goes: A, B and
    // a moving one leave two and the polygon stays, while A and a moving one leave a single vertex
    // and it is removed.
    if (m_pDrawObj && m_pDrawObj->vertexCount() > 0 && p == m_pDrawObj->GetPoints()[0]) {
        CDrawPoly *poly = m_pDrawObj;
        poly->dropLastVertex();
        if (poly->vertexCount() > 1) {
            view->update();
        } else {
            view->m_drawObjects.removeAll(poly);
            view->m_selection.removeAll(poly);
            poly->Destroy();
        }
        m_pDrawObj = nullptr;
        m_view = nullptr;
        c_drawShape = ToolSelect;
        return;
    }
    if (!m_pDrawObj) {
        m_pDrawObj = new CDrawPoly(QRect(p, QSize(0, 0)));
        m_view = view;
        view->m_drawObjects.append(m_pDrawObj);
        view->SelectObject(m_pDrawObj, false);
        // The first press adds a fixed vertex as well as the moving one, so the count becomes 2;
        // later presses add one each.
        m_pDrawObj->AppendVertex(p, view);
    }
    // The moving vertex sits one pixel to the right so it is never taken for a repeat of p.
    const QPoint moving(p.x() + 1, p.y());
    m_pDrawObj->AppendVertex(moving, view);
    selectMode = Size;
    // Handles count from 1, so the vertex count is the number of the last vertex.
    nDragHandle = m_pDrawObj->vertexCount();
    lastPoint = moving;
}

void CPolyTool::finish(CDrawView *view, bool dropAlways)
{
    // Needs a polygon in progress; both callers check for it first.
    const int n = m_pDrawObj->vertexCount();
    if (n >= 2) {
        const QPoint last = m_pDrawObj->GetPoints()[n - 1];
        const QPoint before = m_pDrawObj->GetPoints()[n - 2];
        // Without dropAlways the last vertex goes only if the pointer has not really left the one
        // before: after a click at (50,40) that is (50,40) or the initial (51,40).
        if (dropAlways || last == before || (last.y() == before.y() && last.x() == before.x() + 1)) {
            m_pDrawObj->dropLastVertex();
            // Dropping a vertex leaves the rectangle as it was, so it is recomputed here.
            m_pDrawObj->UpdateBounds(view);
            view->update();
        }
    }
    m_pDrawObj = nullptr;
    m_view = nullptr;
    c_drawShape = ToolSelect;
}

void CPolyTool::MouseRelease(CDrawView *view, QMouseEvent *event)
{
    qDebug() << "------------------" << (m_pDrawObj ? m_pDrawObj->vertexCount() : 0);
    if (event->button() != Qt::LeftButton || !m_pDrawObj || m_view != view)
        return;
    // At the tenth release the eleventh vertex is always the moving one: it goes even when
    // the pointer moved, so the finished polygon keeps ten vertices and can be sent.
    if (m_pDrawObj->vertexCount() > kMaxVertices)
        finish(view, true);
}

void CPolyTool::MouseDoubleClick(CDrawView *view, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pDrawObj || m_view != view)
        return;
    if (m_pDrawObj->vertexCount() > 2)
        finish(view, false);
    else {
        m_pDrawObj = nullptr;
        m_view = nullptr;
        c_drawShape = ToolSelect;
    }
}

void CPolyTool::MouseMove(CDrawView *view, QMouseEvent *event)
{
    view->setCursor(Qt::CrossCursor);
    // The drag mode and handle number are shared, so moving over another view would otherwise
    // reshape that view's selection.
    if (m_pDrawObj && m_view != view)
        return;
    CSelectTool::MouseMove(view, event);
}

void CPolyTool::Cancel()
{
    m_pDrawObj = nullptr;
    m_view = nullptr;
    c_drawShape = ToolSelect;
}
