#pragma once

#include "EditImageBoxItem.h"

// An ellipse with the box's four corner handles. Drawn, turned and re-laid like a box; it
// carries no number, label or record and is never measured or saved.
class EditImageItemCircle : public EditImageBoxItem
{
public:
    EditImageItemCircle();
    ~EditImageItemCircle() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 4; }

protected:
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
};
