/*
 * Draws an ellipse inside a rectangle spanned by four child handles. A dragged handle calls
 * handleMoved with its coming position, and the corner rule shared with the box turns that into
 * the new m_rect. Painting refreshes m_handlesVisible, which the handles read through a pointer.
 */
#include "QGraphicsItemFlagCircle.h"

#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagRect.h"
#include "ShapePainting.h"
#include "ShapeSelection.h"

#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

QGraphicsItemFlagCircle::QGraphicsItemFlagCircle(QMenu *menu)
    : ShapeItem(ItemIsMovable | ItemIsSelectable, true), m_menu(menu)
{
    for (int i = 0; i < 4; ++i) {
        m_handles[i] = new QGraphicsItemFlagHandle;
        m_handles[i]->setRole(i);
        m_handles[i]->setVisibleFlag(&m_handlesVisible);
        // Parenting hands the handle's ownership to this item and makes its position relative to
        // it.
        m_handles[i]->setParentItem(this);
    }
}

void QGraphicsItemFlagCircle::startAt(const QPointF &p)
{
    prepareGeometryChange();
    setPos(p);
    // Placed quietly, as telling the owner would run the corner rule while the corners are still
    // being collected at one point.
    for (QGraphicsItemFlagHandle *h : m_handles)
        h->setPosQuietly(QPointF(0, 0));
}

void QGraphicsItemFlagCircle::handleMoved(int role, const QPointF *next)
{
    // The scene must hear of the change before m_rect does, or it keeps the old bounds in its
    // index.
    prepareGeometryChange();
    if (role < 0 || role > 3)
        return;
    m_rect = QGraphicsItemFlagRect::cornerRule(m_handles, role, next);
}

void QGraphicsItemFlagCircle::scaleHandles(float sx, float sy)
{
    prepareGeometryChange();
    scaleHandlesAboutSceneOrigin(*this, m_handles, sx, sy);
    // Handles 0 and 2 are opposite corners, so these two give the whole rectangle.
    m_rect = ShapeGeometry::spanRect(m_handles[0]->pos(), m_handles[2]->pos());
}

QRect QGraphicsItemFlagCircle::whiteEllipse(const QRectF &r)
{
    // A rectangle at (10.7, -3.5) sized 20.9 by 10 becomes (11, -2) sized 18 by 8: truncation
    // comes before the shift, and -3.5 goes to -3.
    return QRect(int(r.x()) + 1, int(r.y()) + 1, int(r.width()) - 2, int(r.height()) - 2);
}

QRect QGraphicsItemFlagCircle::innerEllipse(const QRectF &r)
{
    return QRect(int(r.x()) + 2, int(r.y()) + 2, int(r.width()) - 4, int(r.height()) - 4);
}

QRectF QGraphicsItemFlagCircle::boundingRect() const
{
    return m_rect;
}

void QGraphicsItemFlagCircle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    m_handlesVisible = handlesShown(option, m_handles);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    paintRings(*painter, m_rect, whiteEllipse(m_rect), innerEllipse(m_rect));
}

void QGraphicsItemFlagCircle::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!m_menu)
        return;
    if (scene())
        scene()->clearSelection();
    setSelected(true);
    m_menu->exec(event->screenPos());
}

QVariant QGraphicsItemFlagCircle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Handles show by selection, so a change redraws the whole scene, handles included.
    if (change == ItemSelectedHasChanged && scene())
        scene()->update();
    return QGraphicsItem::itemChange(change, value);
}
