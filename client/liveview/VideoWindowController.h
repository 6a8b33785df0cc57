#pragma once

#include <QObject>
#include <QSize>
#include <QString>

#include <functional>

class OverlayContainer;
class PyranoThread;
class RtpDecodeh264;
class WidgetOnlinePreview_multiVideo;
class WidgetOnlinePreview_singleVideo;
class WidgetOnlinePreview_videoPlayerContainer;

// What the video window widgets and the grid use of a window's session controller. The frame
// widget makes its controller through the live view's services (`LiveViewServices`), so tests
// run with a recording one. Each controller wires its own signals and slots to its window and
// the grid (`connectWindow`, `connectHistory`), so every connection is checked when compiling.
class VideoWindowController
{
public:
    virtual ~VideoWindowController() = default;

    virtual QObject *object() = 0;
    // The controller's reports (palette range, stall values, picture extremes, ruler, cleared
    // info, lost measurements) reach the window's slots, and the window's palette-range and
    // scheduled-recording requests reach the controller.
    virtual void connectWindow(WidgetOnlinePreview_singleVideo *window) = 0;
    // The controller's history entries (signalAdd2History) are handed on by the grid.
    virtual void connectHistory(WidgetOnlinePreview_multiVideo *grid) = 0;
    // The controller as the overlay's container (may be null).
    virtual OverlayContainer *overlayContainer() = 0;

    virtual void setVideoWindow(WidgetOnlinePreview_videoPlayerContainer *frame) = 0;
    virtual void attachVideoTile() = 0;
    // The decoded frame size; zero before the first frame.
    virtual QSize frameSize() const = 0;
    virtual void setViewSize(int width, int height) = 0;
    // Whether the window's RTSP client is started.
    virtual bool isStreamStarted() const = 0;

    virtual void setRtpLocalPort(int port) = 0;
    virtual RtpDecodeh264 *decoder() = 0;
    virtual void setPairedDecoder(RtpDecodeh264 *decoder) = 0;
    virtual void setTileMapPos(float a1, float b1, float a2, float b2, bool enable) = 0;
    virtual void setTileFrameBuffering(bool on) = 0;
    virtual PyranoThread *pyranoThread() = 0;
    virtual void setFaceCameraOption(PyranoThread *session) = 0;

    virtual bool isDeviceConnected() const = 0;
    virtual bool isMtObjectsChanged() const = 0;
    virtual bool IsRecording() const = 0;
    virtual bool isScheduledRecording() const = 0;
    virtual void AutoSaveDataFlow(bool on) = 0;
    virtual void updateChannelOsd() = 0;
    virtual void playImageAlarmSound() = 0;
    virtual void tick() = 0;
    virtual void checkScheduledRecording() = 0;
    virtual void slot_GetRawFrame(const QString &folder) = 0;
    virtual void slot_AutoFocus() = 0;

    // Makes the controller of a new frame; the controller's QObject becomes a child of the frame.
    using Factory = std::function<VideoWindowController *(WidgetOnlinePreview_videoPlayerContainer *frame)>;
};
