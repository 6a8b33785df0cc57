/*
 * Shows a picture with a list of shapes over it and passes mouse events to the tool that is
 * current program-wide. The tools add to and change the view's object and selection lists
 * directly, and the view paints from those lists. Objects lie in painting order, so the last one
 * is on top and is found first. Emptying or destroying a view must first make the polygon tool let
 * go of it, because that tool outlives the view.
 */
#include "CDrawView.h"

#include "CDrawObj.h"
#include "CDrawPoint.h"
#include "CDrawPoly.h"
#include "CDrawTool.h"
#include "CPolyTool.h"
#include "CSelectTool.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {
CPolyTool *polyTool() { return static_cast<CPolyTool *>(CDrawTool::FindToolByShape(ToolPolygon)); }
} // namespace

CDrawView::CDrawView(QWidget *parent) : QWidget(parent)
{
    // The current tool is static, so creating a view puts the other views back to selecting as
    // well.
    CDrawTool::c_drawShape = ToolSelect;
    // Without tracking, Qt sends moves only while a button is held, and the cursor could not
    // change on hover.
    setMouseTracking(true);
}

CDrawView::~CDrawView()
{
    // The tool holds a raw pointer to an unfinished polygon, so it must drop it before the object
    // is destroyed.
    if (CPolyTool *tool = polyTool())
        tool->ForgetView(this);
    destroyObjects();
}

void CDrawView::destroyObjects()
{
    // The lists are emptied before the first Destroy call, so neither still names an object that
    // is going away.
    const QList<CDrawObj *> objects = m_drawObjects;
    m_drawObjects.clear();
    m_selection.clear();
    for (CDrawObj *object : objects)
        object->Destroy();
}

bool CDrawView::IsObjectSelected(CDrawObj *object) { return m_selection.contains(object); }

// The deep copy lets the caller reuse or free its image buffer afterwards.
void CDrawView::SetBackgroundImage(const QImage &image) { m_background = image.copy(); }

void CDrawView::SelectObject(CDrawObj *object, bool add)
{
    if (!add)
        m_selection.clear();
    // A null object with add false simply clears the selection; an object already selected is not
    // added twice.
    if (object && !m_selection.contains(object))
        m_selection.append(object);
    update();
}

CDrawObj *CDrawView::ObjectAtPoint(QPoint point)
{
    const QRect pixel(point, QSize(1, 1));
    // Searches from the end, because later objects are painted over earlier ones.
    for (int i = m_drawObjects.size() - 1; i >= 0; --i)
        if (m_drawObjects.at(i)->OverlapsRect(pixel))
            return m_drawObjects.at(i);
    return nullptr;
}

void CDrawView::DeleteAllObjects()
{
    // Ends any drag in progress, so the next mouse move does not carry on with it.
    CSelectTool::selectMode = CSelectTool::None;
    if (CPolyTool *tool = polyTool())
        tool->ForgetView(this);
    destroyObjects();
    update();
}

void CDrawView::LoadMarkerPolygons(const MT_POLYGON *records, int count, QSize cameraSize)
{
    const int cw = cameraSize.width(), ch = cameraSize.height();
    // A camera size of zero would be a divisor further down.
    if (!records || cw <= 0 || ch <= 0 || count <= 0)
        return;
    const double w = width(), h = height();
    for (int r = 0; r < count; ++r) {
        const MT_POLYGON &record = records[r];
        const int n = record.count;
        if (record.valid == 0 || n < 3 || n > 10)
            continue;
        CDrawPoly *poly = nullptr;
        for (int v = 0; v < n; ++v) {
            // Camera vertices are unsigned 16-bit; one on the picture's edge (0) is kept.
            const double x = uint16_t(record.points[v].x), y = uint16_t(record.points[v].y);
            // Scales camera pixels to the view's present size and truncates: with a 640-wide
            // camera and a 320-wide view, x = 101 gives 50.5 and so 50.
            const QPoint p(int(std::trunc(x * w / cw)), int(std::trunc(y * h / ch)));
            if (!poly) {
                poly = new CDrawPoly(QRect(p, QSize(0, 0)));
                m_drawObjects.append(poly);
            }
            // Vertices that fall on the same view pixel as the one before are dropped here, so a
            // polygon can end up with fewer than n.
            poly->AppendVertex(p, this);
        }
    }
}

void CDrawView::OnDrawSelect() { CDrawTool::c_drawShape = ToolSelect; }
void CDrawView::OnDrawPoint() { CDrawTool::c_drawShape = ToolPoint; }
void CDrawView::OnDrawRect() { CDrawTool::c_drawShape = ToolRect; }
void CDrawView::OnDrawLine() { CDrawTool::c_drawShape = ToolLine; }
void CDrawView::OnDrawPolygon() { CDrawTool::c_drawShape = ToolPolygon; }

void CDrawView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (CDrawTool *tool = CDrawTool::FindToolByShape(CDrawTool::c_drawShape))
        tool->MousePress(this, event);
}

void CDrawView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (CDrawTool *tool = CDrawTool::FindToolByShape(CDrawTool::c_drawShape))
        tool->MouseRelease(this, event);
}

void CDrawView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (CDrawTool *tool = CDrawTool::FindToolByShape(CDrawTool::c_drawShape))
        tool->MouseDoubleClick(this, event);
}

void CDrawView::mouseMoveEvent(QMouseEvent *event)
{
    if (CDrawTool *tool = CDrawTool::FindToolByShape(CDrawTool::c_drawShape))
        tool->MouseMove(this, event);
}

void CDrawView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), QColor(200, 200, 200));
    else
        painter.drawImage(rect(), m_background, m_background.rect());
    for (CDrawObj *object : m_drawObjects) {
        object->Paint(&painter);
        if (m_selection.contains(object)) {
            // inherits compares class names through Qt's meta-object, so it relies on the Q_OBJECT
            // macro in CDrawPoint.
            if (object->inherits("CDrawPoint"))
                object->PaintPointMark(&painter);
            else
                object->PaintHandles(&painter);
        }
    }
}

void CDrawView::resizeEvent(QResizeEvent *event) { QWidget::resizeEvent(event); }

// The empty override leaves the event accepted, so it does not travel on to the parent widget.
void CDrawView::contextMenuEvent(QContextMenuEvent *) {}
