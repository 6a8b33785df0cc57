/*
 * Draws a measured line between two child handles and marks its hottest and coldest points. The
 * handles hold the only copy of the geometry: bounds, hit shape, painting and the record's scene
 * coordinates are all derived from them. Any change to the ends first announces new bounds and
 * then hides the markers, which placeMarkers shows again from the result. Releasing a handle sends
 * the line through the scene, and the properties dialog is run by code shared with other range
 * items.
 */
#include "QGraphicsItemFlagLine.h"

#include "DlgItemFlagProInterface.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QGraphicsItemStaticText.h"
#include "QGraphicsSceneDraw.h"
#include "RangeItemProperties.h"
#include "ShapeGeometry.h"
#include "ShapePainting.h"
#include "ShapeSelection.h"
#include "TempUnits.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

// Writes the chosen reading in the program's temperature unit with one decimal. An unknown index
// returns false and leaves the text as it was.
bool rangeValueText(int displayIndex, float maxC, float minC, float avgC, QString &text)
{
    const int unit = GetTempUnit();
    switch (displayIndex) {
    case 0: text = QStringLiteral("Max %1").arg(double(CelsiusToUnit(maxC, unit)), 0, 'f', 1); return true;
    case 1: text = QStringLiteral("Min %1").arg(double(CelsiusToUnit(minC, unit)), 0, 'f', 1); return true;
    case 2: text = QStringLiteral("Avg %1").arg(double(CelsiusToUnit(avgC, unit)), 0, 'f', 1); return true;
    case 3:
        // Both ends are converted before subtracting, so a unit's zero offset cancels out: 30 and
        // 20 Celsius in Fahrenheit give 86 - 68 = 18, while converting the difference of 10 would
        // give 50.
        text = QStringLiteral("Δ= %1").arg(double(CelsiusToUnit(maxC, unit) - CelsiusToUnit(minC, unit)), 0, 'f', 1);
        return true;
    default: return false;
    }
}

QGraphicsItemFlagLine::QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu, int number)
    : RangeMeasureItem(scene, menu, 1, number)
{
    init();
}

QGraphicsItemFlagLine::~QGraphicsItemFlagLine() = default;

void QGraphicsItemFlagLine::init()
{
    m_first = new QGraphicsItemFlagHandle;
    m_second = new QGraphicsItemFlagHandle;
    m_first->setParentItem(this);
    m_second->setParentItem(this);
    makeMarkers();
    // The second handle is the later child, so it is topmost and takes a drawing drag.
    m_first->setVisibleFlag(&m_handlesVisible);
    m_second->setVisibleFlag(&m_handlesVisible);
    // This pen shapes the area that takes the mouse, wider than the drawn line so that it is easy
    // to hit.
    m_shapePen.setWidth(10);
    initRangeRecord(m_record);
    // Reads the handles' positions, so it has to come after both exist.
    updateRecordPos();
}

QPointF QGraphicsItemFlagLine::startScenePos() const { return m_first->scenePos(); }
QPointF QGraphicsItemFlagLine::endScenePos() const { return m_second->scenePos(); }

void QGraphicsItemFlagLine::updateRecordPos()
{
    // Scene positions, because the handles' own positions are relative to this item and would miss
    // its place in the scene.
    const QPointF a = startScenePos(), b = endScenePos();
    m_record.StartPt = {recordCoordinate(a.x()), recordCoordinate(a.y())};
    m_record.EndPt = {recordCoordinate(b.x()), recordCoordinate(b.y())};
}

void QGraphicsItemFlagLine::startAt(const QPointF &p)
{
    prepareGeometryChange();
    setPos(p);
    // Both ends start on the same point; the drag that follows pulls the second one away.
    m_first->setPosQuietly(QPointF(0, 0));
    m_second->setPosQuietly(QPointF(0, 0));
    m_state.label()->setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
    hideMarkers();
}

void QGraphicsItemFlagLine::setLine(const QPointF &p1, const QPointF &p2)
{
    prepareGeometryChange();
    setPos(p1);
    m_first->setPosQuietly(QPointF(0, 0));
    // The item sits at p1, so the second handle takes the offset: from (100, 50) to (160, 90) it
    // is placed at (60, 40).
    m_second->setPosQuietly(p2 - p1);
    m_state.label()->setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
    hideMarkers();
}

void QGraphicsItemFlagLine::scaleHandles(float sx, float sy)
{
    prepareGeometryChange();
    scaleHandlesAboutSceneOrigin(*this, std::array<QGraphicsItemFlagHandle *, 2>{m_first, m_second}, sx, sy);
    hideMarkers();
}

