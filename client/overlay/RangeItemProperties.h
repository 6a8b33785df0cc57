#pragma once

#include <cstdint>

class DlgItemFlagProInterface;
class MeasureItemState;
class QGraphicsItemSmallTriangle;
class QGraphicsSceneDraw;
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
