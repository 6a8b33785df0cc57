/*
 * Lets an arrow's end be dragged: a position change reported to itemChange makes the parent arrow
 * update itself. The outline appears only while the grip is selected and still at its parent's
 * origin.
 */
#include "HandleArrow.h"

#include "ReportGraphicsArrow.h"

#include <QCursor>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

HandleArrow::HandleArrow()
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
    setCursor(Qt::SizeFDiagCursor);
}

QRectF HandleArrow::boundingRect() const { return QRectF(-9, -9, 18, 18); }

void HandleArrow::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    if (!(option->state & QStyle::State_Selected))
        return;
    if (std::abs(pos().x()) <= 1e-12 && std::abs(pos().y()) <= 1e-12)
        painter->drawRect(boundingRect());
}

QVariant HandleArrow::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Moving an unselected grip from code does not call the arrow. The type test must precede the
    // static_cast, which checks nothing itself.
    if (change == ItemPositionHasChanged && scene() && isSelected() && parentItem())
        if (parentItem()->type() == ReportGraphicsArrow::Kind)
            static_cast<ReportGraphicsArrow *>(parentItem())->UpdateArrow();
    return QGraphicsItem::itemChange(change, value);
}
