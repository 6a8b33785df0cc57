#pragma once

#include "MtItems.h"
#include "MeasureItem.h"
#include "RangeItemOptions.h"

#include <QGraphicsItem>
#include <QPen>

class QGraphicsItemFlagHandle;
class QGraphicsItemSmallTriangle;
class QGraphicsSceneDraw;
class QMenu;

// The line measurement item: a segment between two end handles, standing for one line
// object of the camera, with its hottest and coldest points marked.
class QGraphicsItemFlagLine : public MeasureItem, public RangeItemOptions
{
public:
    QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu);
    QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu, int number);
    ~QGraphicsItemFlagLine() override;

    const MT_LINE &record() const { return m_record; }
    const MT_LINE &result() const { return m_result; }

    void measureInfo(LineInfo &info);
    void resultInfo(LineInfo &info) const;
    void setResult(bool hasResult, const MT_LINE &result);
    void updateRecordPos();
    void editProperties() override;

    void startAt(const QPointF &p);
    void setLine(const QPointF &p1, const QPointF &p2);
    void scaleHandles(float sx, float sy);
    QRectF lineRect() const;
    void handleMoved(int role);
    void placeMarkers(const QRectF &r);
    bool isLocalAlarm(const MT_LINE &result, int mode, float upper, float lower) const;

    QGraphicsItemFlagHandle *handle(int i) const { return i == 0 ? m_first : m_second; }
    QGraphicsItemSmallTriangle *maxMarker() const { return m_maxMarker; }
    QGraphicsItemSmallTriangle *minMarker() const { return m_minMarker; }
    // The handles' scene positions.
    QPointF startScenePos() const;
    QPointF endScenePos() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 1; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void init();
    void hideMarkers();

    QGraphicsItemFlagHandle *m_first;
    QGraphicsItemFlagHandle *m_second;
    bool m_handlesVisible = false;
    QGraphicsItemSmallTriangle *m_maxMarker;
    QGraphicsItemSmallTriangle *m_minMarker;
    MT_LINE m_record{};
    MT_LINE m_result{};
    QPen m_shapePen;
};

// The label text of a line or box result by display index; false leaves the text alone.
bool rangeValueText(int displayIndex, float maxC, float minC, float avgC, QString &text);
