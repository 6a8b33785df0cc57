#pragma once

#include "MtItems.h"
#include "RangeMeasureItem.h"

#include <QGraphicsItem>
#include <QPen>

class QGraphicsItemFlagHandle;
class QGraphicsSceneDraw;
class QMenu;

// The line measurement item: a segment between two end handles, standing for one line
// object of the camera, with its hottest and coldest points marked.
class QGraphicsItemFlagLine : public RangeMeasureItem<LineInfo, MT_LINE, &LineInfo::line>
{
public:
    // `number` -1 takes the next free one.
    QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu, int number = -1);
    ~QGraphicsItemFlagLine() override;

    void updateRecordPos() override;
    void editProperties() override;

    void startAt(const QPointF &p);
    void setLine(const QPointF &p1, const QPointF &p2);
    void scaleHandles(float sx, float sy);
    QRectF lineRect() const;
    void handleMoved(int role);
    void placeMarkers(const QRectF &r) override;

    QGraphicsItemFlagHandle *handle(int i) const { return i == 0 ? m_first : m_second; }
    // The handles' scene positions.
    QPointF startScenePos() const;
    QPointF endScenePos() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 1; }

protected:
    QRectF markedRect() const override { return lineRect(); }
    void sendToCamera() override;
    void movedInScene() override;

private:
    void init();

    QGraphicsItemFlagHandle *m_first;
    QGraphicsItemFlagHandle *m_second;
    bool m_handlesVisible = false;
    QPen m_shapePen;
};

// The label text of a line or box result by display index; false leaves the text alone.
bool rangeValueText(int displayIndex, float maxC, float minC, float avgC, QString &text);
