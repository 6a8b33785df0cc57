#pragma once

#include "EditImageBoxItem.h"
#include "MtItems.h"
#include "QGraphicsItemStaticText.h"

#include <QColor>
#include <QPen>

#include <array>
#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;

// A box of the image analysis editor: an upright rectangle with four corner handles,
// labelled "Bx<n>" with the maximum, minimum, average or difference of the raw pixels inside.
class EditImageItemRect : public EditImageBoxItem
{
public:
    explicit EditImageItemRect(EditImageGraphicsScene *scene);
    ~EditImageItemRect() override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 3; }

    void SetLocalParams(int emissX1000, float bkTemper, int distX10);
    void SetEmissivity(uint16_t emissX1000) { m_record.box.EmissX1000 = emissX1000; }
    void SetBackgroundTemper(float bkTemper) { m_record.box.BKTemper = bkTemper; }
    void SetDistant(int distX10) { m_record.box.ObjDistX10 = uint32_t(distX10); }
    bool UpdateMt();
    void GetRectInfo(RectInfo &info) const;
    void SetRectInfo(const RectInfo &info);
    void EditProperties();

    int number() const { return m_number; }
    int displayedValue() const { return m_level; }
    QString labelName() const { return m_label.name(); }
    QString valueText() const { return m_label.valueText(); }
    QColor colour() const { return m_colour; }
    const RectInfo &record() const { return m_record; }
    QPointF labelPos() const { return m_label.pos(); }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    void spanChanged() override;

private:
    EditImageGraphicsScene *m_scene;
    int m_number = -1;
    RectInfo m_record;
    QGraphicsItemStaticText m_label;
    int m_level = 0;
    QColor m_colour;
    std::unique_ptr<DlgItemFlagProInterface> m_dialog;
};
