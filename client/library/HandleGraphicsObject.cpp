#include "HandleGraphicsObject.h"

#include <QCursor>
#include <QPainter>

#include <cmath>

HandleGraphicsObject::HandleGraphicsObject(QGraphicsItem *parent) : QGraphicsObject(parent)
{
    // Position changes are only reported to itemChange with ItemSendsGeometryChanges.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges | ItemSendsGeometryChanges);
}

HandleGraphicsObject::~HandleGraphicsObject() = default;

int HandleGraphicsObject::type() const { return Kind; }

QRectF HandleGraphicsObject::boundingRect() const
{
    const int half = handleSize / 2;
    return QRectF(-half, -half, handleSize, handleSize);
}

void HandleGraphicsObject::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Only a bottom-right grip still at its frame's origin (a frame just placed by a press)
    // is outlined; otherwise the frame's own outline corner serves as the grip.
    if (m_kind == 4 && std::abs(pos().x()) < 1e-12 && std::abs(pos().y()) < 1e-12)
        painter->drawRect(boundingRect());
}

void HandleGraphicsObject::SetHandleKind(int kind)
{
    m_kind = kind;
    if (kind >= 1 && kind <= 3)
        setFlags(ItemIsSelectable);
    else if (kind == 4)
        setCursor(Qt::SizeFDiagCursor);
}

QVariant HandleGraphicsObject::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (!m_signalling)
        return QGraphicsObject::itemChange(change, value);
    if (change == ItemPositionChange && scene()) {
        m_moveAccepted = true;
        if (isSelected())
            emit signal_PosWillChanged(value.toPointF());
        if (!m_moveAccepted)
            return pos();
        return QGraphicsObject::itemChange(change, value);
    }
    if (change == ItemPositionHasChanged && scene() && isSelected())
        emit signal_PosHasChanged();
    return QGraphicsObject::itemChange(change, value);
}
