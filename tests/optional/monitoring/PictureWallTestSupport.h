#pragma once
// Helpers of the picture-wall tests: waiting on a condition while the GUI thread's events run,
// the wall's program-wide state put back to its start, and the recording fake of the overlay
// tests as the alarm sound the wall is handed.
#include "AlarmSound.h"
#include "OverlayFakes.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <functional>

// True when `done` became true within `ms`; the events of the GUI thread run meanwhile.
inline TestWait::Outcome waitFor(const std::function<bool()> &done, int ms = 60000)
{
    return TestWait::withEventLoop(done, ms);
}

// The fake sound, handed to a wall or a cell as the page hands the real one; resets the
// wall's selection, maximising and sound switch.
class WallState
{
public:
    WallState()
    {
        activeCellIndex = 0;
        wallMaximised = false;
        alarmSoundEnabled = true;
    }
    void handTo(WidgetIntelligentMonitoring_PicturePreview &wall) { wall.setAlarmSound(&sound); }
    void handTo(WidgetIntelligentMonitoring_PictureItem &cell) { cell.setAlarmSound(&sound); }
    FakeAlarmSound sound;
};
