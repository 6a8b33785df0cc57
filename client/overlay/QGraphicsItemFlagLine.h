#pragma once

#include "MtItems.h"
#include "MeasureItemState.h"
#include "RangeItemOptions.h"

#include <QGraphicsItem>
#include <QPen>

class QGraphicsItemFlagHandle;
class QGraphicsItemSmallTriangle;
class QGraphicsSceneDraw;
class QMenu;

// The line measurement item: a segment between two end handles, standing for one line
// object of the camera, with its hottest and coldest points marked.
class QGraphicsItemFlagLine : public QGraphicsItem, public RangeItemOptions
{
public:
    QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu);
    QGraphicsItemFlagLine(QGraphicsSceneDraw *scene, QMenu *menu, int number);
    ~QGraphicsItemFlagLine() override;

    int number() const { return m_state.number(); }
    void setNumber(int number) { m_state.setNumber(number); }
    void setColor(const QColor &color) { m_state.setColor(color); }
    QColor color() const { return m_state.shownColor(); }
    void setTempUnit(int unit) { m_state.tempUnit = unit; }
    bool hasResult() const { return m_state.hasResult; }
    void setHasResult(bool on) { m_state.hasResult = on; }
    bool isAlarming() const { return m_state.alarming; }
    QGraphicsItemStaticText *label() const { return m_state.label(); }
    const MT_LINE &record() const { return m_record; }
    const MT_LINE &result() const { return m_result; }

    void measureInfo(LineInfo &info);
    void resultInfo(LineInfo &info) const;
    void setResult(bool hasResult, const MT_LINE &result);
    void updateRecordPos();
    void editProperties();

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
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void init();
    void hideMarkers();

    MeasureItemState m_state;
    QMenu *m_menu;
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
