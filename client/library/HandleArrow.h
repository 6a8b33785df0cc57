#pragma once

#include <QGraphicsItem>

// The grip at one end of a report arrow, a child of the arrow: an 18-pixel square centred on
// the end it stands for. Dragging it moves that end.
class HandleArrow : public QGraphicsItem
{
public:
    // Its own kind: the zoom scales pages, and a grip counted as one would be scaled twice.
    enum { Kind = 1001 };

    HandleArrow();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Kind; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
