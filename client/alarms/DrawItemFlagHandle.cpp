/*
 * Draws a draggable point and tells its parent line or polygon when it moves, so the owner can
 * follow. Whether it shows depends on a flag the owner keeps, read through a pointer at each
 * paint, so that flag must outlive the handle.
 */
#include "DrawItemFlagHandle.h"

#include "DrawItemLine.h"
#include "DrawItemPolygon.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

DrawItemFlagHandle::DrawItemFlagHandle(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
    setAcceptDrops(true);
    setCursor(Qt::CrossCursor);
}

DrawItemFlagHandle::~DrawItemFlagHandle() = default;

// Larger than the 7-pixel marker, which makes the point easier to grab.
QRectF DrawItemFlagHandle::boundingRect() const { return QRectF(-5, -5, 11, 11); }

void DrawItemFlagHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (!m_ownerFlag) {
        painter->drawRect(boundingRect());
        return;
    }
    if (!*m_ownerFlag && !isSelected())
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    // Black, white and black squares nest, so the marker shows on dark and bright pictures.
    painter->drawRect(QRectF(-3.5, -3.5, 7, 7));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(QRectF(-2.5, -2.5, 5, 5));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-1.5, -1.5, 3, 3));
}

QVariant DrawItemFlagHandle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moves made before the handle is in a scene are not reported.
    if (change == ItemPositionHasChanged && scene()) {
        if (m_notifyOwner) {
            if (auto *line = dynamic_cast<DrawItemLine *>(parentItem()))
                line->UpdateLabels();
            else if (auto *polygon = dynamic_cast<DrawItemPolygon *>(parentItem()))
                polygon->VertexMoved();
        }
        scene()->update();
    } else if (change == ItemSelectedHasChanged && scene()) {
        scene()->update();
    }
    return QGraphicsItem::itemChange(change, value);
}
