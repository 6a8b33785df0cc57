#pragma once

#include "EditImageCornerSet.h"
#include "ShapeItem.h"

#include <QRectF>

#include <array>

// What a box and a circle of the image analysis editor share: the rectangle spanned by four
// corner handles, laid out when drawn, given or dragged. `spanChanged` tells the shape after
// each new rectangle (a box moves its label along).
class EditImageBoxItem : public ShapeItem
{
public:
    EditImageBoxItem();
    ~EditImageBoxItem() override;

    QRectF boundingRect() const override { return m_rect; }

    void SetStartPos(const QPointF &scenePos);
    void SetRect(double x, double y, double w, double h);
    void SetCorners(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3);
    void OnHandleMoved(int index);
    void SetRelCorners(const std::array<QPointF, 4> &corners) { m_corners.SetRelCorners(corners); }
    std::array<QPointF, 4> GetRelCorners() const { return m_corners.GetRelCorners(); }
    EditImageItemHandle *corner(int i) { return &m_corners.at(i); }

protected:
    virtual void spanChanged() {}
    // Whether the handles show; the paint of the shape sets it.
    void showHandlesWhile(const QStyleOptionGraphicsItem *option);
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

    EditImageCornerSet m_corners;
    QRectF m_rect;

private:
    void takeSpan();

    uint8_t m_showHandles = 0;
    bool m_placing = false;
};
