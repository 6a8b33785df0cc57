/*
 * Connects a drag handle to the shape it belongs to. While it moves, the parent adjusts its
 * geometry; on release, a line or box is sent through the drawing scene, whereas a circle is not.
 */
#include "QGraphicsItemFlagHandle.h"

#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsSceneDraw.h"

QGraphicsItemFlagHandle::QGraphicsItemFlagHandle() : ShapeHandle(4, true) {}

void QGraphicsItemFlagHandle::moving(const QPointF &next)
{
    // The owner works with the position the handle is about to take.
    QGraphicsItem *owner = parentItem();
    // type() decides the cast, so these codes must match what the shapes return.
    switch (owner->type()) {
    // A line gets no position, as it reads its ends from the handles whenever it needs them.
    case 1: static_cast<QGraphicsItemFlagLine *>(owner)->handleMoved(role()); break;
    case 2: static_cast<QGraphicsItemFlagRect *>(owner)->handleMoved(role(), &next); break;
    case 3: static_cast<QGraphicsItemFlagCircle *>(owner)->handleMoved(role(), &next); break;
    default: break;
    }
}

void QGraphicsItemFlagHandle::released()
{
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
