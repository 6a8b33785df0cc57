/*
 * Sets flags, drop acceptance and the four-way move cursor once, when the item is built.
 */
#include "ShapeItem.h"

#include <QCursor>

ShapeItem::ShapeItem(GraphicsItemFlags flags, bool acceptsDrops, QGraphicsItem *parent) : QGraphicsItem(parent)
{
    setFlags(flags);
    setAcceptDrops(acceptsDrops);
    setCursor(Qt::SizeAllCursor);
}

ShapeItem::~ShapeItem() = default;
