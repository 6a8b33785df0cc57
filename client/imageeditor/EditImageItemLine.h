#pragma once

#include "EditImageItemHandle.h"
#include "EditImageShapeRecord.h"
#include "ShapeItem.h"

#include <QColor>
#include <QPen>
#include <QPointF>

#include <memory>

class EditImageGraphicsScene;

// A line of the image analysis editor between two draggable ends, labelled "Li<n>" with its
// maximum, minimum, average or difference along the raw pixels under it.
class EditImageItemLine : public ShapeItem, public EditImageShapeRecord<LineInfo, MT_LINE, &LineInfo::line>
{
public:
    explicit EditImageItemLine(EditImageGraphicsScene *scene);
    ~EditImageItemLine() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 2; }

    void SetStartPos(const QPointF &scenePos);
    void SetEnds(const QPointF &scene1, const QPointF &scene2);
    void SetRelEnds(const QPointF &end1, const QPointF &end2);
    void GetRelEnds(QPointF &end1, QPointF &end2) const;
    void UpdateRelEnds();
    bool UpdateMt();
    void GetLineInfo(LineInfo &info) const;
    void SetLineInfo(const LineInfo &info);
    void EditProperties();

    EditImageItemHandle *end1() { return &m_end1; }
    EditImageItemHandle *end2() { return &m_end2; }
    QPointF labelPos() const { return m_label.pos(); }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QRectF spanRect() const;

    EditImageItemHandle m_end1;
    EditImageItemHandle m_end2;
    QPen m_shapePen;
    uint8_t m_showHandles = 0;
    EditImageGraphicsScene *m_scene;
    // True while the line places itself: its own moves must not re-derive the relative ends.
    bool m_placing = false;
};
