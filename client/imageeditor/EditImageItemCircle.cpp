#include "EditImageItemCircle.h"

#include "ShapePainting.h"
#include "ShapeSelection.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

EditImageItemCircle::EditImageItemCircle()
{
    m_corners.Attach(this, &m_showHandles);
}

EditImageItemCircle::~EditImageItemCircle()
{
    m_corners.Detach();
}

void EditImageItemCircle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    m_showHandles = handlesShown(option, m_corners.handles()) ? 1 : 0;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    paintRings(*painter, m_rect,
               QRect(int(m_rect.x() + 1), int(m_rect.y() + 1), int(m_rect.width() - 2), int(m_rect.height() - 2)),
               QRect(int(m_rect.x() + 2), int(m_rect.y() + 2), int(m_rect.width() - 4), int(m_rect.height() - 4)));
}

void EditImageItemCircle::SetStartPos(const QPointF &scenePos)
{
    prepareGeometryChange();
    m_placing = true;
    setPos(scenePos);
    for (int i = 0; i < 4; ++i)
        m_corners.at(i).PlaceQuietly(QPointF(0, 0));
    m_placing = false;
}

void EditImageItemCircle::SetRect(double x, double y, double w, double h)
{
    prepareGeometryChange();
    m_placing = true;
    setPos(x, y);
    m_corners.PlaceAt({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)});
    m_placing = false;
}

void EditImageItemCircle::SetCorners(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3)
{
    prepareGeometryChange();
    m_placing = true;
    setPos(p0);
    m_corners.PlaceAt({p0, p1, p2, p3});
    m_placing = false;
    m_rect = m_corners.SpanRect();
}

void EditImageItemCircle::OnHandleMoved(int index)
{
    prepareGeometryChange();
    if (index < 0 || index > 3)
        return;
    m_rect = m_corners.OnHandleMoved(index);
}

void EditImageItemCircle::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}

QVariant EditImageItemCircle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged && scene() && !m_placing) {
        OnHandleMoved(0);
        scene()->update();
    } else if (change == ItemSelectedHasChanged && scene()) {
        scene()->update();
    }
    return QGraphicsItem::itemChange(change, value);
}
