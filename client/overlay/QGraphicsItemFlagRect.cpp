/*
 * Keeps a measurement box in step with its four corner handles. A handle move runs through the
 * corner rule, which rebuilds the rectangle from the moved handle and its opposite, and the result
 * is cached in m_rect for painting, bounds and label. The record and boxRect read the handles
 * themselves, so code that places handles directly must also see to it that m_rect is renewed.
 */
#include "QGraphicsItemFlagRect.h"

#include "DlgItemFlagProInterface.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QGraphicsItemStaticText.h"
#include "QGraphicsSceneDraw.h"
#include "RangeItemProperties.h"
#include "ShapeGeometry.h"
#include "ShapePainting.h"
#include "ShapeSelection.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

QRectF QGraphicsItemFlagRect::cornerRule(QGraphicsItemFlagHandle *const handles[4], int role, const QPointF *next)
{
    const QPointF p = next ? *next : handles[role]->pos();
    // The opposite corner is the fixed point of the drag: handles 0 and 2 are partners, as are 1
    // and 3.
    const ShapeGeometry::CornerLayout layout = ShapeGeometry::cornersAfterDrag(p, handles[(role + 2) % 4]->pos());
    if (layout.relaid) {
        // The moved handle takes its proposed position itself.
        for (int k = next ? 1 : 0; k < 4; ++k)
            handles[(role + k) % 4]->setPosQuietly(layout.places[size_t(k)]);
    }
    return layout.box;
}

QGraphicsItemFlagRect::QGraphicsItemFlagRect(QGraphicsSceneDraw *scene, QMenu *menu, int number)
    : RangeMeasureItem(scene, menu, 2, number)
{
    init();
}

QGraphicsItemFlagRect::~QGraphicsItemFlagRect() = default;

void QGraphicsItemFlagRect::init()
{
    for (int i = 0; i < 4; ++i) {
        m_handles[i] = new QGraphicsItemFlagHandle;
        m_handles[i]->setRole(i);
        // The handles hold a pointer to this member, so one assignment in paint reaches all four.
        m_handles[i]->setVisibleFlag(&m_handlesVisible);
        m_handles[i]->setParentItem(this);
    }
    makeMarkers();
    initRangeRecord(m_record);
    // Reads handles 0 and 2, so it must follow the loop that creates them.
    updateRecordPos();
}

void QGraphicsItemFlagRect::placeLabel()
{
    m_state.label()->setPos(m_rect.x() + QGraphicsItemStaticText::labelOffsetX,
                            m_rect.y() - QGraphicsItemStaticText::boxLabelOffsetY);
}

void QGraphicsItemFlagRect::updateRecordPos()
{
    // Dragging may leave handles 0 and 2 on either end of a diagonal, hence the minimum and
    // maximum: (50,40) and (10,90) give the corners (10,40) and (50,90).
    const QPointF a = m_handles[0]->scenePos(), b = m_handles[2]->scenePos();
    m_record.TopLeft = {recordCoordinate(std::min(a.x(), b.x())), recordCoordinate(std::min(a.y(), b.y()))};
    m_record.DownRight = {recordCoordinate(std::max(a.x(), b.x())), recordCoordinate(std::max(a.y(), b.y()))};
}

// Collapses all four handles onto the press position, so the box starts without size and grows as
// a handle is dragged.
void QGraphicsItemFlagRect::startAt(const QPointF &p)
{
    prepareGeometryChange();
    setPos(p);
    for (QGraphicsItemFlagHandle *h : m_handles)
        h->setPosQuietly(QPointF(0, 0));
    m_state.label()->setPos(20, 10);
    m_maxMarker->setPos(20, 10);
    m_minMarker->setPos(20, 10);
    hideMarkers();
}

