/*
 * Keeps a rectangle in step with four corner handles, whether it is placed by code or dragged.
 * Each path ends by storing the new m_rect and then calling spanChanged, so a deriving shape sees
 * the finished rectangle. While m_placing is set, itemChange ignores position changes.
 */
#include "EditImageBoxItem.h"

#include "ShapeSelection.h"

#include <QGraphicsScene>

EditImageBoxItem::EditImageBoxItem()
{
    m_corners.Attach(this, &m_showHandles);
}

EditImageBoxItem::~EditImageBoxItem()
{
    // The handles are members, while Qt deletes the children an item still has, so they leave
    // their parent first.
    m_corners.Detach();
}

void EditImageBoxItem::showHandlesWhile(const QStyleOptionGraphicsItem *option)
{
    m_showHandles = handlesShown(option, m_corners.handles()) ? 1 : 0;
}

void EditImageBoxItem::takeSpan()
{
    m_rect = m_corners.SpanRect();
    spanChanged();
}

void EditImageBoxItem::SetStartPos(const QPointF &scenePos)
{
    prepareGeometryChange();
    m_placing = true;
    setPos(scenePos);
    for (int i = 0; i < 4; ++i)
        m_corners.at(i).PlaceQuietly(QPointF(0, 0));
    m_placing = false;
    takeSpan();
}

void EditImageBoxItem::SetRect(double x, double y, double w, double h)
{
    SetCorners(QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h));
}

void EditImageBoxItem::SetCorners(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3)
{
    prepareGeometryChange();
    m_placing = true;
    // The item moves to p0 before the corners are placed, because PlaceAt maps scene points
    // through the item's current position.
    setPos(p0);
    m_corners.PlaceAt({p0, p1, p2, p3});
    m_placing = false;
    takeSpan();
}

void EditImageBoxItem::OnHandleMoved(int index)
{
    // boundingRect returns m_rect, so the scene must be told before it changes.
    prepareGeometryChange();
    if (index < 0 || index > 3)
        return;
    m_rect = m_corners.OnHandleMoved(index);
    spanChanged();
}

QVariant EditImageBoxItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged && scene() && !m_placing) {
        // Moving the whole shape leaves its rectangle alone but changes the handles' scene
        // positions; this call refreshes their relative positions.
        OnHandleMoved(0);
        scene()->update();
    } else if (change == ItemSelectedHasChanged && scene()) {
        scene()->update();
    }
    return QGraphicsItem::itemChange(change, value);
}
