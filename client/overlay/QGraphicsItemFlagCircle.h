#pragma once

#include "ShapeItem.h"

#include <QGraphicsItem>
#include <QPen>

class QGraphicsItemFlagHandle;
class QMenu;

// A drawn ellipse with four corner handles; a drawing only, the camera never hears of it.
class QGraphicsItemFlagCircle : public ShapeItem
{
public:
    explicit QGraphicsItemFlagCircle(QMenu *menu);

    void startAt(const QPointF &p);
    void handleMoved(int role, const QPointF *next = nullptr);
    void scaleHandles(float sx, float sy);
    QRectF rect() const { return m_rect; }
    QGraphicsItemFlagHandle *handle(int role) const { return m_handles[role]; }
    // The two inner ellipses' integer rectangles (coordinates truncated toward zero).
    static QRect whiteEllipse(const QRectF &r);
    static QRect innerEllipse(const QRectF &r);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 3; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QGraphicsItemFlagHandle *m_handles[4];
    QRectF m_rect;
    bool m_handlesVisible = true;
    QMenu *m_menu;
};
