#pragma once

#include "EditImageItemHandle.h"
#include "MtItems.h"
#include "QGraphicsItemStaticText.h"
#include "ShapeItem.h"

#include <QColor>
#include <QPen>
#include <QPointF>

#include <memory>

class DlgItemFlagProInterface;
class EditImageGraphicsScene;

// A line of the image analysis editor between two draggable ends, labelled "Li<n>" with its
// maximum, minimum, average or difference along the raw pixels under it.
class EditImageItemLine : public ShapeItem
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
    void SetLocalParams(int emissX1000, float bkTemper, int distX10);
    void SetEmissivity(uint16_t emissX1000) { m_record.line.EmissX1000 = emissX1000; }
    void SetBackgroundTemper(float bkTemper) { m_record.line.BKTemper = bkTemper; }
    void SetDistant(int distX10) { m_record.line.ObjDistX10 = uint32_t(distX10); }
    bool UpdateMt();
    void GetLineInfo(LineInfo &info) const;
    void SetLineInfo(const LineInfo &info);
    void EditProperties();

    int number() const { return m_number; }
    int displayedValue() const { return m_level; }
    QString labelName() const { return m_label.name(); }
    QString valueText() const { return m_label.valueText(); }
    QColor colour() const { return m_colour; }
    const LineInfo &record() const { return m_record; }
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
    int m_number = -1;
    EditImageGraphicsScene *m_scene;
    LineInfo m_record;
    int m_level = 0;
    QGraphicsItemStaticText m_label;
    QColor m_colour;
    // True while the line places itself: its own moves must not re-derive the relative ends.
    bool m_placing = false;
    std::unique_ptr<DlgItemFlagProInterface> m_dialog;
};
