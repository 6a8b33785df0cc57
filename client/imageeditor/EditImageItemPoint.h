#pragma once

#include "EditImageShapeRecord.h"
#include "ShapeItem.h"

#include <QColor>
#include <QPen>
#include <QPointF>

#include <memory>

class EditImageGraphicsScene;

// A spot of the image analysis editor: a cross over one raw pixel, labelled "Sp<n>" with its
// temperature, carrying the record that is saved with the picture.
class EditImageItemPoint : public ShapeItem, public EditImageShapeRecord<PointInfo, MT_POINT, &PointInfo::spot>
{
public:
    explicit EditImageItemPoint(EditImageGraphicsScene *scene);
    ~EditImageItemPoint() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 1; }

    void SetRelPos(double x, double y);
    QPointF GetRelPos() const { return QPointF(m_relX, m_relY); }
    bool UpdateMt();
    void GetPointInfo(PointInfo &info) const;
    void SetPointInfo(const PointInfo &info);
    void EditProperties();


protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    EditImageGraphicsScene *m_scene;
    QPen m_pen;
    int m_width = 19;
    int m_height = 19;
    double m_relX = 0.0;
    double m_relY = 0.0;
};
