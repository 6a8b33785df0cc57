#pragma once

#include "MtItems.h"
#include "RangeMeasureItem.h"

#include <QGraphicsItem>
#include <QPen>

class QGraphicsItemFlagHandle;
class QGraphicsSceneDraw;
class QMenu;

// The box measurement item: an axis-parallel rectangle with four corner handles, standing
// for one box object of the camera, with its hottest and coldest points marked.
class QGraphicsItemFlagRect : public RangeMeasureItem<RectInfo, MT_RECT, &RectInfo::box>
{
public:
    // `number` -1 takes the next free one.
    QGraphicsItemFlagRect(QGraphicsSceneDraw *scene, QMenu *menu, int number = -1);
    ~QGraphicsItemFlagRect() override;

    void updateRecordPos() override;
    void editProperties() override;

    void startAt(const QPointF &p);
    void setRect(const QRectF &r);
    // The corner rule; next is the position the moved handle is about to take, if moving.
    void handleMoved(int role, const QPointF *next = nullptr);
    void scaleHandles(float sx, float sy);
    QRectF boxRect() const;
    QRectF rect() const { return m_rect; }
    void placeMarkers(const QRectF &r) override;

    QGraphicsItemFlagHandle *handle(int role) const { return m_handles[role]; }

    // Shared with the circle: spans the rectangle from the moved handle and its opposite and
    // puts the four handles back on the corners with their roles clockwise.
    static QRectF cornerRule(QGraphicsItemFlagHandle *const handles[4], int role, const QPointF *next);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return 2; }

protected:
    QRectF markedRect() const override { return boxRect(); }
    void sendToCamera() override;
    void movedInScene() override;

private:
    void init();
    void placeLabel();

    QGraphicsItemFlagHandle *m_handles[4];
    QRectF m_rect;
    bool m_handlesVisible = true;
};
