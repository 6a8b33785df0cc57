#pragma once
// Helpers of the picture-wall tests: waiting on a condition while the GUI thread's events run,
// the wall's program-wide state put back to its start, and the program's alarm sound replaced
// by the recording fake of the overlay tests.
#include "AlarmSound.h"
#include "OverlayFakes.h"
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

// Installs the fake as the program's sound and resets the wall's selection, maximising and
// sound switch; undone at the end.
class WallState
{
public:
    WallState()
    {
        m_previous = alarmSoundEffect;
        alarmSoundEffect = &sound;
        activeCellIndex = 0;
        wallMaximised = false;
        alarmSoundEnabled = true;
    }
    ~WallState() { alarmSoundEffect = m_previous; }
    FakeAlarmSound sound;

private:
    AlarmSound *m_previous = nullptr;
};
