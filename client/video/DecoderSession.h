#pragma once
// What the decoder object reads of the window's measurement session and its command
// channel. The session implements it; tests record.
#include "CommandChannelSource.h"

#include <QString>

class QObject;

class DecoderSession : public CommandChannelSource
{
public:
    virtual void GetImageSize(int *width, int *height) const = 0;
    virtual int GetVideoFrameRate() const = 0;    // the command channel's video frame rate
    virtual int GetRawDataFrameRate() const = 0;  // and its raw-data frame rate
    virtual QString GetCameraIp() const = 0;
    // Asks the camera for its intelligent-analysis settings (the answer reaches the event
    // dialog through the session).
    virtual void RequestIntelligentAnalysis() = 0;
    virtual bool IsCommandChannelRunning() const = 0;
    // The session's object, which takes the tile's alarms in its slots CaptureHumanImage(),
    // slot_SoundAlarmOpen(bool) and slot_humanIOAlarm(bool), and whose signals
    // signal_queue_EventIni() and signal_queue_EventIniPlus() refresh an open event dialog.
    // Null: the session takes no signals.
    virtual QObject *SessionObject() { return nullptr; }
};
