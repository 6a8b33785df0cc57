/*
 * Replaces the window controller behind each video frame with a scripted double, so the live-view
 * widgets can be tested by what they ask for. Widgets reach it through the services that
 * fakeControllers() returns, and their requests end up in public fields or, as text in call order,
 * in one list. Answers flow the other way: a test sets the state fields or emits the signals, and
 * the widgets read or receive them. fakeOf() leads from a widget's controller back to those
 * fields.
 */
#pragma once

#include "LiveViewTestServices.h"
#include "VideoWindowController.h"
#include "OpenglWidgetEx.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

// A window session controller that records what the widgets ask of it.
class FakeVideoWindowController : public QObject, public VideoWindowController
{
    Q_OBJECT
public:
    explicit FakeVideoWindowController(QObject *parent = nullptr) : QObject(parent) {}

    QObject *object() override { return this; }
    void connectWindow(WidgetOnlinePreview_singleVideo *window) override
    {
        using W = WidgetOnlinePreview_singleVideo;
        using F = FakeVideoWindowController;
        // Queued, so the window's slot runs only once its event loop turns; a test that emits this
        // signal must process events before checking the window.
        connect(this, &F::signalAgcModeAndHistMaxMinTemper, window, &W::slotAgcModeAndHistMaxMinTemper,
                Qt::QueuedConnection);
        // Not queued: when both objects live in the same thread, the window has handled this by
        // the time the emit returns.
        connect(this, &F::signal_ClearVideoInfo, window, &W::slot_ClearVideoInfo);
        connect(this, &F::signal_UpdateStallValue, window, &W::slot_UpdateStallValue, Qt::QueuedConnection);
        // The reverse direction is queued too, so agcRequests grows only after events have been
        // processed, not right after the window emits.
        connect(window, &W::signalSetAgcModeAndHistMaxMinTemper, this, &F::slotSetAgcModeAndHistMaxMinTemper,
                Qt::QueuedConnection);
        connect(window, &W::signalEnableScheduledRecording, this, &F::slotEnableScheduledRecording);
        connect(this, &F::signalImgMaxMinTemper, window, &W::slotImgMaxMinTemper, Qt::QueuedConnection);
        connect(this, &F::signal_updateRulerIndex, window, &W::slotUpdateRulerIndex, Qt::QueuedConnection);
    }
    void connectHistory(WidgetOnlinePreview_multiVideo *grid) override
    {
        // Signal to signal: the grid emits its own signalAdd2History with the same path, so
        // listeners need to know only the grid.
        connect(this, &FakeVideoWindowController::signalAdd2History, grid,
                &WidgetOnlinePreview_multiVideo::signalAdd2History);
    }
    OverlayContainer *overlayContainer() override { return nullptr; }
    void setVideoWindow(WidgetOnlinePreview_videoPlayerContainer *f) override { frame = f; calls << "setVideoWindow"; }
    void attachVideoTile() override { calls << "attachVideoTile"; }
    QSize frameSize() const override { return frame_size; }
    // The real controller's decoder resizes the tile to the view; so does this one.
    void setViewSize(int w, int h) override
    {
        // Recorded even when no frame is set yet; in that case only the resize is skipped.
        // frame_size stays untouched, since that one is the test's to set.
        viewSize = QSize(w, h);
        if (frame && frame->openGLWidget())
            frame->openGLWidget()->resize(w, h);
    }
    bool isStreamStarted() const override { return started; }
    void setRtpLocalPort(int port) override { rtpPort = port; }
    // This is the fake's own address under another type, usable as a non-null identity to store or
    // compare. No decoder object stands behind it, so it must not be dereferenced.
    RtpDecodeh264 *decoder() override { return reinterpret_cast<RtpDecodeh264 *>(this); }
    void setPairedDecoder(RtpDecodeh264 *d) override { paired = d; }
    void setTileMapPos(float a1, float b1, float a2, float b2, bool e) override
    {
        // Booleans are written as digits: (0.5, 0, 1, 1, true) is recorded as "setTileMapPos 0.5 0
        // 1 1 1". Expected strings in tests must match this exactly.
        calls << QStringLiteral("setTileMapPos %1 %2 %3 %4 %5").arg(a1).arg(b1).arg(a2).arg(b2).arg(e);
    }
    void setTileFrameBuffering(bool on) override { frameBuffering = on; }
    PyranoThread *pyranoThread() override { return reinterpret_cast<PyranoThread *>(this); }
    void setFaceCameraOption(PyranoThread *s) override { faceSession = s; }
    bool isDeviceConnected() const override { return connected; }
    bool isMtObjectsChanged() const override { return mtChanged; }
    bool IsRecording() const override { return recording; }
    bool isScheduledRecording() const override { return scheduled; }
    void AutoSaveDataFlow(bool on) override { calls << QStringLiteral("AutoSaveDataFlow %1").arg(on); }
    void updateChannelOsd() override { calls << "updateChannelOsd"; }
    void playImageAlarmSound() override { calls << "playImageAlarmSound"; }
    void tick() override { calls << "tick"; }
    void checkScheduledRecording() override { calls << "checkScheduledRecording"; }
    // The recorded text drops the slot_ prefix, so tests look for "GetRawFrame " followed by the
    // folder.
    void slot_GetRawFrame(const QString &folder) override { calls << "GetRawFrame " + folder; }
    void slot_AutoFocus() override { calls << "AutoFocus"; }

    WidgetOnlinePreview_videoPlayerContainer *frame = nullptr;
    QStringList calls;
    // Default-constructed, hence an invalid size (-1 x -1) until a test assigns one.
    QSize frame_size;
    QSize viewSize;
    bool started = false;
    // -1 means that no port has been handed over yet.
    int rtpPort = -1;
    RtpDecodeh264 *paired = nullptr;
    PyranoThread *faceSession = nullptr;
    bool frameBuffering = false;
    bool connected = false;
    bool mtChanged = false;
    bool recording = false;
    bool scheduled = false;
    QList<QVariantList> agcRequests;

signals:
    void signalAdd2History(QString path);
    void signalAgcModeAndHistMaxMinTemper(int mode, float max, float min);
    void signal_ClearVideoInfo();
    // Low comes first here, while the two temperature signals put max before min; all are floats,
    // so swapped arguments would compile unnoticed.
    void signal_UpdateStallValue(float low, float high);
    void signalImgMaxMinTemper(float max, float min);
    void signal_updateRulerIndex(int index);

public slots:
    void slotSetAgcModeAndHistMaxMinTemper(int mode, float high, float low) { agcRequests << QVariantList{mode, high, low}; }
    void slotEnableScheduledRecording(bool on) { calls << QStringLiteral("EnableScheduledRecording %1").arg(on); }
};

// The live view's services of the program, but every video frame built with them gets a
// FakeVideoWindowController; a test hands them to the widget it builds.
inline LiveViewServices fakeControllers()
{
    LiveViewServices services = LiveviewTest::programServices();
    // Only this factory is replaced in the local services object; the other entries stay as
    // programServices() filled them.
    services.makeWindowController = [](WidgetOnlinePreview_videoPlayerContainer *f) -> VideoWindowController * {
        // The frame becomes the QObject parent and deletes the fake with itself, so pointers from
        // fakeOf() must not outlive the frame.
        return new FakeVideoWindowController(f);
    };
    return services;
}

// Gives null when the controller is null or of another class, for instance when the widget was
// built without fakeControllers().
inline FakeVideoWindowController *fakeOf(VideoWindowController *c)
{
    return dynamic_cast<FakeVideoWindowController *>(c);
}
