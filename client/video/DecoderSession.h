#pragma once
// What the decoder object reads of the window's measurement session and its command
// channel. The session implements it; tests record.
#include <QString>

class DecoderSession
{
public:
    virtual ~DecoderSession() = default;

    virtual void GetImageSize(int *width, int *height) const = 0;
    virtual int GetVideoFrameRate() const = 0;    // the command channel's video frame rate
    virtual int GetRawDataFrameRate() const = 0;  // and its raw-data frame rate
    virtual QString GetCameraIp() const = 0;
    // Asks the camera for its intelligent-analysis settings (the answer reaches the event
    // dialog through the session).
    virtual void RequestIntelligentAnalysis() = 0;
    virtual bool IsCommandChannelRunning() const = 0;
};
