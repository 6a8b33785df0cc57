/*
 * Reports a handle's move to the line, box or circle that owns it, while PlaceQuietly lets the
 * owner move the handle without that report.
 */
#include "EditImageItemHandle.h"

#include "EditImageBoxItem.h"
#include "EditImageItemLine.h"

EditImageItemHandle::EditImageItemHandle() : ShapeHandle(5, false) {}

EditImageItemHandle::~EditImageItemHandle() = default;

void EditImageItemHandle::PlaceQuietly(const QPointF &parentPos)
{
    // Notifying again afterwards, whatever it was before.
    setNotifies(false);
    setPos(parentPos);
    setNotifies(true);
}

void EditImageItemHandle::moved()
{
    QGraphicsItem *owner = parentItem();
    if (!owner)
        return;
    // The casts rely on these numbers matching the owners' type() values.
    switch (owner->type()) {
    case 2: static_cast<EditImageItemLine *>(owner)->UpdateRelEnds(); break;
    case 3: // a box
    case 4: static_cast<EditImageBoxItem *>(owner)->OnHandleMoved(GetIndex()); break;
    default: break;
    }
}
