#pragma once

#include <cstdint>
#include <functional>

class DlgItemFlagProInterface;
class MeasureItemState;
class QGraphicsItem;
class QGraphicsItemSmallTriangle;
class QGraphicsSceneContextMenuEvent;
class QGraphicsSceneDraw;
class QMenu;
class QPointF;
class RangeItemOptions;
struct MtAlarmInfo;

// The properties dialog of a line or a box: what differs between the two is which alarm
// bounds the dialog reports and which scene signals carry the result.
struct RangeItemDialogRoutes
{
    float (DlgItemFlagProInterface::*upperBound)() const;
    float (DlgItemFlagProInterface::*lowerBound)() const;
    void (QGraphicsSceneDraw::*alarmSignal)(int, int, float, float);
    void (QGraphicsSceneDraw::*localParamsSignal)(int, int, float, int);
};

// The item's values as the dialog opens with them.
struct RangeItemDialogValues
{
    const MtAlarmInfo &alarm;
    uint16_t emissX1000;
    float backgroundTemper;
    uint32_t distanceX10;
};

// Opens the dialog for one line or box without waiting; once accepted the item takes its
// colour, label value and marker switches, and the alarm and local parameters go out through
// the scene.
void editRangeItemProperties(MeasureItemState &state, RangeItemOptions &options, const RangeItemDialogValues &values,
                             QGraphicsItemSmallTriangle *maxMarker, QGraphicsItemSmallTriangle *minMarker,
                             const RangeItemDialogRoutes &routes);

// Whether a line's or a box's result alarms by the camera's own rule `mode` (1 above, 2
// below, 3 inside, 4 outside the bounds, 5 and 6 the spread above and below the average).
bool rangeResultAlarms(int mode, float maxC, float minC, float avgC, float upper, float lower);

// Shows the hottest and coldest point markers at their places where the item and the
// settings ask for them; hides the others.
void showRangeMarkers(const RangeItemOptions &options, QGraphicsItemSmallTriangle *maxMarker, const QPointF &maxAt,
                      QGraphicsItemSmallTriangle *minMarker, const QPointF &minAt);

// The item's right-click menu: the item alone selected, the chart switches checked as the
// item has them.
void execRangeItemMenu(QGraphicsItem &item, QMenu *menu, const MeasureItemState &state,
                       const RangeItemOptions &options, QGraphicsSceneContextMenuEvent *event);

// The hottest and coldest point markers of a new line or box: hidden children of `item`,
// above its handles.
void makeRangeMarkers(QGraphicsItem &item, QGraphicsItemSmallTriangle *&maxMarker,
                      QGraphicsItemSmallTriangle *&minMarker);

// What a new line or box asks the camera for.
template <class Record>
void initRangeRecord(Record &record)
{
    record.CtrlFlag = 1;
    record.EmissX1000 = 998;
    record.ObjDistX10 = 60;
}

// A line's or box's result from the camera: none clears the label's value, one places the
// markers, shows the chosen value and the alarm colour.
void applyRangeResult(MeasureItemState &state, const RangeItemOptions &options, bool hasResult, float maxC,
                      float minC, float avgC, bool alarm, const std::function<void()> &placeMarkers);
