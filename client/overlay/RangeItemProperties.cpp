/*
 * Carries the work that line and box items share: the properties dialog, the alarm rule, the two
 * extreme-point markers, the context menu and the display of a result. The functions keep no state
 * of their own and act on the state, options and markers the item passes in. makeRangeMarkers has
 * to run before the functions that take markers, as they use the pointers unchecked.
 */
#include "RangeItemProperties.h"

#include "DlgItemFlagProInterface.h"
#include "MeasureItemState.h"
#include "ProgramSettings.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemStaticText.h"
#include "QGraphicsSceneDraw.h"
#include "RangeItemOptions.h"
#include "ShapeSelection.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QtMath>

#include <memory>

void editRangeItemProperties(MeasureItemState &state, RangeItemOptions &options, const RangeItemDialogValues &values,
                             QGraphicsItemSmallTriangle *maxMarker, QGraphicsItemSmallTriangle *minMarker,
                             const RangeItemDialogRoutes &routes)
{
    // Holds `values` by reference, so it has to run while the caller's object still exists; the
    // answer below therefore uses nothing from it.
    const auto prepare = [&](DlgItemFlagProInterface &dlg) {
        dlg.SetTitle(state.label()->name());
        dlg.SetAlarm(values.alarm);
        dlg.SetLocalParameters(values.emissX1000, values.backgroundTemper, int(values.distanceX10));
        dlg.SetTempDisplayIndex(options.displayIndex());
        dlg.SetColor(state.shownColor());
        dlg.SetTempIndication(options.highIndication(), options.lowIndication());
        dlg.SetTempUnit(state.tempUnit);
    };
    // The answer comes later: it takes only what lives as long as the item (state, options
    // and markers are the item's own) and the routes by value.
    state.openPropertiesDialog(prepare, [&state, &options, maxMarker, minMarker,
                                         routes](DlgItemFlagProInterface &dlg) {
        state.setColor(dlg.GetColor());
        options.setDisplayIndex(dlg.GetTempDisplayIndex());
        options.setHighIndication(dlg.IsHighTempIndication());
        options.setLowIndication(dlg.IsLowTempIndication());
        // Switching a marker off hides it at once. One switched on is not shown here, because its
        // place comes from the caller of showRangeMarkers.
        if (!options.highIndication())
            maxMarker->hide();
        if (!options.lowIndication())
            minMarker->hide();
        // Outside a scene the item still takes its colour and switches, but there is nothing to
        // signal through and the local alarm fields stay as they were.
        if (!state.inScene())
            return;
        QGraphicsSceneDraw *s = state.scene();
        s->update();
        const int number = state.number();
        const float upper = (dlg.*routes.upperBound)();
        const float lower = (dlg.*routes.lowerBound)();
        emit(s->*routes.alarmSignal)(number, dlg.GetAlarmMode(), upper, lower);
        float emissivity = 0, bk = 0, distance = 0;
        dlg.GetLocalParameters(emissivity, bk, distance);
        // The dialog gives plain numbers, the signal carries scaled integers: 0.95 goes out as 950
        // and a distance of 6.0 as 60. Rounding matters because a float product can land just
        // below the whole number.
        emit(s->*routes.localParamsSignal)(number, qRound(emissivity * 1000.0f), bk, qRound(distance * 10.0f));
        // The item's own alarm setting takes the dialog's general bounds for both kinds.
        state.localAlarmMode = dlg.GetAlarmMode();
        state.localUpper = dlg.GetAlarmUpperBoundEx();
        state.localLower = dlg.GetAlarmLowerBoundEx();
    });
}

// Expects results and bounds in the same unit. Modes 1 and 2 compare strictly, so a value equal to
// its bound raises no alarm.
bool rangeResultAlarms(int mode, float maxC, float minC, float avgC, float upper, float lower)
{
    switch (mode) {
    case 1: return maxC > upper;
    case 2: return lower > minC;
    // With bounds 20 and 50 a result spanning 10 to 25 alarms here, since overlapping the band is
    // enough. Mode 4 needs the whole span outside it, as 10 to 15 is.
    case 3: return maxC >= lower && minC <= upper;
    case 4: return maxC < lower || minC > upper;
    // In modes 5 and 6 the bounds are differences, not temperatures: maximum 80, average 60 and
    // upper 15 give 20 > 15, an alarm.
    case 5: return maxC - avgC > upper;
    case 6: return avgC - minC > lower;
    default: return false;
    }
}

void showRangeMarkers(const RangeItemOptions &options, QGraphicsItemSmallTriangle *maxMarker, const QPointF &maxAt,
                      QGraphicsItemSmallTriangle *minMarker, const QPointF &minAt)
{
    // The item's own switch and the program-wide one must both be on; otherwise the marker is
    // hidden and its position is ignored.
    if (options.highIndication() && HighTempIndication) {
        maxMarker->setPos(maxAt);
        maxMarker->show();
    } else {
        maxMarker->hide();
    }
    if (options.lowIndication() && LowTempIndication) {
        minMarker->setPos(minAt);
        minMarker->show();
    } else {
        minMarker->hide();
    }
}

void execRangeItemMenu(QGraphicsItem &item, QMenu *menu, const MeasureItemState &state,
                       const RangeItemOptions &options, QGraphicsSceneContextMenuEvent *event)
{
    // Without a menu even the selection stays as it is.
    if (!menu)
        return;
    selectAlone(item);
    if (QGraphicsSceneDraw *s = state.scene()) {
        // Only the maximum action is tested, so the three actions have to exist together. Their
        // check marks are set before exec, which blocks until the menu closes.
        if (s->drawMaxAction()) {
            s->drawMaxAction()->setChecked(options.chartMax());
            s->drawMinAction()->setChecked(options.chartMin());
            s->drawAvgAction()->setChecked(options.chartAvg());
        }
    }
    menu->exec(event->screenPos());
}

void makeRangeMarkers(QGraphicsItem &item, QGraphicsItemSmallTriangle *&maxMarker,
                      QGraphicsItemSmallTriangle *&minMarker)
{
    maxMarker = new QGraphicsItemSmallTriangle;
    minMarker = new QGraphicsItemSmallTriangle;
    maxMarker->setMaxMarker();
    minMarker->setMinMarker();
    maxMarker->hide();
    minMarker->hide();
    // The item becomes the owner and deletes the markers with itself; they also move with it,
    // their positions being in its coordinates.
    maxMarker->setParentItem(&item);
    minMarker->setParentItem(&item);
}

void applyRangeResult(MeasureItemState &state, const RangeItemOptions &options, bool hasResult, float maxC,
                      float minC, float avgC, bool alarm, const std::function<void()> &placeMarkers)
{
    state.hasResult = hasResult;
    if (!hasResult) {
        state.resultCleared();
        return;
    }
    // RangeMeasureItem::setResult stores the new result before calling this function, so the
    // callback can already read it.
    placeMarkers();
    QString text;
    // When rangeValueText returns false, the label's text is not touched.
    if (rangeValueText(options.displayIndex(), maxC, minC, avgC, text))
        state.label()->setValueText(text);
    state.resultAlarm(alarm);
}
