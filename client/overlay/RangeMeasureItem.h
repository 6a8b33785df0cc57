#pragma once

#include "MeasureItem.h"
#include "QGraphicsItemSmallTriangle.h"
#include "RangeItemOptions.h"
#include "RangeItemProperties.h"

#include "QGraphicsSceneDraw.h"

#include <QGraphicsSceneMouseEvent>
#include <QRectF>

// What the overlay's lines and boxes share beyond MeasureItem: the record sent to the camera
// and the result it sends back (`Record`, stored as `Part` of the scene's `Info`), and the
// hottest and coldest point markers. `markedRect` is where the markers are laid out.
template <class Info, class Record, Record Info::*Part>
class RangeMeasureItem : public MeasureItem, public RangeItemOptions
{
public:
    RangeMeasureItem(QGraphicsSceneDraw *scene, QMenu *menu, int kind, int number)
        : MeasureItem(scene, menu, kind, number)
    {
    }

    const Record &record() const { return m_record; }
    const Record &result() const { return m_result; }
    QGraphicsItemSmallTriangle *maxMarker() const { return m_maxMarker; }
    QGraphicsItemSmallTriangle *minMarker() const { return m_minMarker; }

    // The record at the item's present place.
    virtual void updateRecordPos() = 0;
    virtual void placeMarkers(const QRectF &r) = 0;

    void measureInfo(Info &info)
    {
        updateRecordPos();
        info.index = number();
        info.colour = m_state.shownColor();
        info.level = m_displayIndex;
        info.*Part = m_record;
    }

    void resultInfo(Info &info) const
    {
        info.index = number();
        info.*Part = m_result;
    }

    void setResult(bool hasResult, const Record &result)
    {
        m_result = result;
        applyRangeResult(m_state, *this, hasResult, result.MaxTemper, result.MinTemper, result.AvgTemper,
                         result.AlarmType.AlarmlFlag & 1u, [this] { placeMarkers(markedRect()); });
    }

    bool isLocalAlarm(const Record &r, int mode, float upper, float lower) const
    {
        return rangeResultAlarms(mode, r.MaxTemper, r.MinTemper, r.AvgTemper, upper, lower);
    }

protected:
    virtual QRectF markedRect() const = 0;
    // Tells the camera of the item as it now is.
    virtual void sendToCamera() = 0;
    // The item moved in the scene: its label follows.
    virtual void movedInScene() = 0;

    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override
    {
        execRangeItemMenu(*this, m_menu, m_state, *this, event);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        QGraphicsItem::mouseReleaseEvent(event);
        if (m_state.inScene())
            sendToCamera();
    }

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        if (scene()) {
            if (change == ItemScenePositionHasChanged) {
                movedInScene();
                updateRecordPos();
                hideMarkers();
                if (m_state.inScene())
                    m_state.scene()->setHoverState(1);
            } else if (change == ItemSelectedHasChanged) {
                prepareGeometryChange();
            }
        }
        return QGraphicsItem::itemChange(change, value);
    }

    // Made after the handles, so the markers lie above them.
    void makeMarkers() { makeRangeMarkers(*this, m_maxMarker, m_minMarker); }
    void hideMarkers()
    {
        m_maxMarker->hide();
        m_minMarker->hide();
    }

    QGraphicsItemSmallTriangle *m_maxMarker = nullptr;
    QGraphicsItemSmallTriangle *m_minMarker = nullptr;
    Record m_record{};
    Record m_result{};
};
