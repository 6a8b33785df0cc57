/*
 * Implements the controller interface with no effects: queries answer false, null or an empty
 * size, and commands do nothing. Callers can therefore use it like a playing controller, provided
 * they check the returned pointers for null. It keeps no state, so calls may come in any order.
 */
#pragma once

#include "VideoWindowController.h"

// A controller that never plays: the frame's controller until the real session controller is
// registered with VideoWindowController::factory().
class IdleVideoWindowController : public QObject, public VideoWindowController
{
    Q_OBJECT
public:
    explicit IdleVideoWindowController(QObject *parent = nullptr);

    // QObject is a separate base from the interface, so code holding only the interface gets the
    // object for signal connections here.
    QObject *object() override { return this; }
    OverlayContainer *overlayContainer() override { return nullptr; }
    void setVideoWindow(WidgetOnlinePreview_videoPlayerContainer *) override {}
    void attachVideoTile() override {}
    // A default QSize is -1 by -1, which is invalid rather than 0 by 0; isEmpty() is true for it.
    QSize frameSize() const override { return {}; }
    void setViewSize(int, int) override {}
    bool isStreamStarted() const override { return false; }
    void setRtpLocalPort(int) override {}
    RtpDecodeh264 *decoder() override { return nullptr; }
    void setPairedDecoder(RtpDecodeh264 *) override {}
    void setTileMapPos(float, float, float, float, bool) override {}
    void setTileFrameBuffering(bool) override {}
    PyranoThread *pyranoThread() override { return nullptr; }
    void setFaceCameraOption(PyranoThread *) override {}
    bool isDeviceConnected() const override { return false; }
    bool isMtObjectsChanged() const override { return false; }
    bool IsRecording() const override { return false; }
    bool isScheduledRecording() const override { return false; }
    void AutoSaveDataFlow(bool) override {}
    void updateChannelOsd() override {}
    void playImageAlarmSound() override {}
    void tick() override {}
    void checkScheduledRecording() override {}
    void slot_GetRawFrame(const QString &) override {}
    void slot_AutoFocus() override {}

signals:
    // Nothing in this class emits these signals; they exist so that connections to them can be
    // made.
    void signalAdd2History(QString path);
    void signalAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void signal_ClearVideoInfo();
    void signal_UpdateStallValue(float low, float high);
    void signalImgMaxMinTemper(float max, float min);
    void signal_updateRulerIndex(int index);

public slots:
    // Accept the connection and ignore the values.
    void slotSetAgcModeAndHistMaxMinTemper(int, float, float) {}
    void slotEnableScheduledRecording(bool) {}
};
