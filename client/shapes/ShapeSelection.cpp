/*
 * Clears the scene's selection before selecting the item; the other order would deselect it again.
 */
#include "ShapeSelection.h"

#include <QGraphicsScene>

void selectAlone(QGraphicsItem &item)
{
    if (QGraphicsScene *s = item.scene())
        s->clearSelection();
    item.setSelected(true);
}
