#pragma once

#include "EditImageBoxItem.h"
#include "EditImageShapeRecord.h"

#include <QColor>
#include <QPen>

#include <array>
#include <memory>

class EditImageGraphicsScene;

// A box of the image analysis editor: an upright rectangle with four corner handles,
// labelled "Bx<n>" with the maximum, minimum, average or difference of the raw pixels inside.
class EditImageItemRect : public EditImageBoxItem, public EditImageShapeRecord<RectInfo, MT_RECT, &RectInfo::box>
{
public:
    explicit EditImageItemRect(EditImageGraphicsScene *scene);
    ~EditImageItemRect() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 3; }

    bool UpdateMt();
    void GetRectInfo(RectInfo &info) const;
    void SetRectInfo(const RectInfo &info);
    void EditProperties();

    QPointF labelPos() const { return m_label.pos(); }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void spanChanged() override;

private:
    EditImageGraphicsScene *m_scene;
};
