#pragma once

#include <QGraphicsItem>

// Marks the position of a maximum (red arrow below the point) or a minimum (blue arrow
// above it) in a scene. The item's position is the marked point.
class QGraphicsItemSmallTriangle : public QGraphicsItem
{
public:
    QGraphicsItemSmallTriangle();

    void setMaxMarker();
    void setMinMarker();
    bool isMinMarker() const { return m_minMarker; }

    int type() const override;
    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    bool m_minMarker = false;
};
