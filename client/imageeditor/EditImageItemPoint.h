#pragma once

#include "MtItems.h"
#include "QGraphicsItemStaticText.h"
#include "ShapeItem.h"

#include <QColor>
#include <QPen>
#include <QPointF>

#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;

// A spot of the image analysis editor: a cross over one raw pixel, labelled "Sp<n>" with its
// temperature, carrying the record that is saved with the picture.
class EditImageItemPoint : public ShapeItem
{
public:
    explicit EditImageItemPoint(EditImageGraphicsScene *scene);
    ~EditImageItemPoint() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 1; }

    void SetLocalParams(int emissX1000, float bkTemper, int distX10);
    void SetEmissivity(uint16_t emissX1000) { m_record.spot.EmissX1000 = emissX1000; }
    void SetBackgroundTemper(float bkTemper) { m_record.spot.BKTemper = bkTemper; }
    void SetDistant(int distX10) { m_record.spot.ObjDistX10 = uint32_t(distX10); }
    void SetRelPos(double x, double y);
    QPointF GetRelPos() const { return QPointF(m_relX, m_relY); }
    bool UpdateMt();
    void GetPointInfo(PointInfo &info) const;
    void SetPointInfo(const PointInfo &info);
    void EditProperties();

    int number() const { return m_number; }
    QString labelName() const { return m_label.name(); }
    QString valueText() const { return m_label.valueText(); }
    QColor colour() const { return m_colour; }
    const PointInfo &record() const { return m_record; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    EditImageGraphicsScene *m_scene;
    int m_number = -1;
    QPen m_pen;
    int m_width = 19;
    int m_height = 19;
    double m_relX = 0.0;
    double m_relY = 0.0;
    PointInfo m_record;
    QGraphicsItemStaticText m_label;
    QColor m_colour;
    // The open properties dialog; it goes with the spot.
    std::unique_ptr<DlgItemFlagProInterface> m_dialog;
};