// Puts the item's origin at the top left corner and the handles clockwise from there. It does not
// assign m_rect itself, so the caller follows up with handleMoved(2), as AddRectInfo does.
void QGraphicsItemFlagRect::setRect(const QRectF &r)
{
    prepareGeometryChange();
    setPos(r.x(), r.y());
    const qreal w = r.width(), h = r.height();
    m_handles[0]->setPosQuietly(QPointF(0, 0));
    m_handles[1]->setPosQuietly(QPointF(w, 0));
    m_handles[2]->setPosQuietly(QPointF(w, h));
    m_handles[3]->setPosQuietly(QPointF(0, h));
    m_state.label()->setPos(20, 10);
    m_maxMarker->setPos(20, 10);
    m_minMarker->setPos(20, 10);
    hideMarkers();
}

void QGraphicsItemFlagRect::handleMoved(int role, const QPointF *next)
{
    prepareGeometryChange();
    if (role < 0 || role > 3)
        return;
    m_rect = cornerRule(m_handles, role, next);
    placeLabel();
    hideMarkers();
    if (m_state.inScene())
        m_state.scene()->setHoverState(1);
}

void QGraphicsItemFlagRect::scaleHandles(float sx, float sy)
{
    prepareGeometryChange();
    scaleHandlesAboutSceneOrigin(*this, m_handles, sx, sy);
    // The handles have just moved without the corner rule, so the cached rectangle is taken from
    // them again before the label is placed by it.
    m_rect = boxRect();
    placeLabel();
    hideMarkers();
}

QRectF QGraphicsItemFlagRect::boxRect() const
{
    return ShapeGeometry::spanRect(m_handles[0]->pos(), m_handles[2]->pos());
}

void QGraphicsItemFlagRect::placeMarkers(const QRectF &r)
{
    if (!m_state.hasResult || (!m_high && !m_low)) {
        hideMarkers();
        return;
    }
    // The hottest and coldest points are mapped by their share of the result's own box, so no
    // image size is needed. With a box from 100 to 200, a point at 150 and r starting at 0 and 320
    // wide, x is 50 * 320 / 100 = 160.
    const double W = double(m_result.DownRight.x) - m_result.TopLeft.x;
    const double H = double(m_result.DownRight.y) - m_result.TopLeft.y;
    // A flat box in the record gives no position for the markers.
    if (W == 0 || H == 0) {
        hideMarkers();
        return;
    }
    auto map = [&](const MtXY &p) {
        return QPointF(r.x() + (p.x - double(m_result.TopLeft.x)) * r.width() / W,
                       r.y() + (p.y - double(m_result.TopLeft.y)) * r.height() / H);
    };
    showRangeMarkers(*this, m_maxMarker, map(m_result.MaxPt), m_minMarker, map(m_result.MinPt));
}

// Qt relies on these bounds, so prepareGeometryChange has to come before any change of m_rect.
QRectF QGraphicsItemFlagRect::boundingRect() const
{
    return m_rect;
}

void QGraphicsItemFlagRect::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // Decided anew at each paint, from the option state and the handles.
    m_handlesVisible = handlesShown(option, m_handles);
    painter->setBrush(Qt::NoBrush);
    paintOutlined(*painter, m_state.shownColor(), [&] { painter->drawRect(m_rect); });
}

void QGraphicsItemFlagRect::sendToCamera()
{
    m_state.scene()->Send_AddRect(this);
}

void QGraphicsItemFlagRect::movedInScene()
{
    placeLabel();
}

void QGraphicsItemFlagRect::editProperties()
{
    // Member pointers that tell the shared editor which dialog bounds to read and which scene
    // signals to emit for a box, so it needs no box code of its own.
    static const RangeItemDialogRoutes routes{&DlgItemFlagProInterface::GetRectAlarmUpperBound,
                                              &DlgItemFlagProInterface::GetRectAlarmLowerBound,
                                              &QGraphicsSceneDraw::signal_AlarmRect,
                                              &QGraphicsSceneDraw::signal_LocalParams_Rect};
    editRangeItemProperties(m_state, *this,
                            {m_result.AlarmType, m_result.EmissX1000, m_result.BKTemper, m_result.ObjDistX10},
                            m_maxMarker, m_minMarker, routes);
}
