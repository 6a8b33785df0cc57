#pragma once

#include "MtItems.h"
#include "MeasureItem.h"

#include <QGraphicsItem>
#include <QPen>

class QMenu;
class QGraphicsSceneDraw;

// The spot measurement item: a cross standing for one spot object of the camera.
class QGraphicsItemFlagPoint : public MeasureItem
{
public:
    // `number` -1 takes the next free one.
    QGraphicsItemFlagPoint(QGraphicsSceneDraw *scene, QMenu *menu, int number = -1);
    ~QGraphicsItemFlagPoint() override;

    QColor chosenColor() const { return m_state.chosenColor(); }
    bool chartFlag() const { return m_chartFlag; }
    void setChartFlag(bool on) { m_chartFlag = on; }
    void updateName() { m_state.updateName(); }
    const MT_POINT &record() const { return m_record; }
    const MT_POINT &result() const { return m_result; }

    void measureInfo(PointInfo &info);
    void resultInfo(PointInfo &info) const;
    void setResult(bool hasResult, const MT_POINT &result);
    void setItemPos(const QPointF &p);
    void setItemPosFromTop(const QPointF &p);
    void updateRecordPos();
    QPoint scenePoint() const;
    void editProperties() override;
    bool isLocalAlarm(const MT_POINT &result, int mode, float threshold) const;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 0; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // The label beside the cross, moved left as far as it would reach past the overlay's right
    // edge, so that a spot near the edge keeps a readable label.
    void placeLabel();
    void init();

    MT_POINT m_record{};
    MT_POINT m_result{};
    bool m_chartFlag = false;
    int m_crossWidth = 19;
    int m_crossHeight = 19;
    QPen m_pen;
};

// Rounds a scene coordinate as the records keep it (halves upwards) into 16 bits.
uint16_t recordCoordinate(qreal v);
