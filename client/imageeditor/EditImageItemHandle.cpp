#include "EditImageItemHandle.h"

#include "EditImageItemCircle.h"
#include "EditImageItemLine.h"
#include "EditImageItemRect.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

EditImageItemHandle::EditImageItemHandle()
{
    setCursor(Qt::CrossCursor);
    setAcceptDrops(true);
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
}

EditImageItemHandle::~EditImageItemHandle() = default;

QRectF EditImageItemHandle::boundingRect() const
{
    return QRectF(-5, -5, 11, 11);
}

void EditImageItemHandle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const bool selected = option->state & QStyle::State_Selected;
    if (!m_showFlag) {
        painter->drawRect(boundingRect());
        return;
    }
    if (*m_showFlag == 0 && !selected)
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-3.5, -3.5, 7, 7));
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRect(QRectF(-2.5, -2.5, 5, 5));
    painter->setPen(QPen(Qt::black, 1));
    painter->drawRect(QRectF(-1.5, -1.5, 3, 3));
}

void EditImageItemHandle::PlaceQuietly(const QPointF &parentPos)
{
    m_notify = 0;
    setPos(parentPos);
    m_notify = 1;
}

QVariant EditImageItemHandle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged && scene() && m_notify == 1) {
        if (QGraphicsItem *owner = parentItem()) {
            switch (owner->type()) {
            case 2:
                static_cast<EditImageItemLine *>(owner)->UpdateRelEnds();
                break;
            case 3:
                static_cast<EditImageItemRect *>(owner)->OnHandleMoved(m_index);
                break;
            case 4:
                static_cast<EditImageItemCircle *>(owner)->OnHandleMoved(m_index);
                break;
            default:
                break;
            }
        }
        scene()->update();
    } else if (change == ItemSelectedHasChanged && scene()) {
        scene()->update();
    }
    return QGraphicsItem::itemChange(change, value);
}
