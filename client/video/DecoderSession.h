#pragma once
// What the decoder object reads of the window's measurement session and its command
// channel. The session implements it; tests record.
#include "CommandChannelSource.h"

#include <QString>

class EventDialogView;
class OpenglWidgetEx;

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
    // Connects the tile's alarms (a person found, the sound alarm switched, the I/O alarm)
    // to the session's handlers, queued to the session's thread; connecting the same tile
    // again adds nothing. A session that takes no alarms leaves them unconnected.
    virtual void ConnectTileAlarms(OpenglWidgetEx *tile) { (void)tile; }
    // Connects the session's intelligent-analysis answers to the open dialog's EventIni()
    // and EventIniPlus(), queued to the dialog's SignalSource().
    virtual void ConnectEventDialog(EventDialogView *dialog) { (void)dialog; }
};
