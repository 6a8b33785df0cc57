#include "QGraphicsItemFlagHandle.h"

#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsSceneDraw.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

QGraphicsItemFlagHandle::QGraphicsItemFlagHandle()
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges | ItemSendsGeometryChanges);
    setAcceptDrops(true);
    setCursor(Qt::CrossCursor);
}

void QGraphicsItemFlagHandle::setPosQuietly(const QPointF &pos)
{
    const bool was = m_notify;
    m_notify = false;
    setPos(pos);
    m_notify = was;
}

QRectF QGraphicsItemFlagHandle::boundingRect() const
{
    return QRectF(-5, -5, 11, 11);
}

void QGraphicsItemFlagHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!m_visible) {
        painter->drawRect(boundingRect());
        return;
    }
    if (!*m_visible && !(option->state & QStyle::State_Selected))
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-3.5, -3.5, 7, 7));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(QRectF(-2.5, -2.5, 5, 5));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-1.5, -1.5, 3, 3));
}

QVariant QGraphicsItemFlagHandle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (scene()) {
        if (change == ItemPositionChange) {
            QGraphicsItem *owner = parentItem();
            if (m_notify && owner) {
                // The owner works with the position the handle is about to take.
                const QPointF next = value.toPointF();
                switch (owner->type()) {
                case 1: static_cast<QGraphicsItemFlagLine *>(owner)->handleMoved(m_role); break;
                case 2: static_cast<QGraphicsItemFlagRect *>(owner)->handleMoved(m_role, &next); break;
                case 3: static_cast<QGraphicsItemFlagCircle *>(owner)->handleMoved(m_role, &next); break;
                default: break;
                }
            }
            scene()->update();
        } else if (change == ItemSelectedHasChanged) {
            scene()->update();
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void QGraphicsItemFlagHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    QGraphicsItem *owner = parentItem();
    if (!owner)
        return;
    auto *drawScene = qobject_cast<QGraphicsSceneDraw *>(owner->scene());
    if (!drawScene)
        return;
    if (owner->type() == 1)
        drawScene->Send_AddLine(static_cast<QGraphicsItemFlagLine *>(owner));
    else if (owner->type() == 2)
        drawScene->Send_AddRect(static_cast<QGraphicsItemFlagRect *>(owner));
}
