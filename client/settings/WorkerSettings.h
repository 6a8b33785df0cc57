#pragma once

#include <cstdint>
#include <memory>

// The settings that camera and session threads act on, as one immutable snapshot. The
// program-wide settings belong to the GUI thread: only it changes them, and it publishes a new
// snapshot when it loads, resets or saves them and when a session starts. Workers read the
// snapshot and never the globals; a value a worker has to change (the alarm capture hold-off
// put back to its default) is written by the GUI thread on the worker's behalf.
struct WorkerSettings
{
    int32_t captureMode = 0;
    bool AutoCapture = true;
    bool AutoPopUp = false;
    bool AutoRecord = false;
    bool SoundAlarm = false;
    bool SoundAlarmCrossBorderAlarm = false;
    bool SoundAlarmMotionDetection_Poly = false;
    bool SoundAlarmRegionalInvasion = false;
    bool EnableIOAlarm = false;
    int32_t nIoDelayIndex = 0;
    // "debug.ini"
    bool EnablePopup = true;
    bool EnableImageCapture = false;
    int32_t AlarmCaptureTime = 30;

    // The globals as they are now; GUI thread only.
    static WorkerSettings fromGlobals();
    // Publishes the globals as the workers' snapshot; GUI thread only.
    static void publish();
    // The snapshot for the calling thread: on the GUI thread (or without an application) the
    // globals are published first, so it sees its own changes; other threads get the last
    // published one.
    static std::shared_ptr<const WorkerSettings> current();
    // Puts `value` into "/Alarm/AlarmCaptureTime" on the GUI thread (at once when called there,
    // queued otherwise), unless the setting no longer holds `seen` by then.
    static void replaceAlarmCaptureTime(int32_t seen, int32_t value);
};
