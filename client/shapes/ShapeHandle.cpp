/*
 * Draws a drag handle and passes its moves on to the overridable hooks. Qt calls itemChange during
 * setPos, which leads to moving before the position changes and moved after it, unless m_notify is
 * off.
 */
#include "ShapeHandle.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

ShapeHandle::ShapeHandle(int type, bool geometryChanges, QGraphicsItem *parent) : QGraphicsItem(parent), m_type(type)
{
    GraphicsItemFlags flags = ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges;
    if (geometryChanges)
        flags |= ItemSendsGeometryChanges;
    setFlags(flags);
    setAcceptDrops(true);
    setCursor(Qt::CrossCursor);
}

ShapeHandle::~ShapeHandle() = default;

QRectF ShapeHandle::boundingRect() const
{
    // Also the area the mouse picks, as shape() is not overridden. The painted squares reach only
    // 4 units from the centre, pen included.
    return QRectF(-5, -5, 11, 11);
}

void ShapeHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    // An empty std::function throws when called, so this case must be dealt with before the call
    // below.
    if (!m_shown) {
        painter->drawRect(boundingRect());
        return;
    }
    if (!m_shown() && !(option->state & QStyle::State_Selected))
        return;
    // Black, white, black squares: seen on any picture.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-3.5, -3.5, 7, 7));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(QRectF(-2.5, -2.5, 5, 5));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-1.5, -1.5, 3, 3));
}

void ShapeHandle::placeQuietly(const QPointF &pos)
{
    // The former value is put back rather than true, so a handle that was already silent stays
    // silent.
    const bool was = m_notify;
    m_notify = false;
    setPos(pos);
    m_notify = was;
}

QVariant ShapeHandle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Without a scene no hook runs, so handles can be placed before they are added. The value is
    // returned unchanged, so moving cannot correct the position through it.
    if (scene()) {
        if (change == ItemPositionChange) {
            if (m_notify && parentItem())
                moving(value.toPointF());
            scene()->update();
        } else if (change == ItemPositionHasChanged) {
            if (m_notify)
                moved();
            scene()->update();
        } else if (change == ItemSelectedHasChanged) {
            scene()->update();
        }
    }
    return QGraphicsItem::itemChange(change, value);
}

void ShapeHandle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The base class finishes its own release handling before the hook runs; released is called
    // even with m_notify off.
    QGraphicsItem::mouseReleaseEvent(event);
    released();
}
