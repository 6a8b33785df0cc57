#pragma once

#include <QGraphicsItem>

// The base of the shape items of every framework: how an item takes the mouse. Painting,
// handles and measuring stay with the items.
class ShapeItem : public QGraphicsItem
{
public:
    // What most shapes are: dragged, selected, given the keyboard and telling their moves.
    static constexpr GraphicsItemFlags movableShape() noexcept
    {
        return ItemIsMovable | ItemIsSelectable | ItemIsFocusable | ItemSendsScenePositionChanges;
    }

    // `acceptsDrops`: whether drags may end on the item (the overlay's and the event areas').
    explicit ShapeItem(GraphicsItemFlags flags = movableShape(), bool acceptsDrops = false,
                       QGraphicsItem *parent = nullptr);
    ~ShapeItem() override;
};
