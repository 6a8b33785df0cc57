#pragma once

#include "DrawItemArea.h"

#include <QColor>
#include <QGraphicsItem>
#include <QPen>
#include <QMenu>
#include <QPointer>

class DrawItemFlagHandle;
class DrawItemFlagText;


// A cross-border line: two draggable ends, its name "Li<n>" at the middle and, once the ends
// are apart, the "A" badge on the right of the way from end A to end B and "B" on its left.
class DrawItemLine : public DrawItemArea
{
public:
    enum { Type = 0 };
    enum Direction { Both = 0, AToB = 1, BToA = 2 };

    DrawItemLine(QMenu *menu, int index);
    ~DrawItemLine() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    int Direction() const { return m_direction; }
    void SetDirection(int direction);
    // Scene positions of end A and end B.
    void EndPoints(QPointF &a, QPointF &b) const;
    // Puts the line at a scene point with both ends on it.
    void Begin(const QPointF &point);
    void SetEndPoints(const QPointF &a, const QPointF &b);
    void UpdateLabels();

    DrawItemFlagHandle *EndA() const { return m_endA; }
    DrawItemFlagHandle *EndB() const { return m_endB; }
    DrawItemFlagText *NameLabel() const { return m_nameLabel; }
    DrawItemFlagText *ALabel() const { return m_aLabel; }
    DrawItemFlagText *BLabel() const { return m_bLabel; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    int m_direction = Both;
    DrawItemFlagHandle *m_endA;
    DrawItemFlagHandle *m_endB;
    DrawItemFlagText *m_nameLabel;
    DrawItemFlagText *m_aLabel;
    DrawItemFlagText *m_bLabel;
    QPen m_shapePen;
};
