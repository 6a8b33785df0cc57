#pragma once

#include "EditImageCornerSet.h"
#include "MtItems.h"
#include "QGraphicsItemStaticText.h"
#include "ShapeItem.h"

#include <QColor>
#include <QPen>

#include <array>
#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;

// A box of the image analysis editor: an upright rectangle with four corner handles,
// labelled "Bx<n>" with the maximum, minimum, average or difference of the raw pixels inside.
class EditImageItemRect : public ShapeItem
{
public:
    explicit EditImageItemRect(EditImageGraphicsScene *scene);
    ~EditImageItemRect() override;

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 3; }

    void SetStartPos(const QPointF &scenePos);
    void SetRect(double x, double y, double w, double h);
    void SetCorners(const QPointF &p0, const QPointF &p1, const QPointF &p2, const QPointF &p3);
    void OnHandleMoved(int index);
    void SetRelCorners(const std::array<QPointF, 4> &corners) { m_corners.SetRelCorners(corners); }
    std::array<QPointF, 4> GetRelCorners() const { return m_corners.GetRelCorners(); }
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
    EditImageItemHandle *corner(int i) { return &m_corners.at(i); }
    QPointF labelPos() const { return m_label.pos(); }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void placeLabel();
    void takeSpan();

    EditImageCornerSet m_corners;
    uint8_t m_showHandles = 0;
    QRectF m_rect;
    EditImageGraphicsScene *m_scene;
    int m_number = -1;
    RectInfo m_record;
    QGraphicsItemStaticText m_label;
    int m_level = 0;
    QColor m_colour;
    bool m_placing = false;
    std::unique_ptr<DlgItemFlagProInterface> m_dialog;
};