QRectF QGraphicsItemFlagLine::lineRect() const
{
    return ShapeGeometry::spanRect(m_first->pos(), m_second->pos());
}

void QGraphicsItemFlagLine::handleMoved(int)
{
    // Runs before the handle takes its new position, while boundingRect still gives the old
    // bounds, which is what the scene needs to clear the old place.
    prepareGeometryChange();
    hideMarkers();
    if (m_state.scene())
        m_state.scene()->setHoverState(1);
}

// Maps the extreme points from the result's coordinates into r, each axis scaled on its own. With
// a result line from (100, 50) to (200, 100), a maximum at (150, 75) and r at (0, 0) sized 200 by
// 100, the marker lands at (100, 50).
void QGraphicsItemFlagLine::placeMarkers(const QRectF &r)
{
    if (!m_state.hasResult || (!m_high && !m_low)) {
        hideMarkers();
        return;
    }
    const double sx = m_result.StartPt.x, sy = m_result.StartPt.y;
    const double ex = m_result.EndPt.x, ey = m_result.EndPt.y;
    const double minX = std::min(sx, ex), W = std::abs(ex - sx);
    const double minY = std::min(sy, ey), H = std::abs(ey - sy);
    // A result line without length gives no scale to map by, so no marker is shown.
    if (W == 0 && H == 0) {
        hideMarkers();
        return;
    }
    auto map = [&](const MtXY &p) {
        // A vertical line has W = 0 and would divide by zero; its markers take the left edge of r.
        // The next line does the same for a horizontal one.
        const double x = W == 0 ? r.x() : r.x() + (p.x - minX) * r.width() / W;
        const double y = H == 0 ? r.y() : r.y() + (p.y - minY) * r.height() / H;
        return QPointF(x, y);
    };
    showRangeMarkers(*this, m_maxMarker, map(m_result.MaxPt), m_minMarker, map(m_result.MinPt));
}

QRectF QGraphicsItemFlagLine::boundingRect() const
{
    const QPointF p1 = m_first->pos(), p2 = m_second->pos();
    // Ten units of margin on each side leave room for the stroke and keep the bounds of a level or
    // upright line from being empty.
    return QRectF(std::min(p1.x(), p2.x()) - 10, std::min(p1.y(), p2.y()) - 10, std::abs(p2.x() - p1.x()) + 20,
                  std::abs(p2.y() - p1.y()) + 20);
}

QPainterPath QGraphicsItemFlagLine::shape() const
{
    const QPointF s1 = m_first->scenePos(), s2 = m_second->scenePos();
    // Tells the hit shape that both ends coincide, as they do right after startAt, when the line
    // has no direction.
    const bool together = std::abs(s1.x() - s2.x()) <= 1e-12 && std::abs(s1.y() - s2.y()) <= 1e-12;
    return ShapeGeometry::lineHitShape(m_first->pos(), m_second->pos(), m_shapePen, together);
}

void QGraphicsItemFlagLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // Stored for the handles, which hold a pointer to this flag and read it for themselves.
    m_handlesVisible = handlesShown(option, std::array<QGraphicsItemFlagHandle *, 2>{m_first, m_second});
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPointF p1 = m_first->pos(), p2 = m_second->pos();
    paintOutlined(*painter, m_state.shownColor(), [&] { painter->drawLine(p1, p2); });
}

void QGraphicsItemFlagLine::sendToCamera()
{
    m_state.scene()->Send_AddLine(this);
}

void QGraphicsItemFlagLine::movedInScene()
{
    prepareGeometryChange();
    // Keeps the label at its fixed offset from the item's origin, which is the point given to
    // startAt or setLine.
    m_state.label()->setPos(QGraphicsItemStaticText::labelOffsetX, -QGraphicsItemStaticText::lineLabelOffsetY);
}

void QGraphicsItemFlagLine::editProperties()
{
    // Tells the shared dialog code which bounds to read and which scene signals to use for a line.
    // The table is the same for every line, so it is built once.
    static const RangeItemDialogRoutes routes{&DlgItemFlagProInterface::GetAlarmUpperBoundEx,
                                              &DlgItemFlagProInterface::GetAlarmLowerBoundEx,
                                              &QGraphicsSceneDraw::signal_AlarmLine,
                                              &QGraphicsSceneDraw::signal_LocalParams_Line};
    // The alarm type and local parameters come from the last result rather than from m_record.
    editRangeItemProperties(m_state, *this,
                            {m_result.AlarmType, m_result.EmissX1000, m_result.BKTemper, m_result.ObjDistX10},
                            m_maxMarker, m_minMarker, routes);
}
