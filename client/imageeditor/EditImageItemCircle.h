#pragma once

#include "EditImageCornerSet.h"
#include "ShapeItem.h"

#include <QPen>

#include <array>

// An ellipse with the box's four corner handles. Drawn, turned and re-laid like a box; it
// carries no number, label or record and is never measured or saved.
class EditImageItemCircle : public ShapeItem
{
public:
    EditImageItemCircle();
    ~EditImageItemCircle() override;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 4; }

    void SetStartPos(const QPointF &scenePos);
    void SetRect(double x, double y, double w, double h);
    void SetCorners(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3);
    void OnHandleMoved(int index);
    void SetRelCorners(const std::array<QPointF, 4> &corners) { m_corners.SetRelCorners(corners); }
    std::array<QPointF, 4> GetRelCorners() const { return m_corners.GetRelCorners(); }
    EditImageItemHandle *corner(int i) { return &m_corners.at(i); }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    EditImageCornerSet m_corners;
    uint8_t m_showHandles = 0;
    QRectF m_rect;
    bool m_placing = false;
};
