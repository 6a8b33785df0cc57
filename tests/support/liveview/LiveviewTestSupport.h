#pragma once
// What the window controller tests share: a private network namespace for the whole test
// process (the window's fixed UDP port blocks are then ours alone), a recording video
// window with the real overlay dialog and tile, and a wait that keeps the event loop going.
#include "MtStallLensInfo.h"
#include "OpenglWidgetEx.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsSceneDraw.h"
#include "SessionTestSupport.h"
#include "VideoWindowView.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QElapsedTimer>
#include <QList>
#include <QSize>

#include <sched.h>

#include <cstdlib>

namespace LiveviewTest {

// Called from a static initialiser, before any thread exists: every thread and child
// process of the test then lives in a fresh network namespace with only loopback.
inline bool enterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up") == 0;
}

// The session tests' wait: polls with a generous deadline, keeping queued signals flowing.
using SessionTest::waitFor;

inline void spin(int ms)
{
    waitFor([] { return false; }, ms);
}

// A video window: the real overlay dialog and tile, a player of a fixed size, and a record
// of what the controller asks of the frame.
class RecordingWindow : public VideoWindowView
{
public:
    explicit RecordingWindow(int index, QSize player = QSize(640, 480)) : index(index), player(player)
    {
        dialog.scene()->setCursorInsideTest([] { return false; });
        dialog.resize(player);
        dialog.scene()->setViewSize(player.width(), player.height());
        dialog.scene()->setSceneRect(0, 0, player.width(), player.height());
    }

    int windowIndex() const override { return index; }
    WidgetOnlinePreview_GraphicsView *overlayDialog() const override { return &dialog; }
    OpenglWidgetEx *videoTile() const override { return &tile; }
    QSize playerSize() const override { return player; }
    bool isWindowVisible() const override { return visible; }
    bool isDrawingEnabled() const override { return drawing; }
    bool isOverlayHovered() const override { return hovered; }
    void resetWidthHeightScale(int w, int h) override { fits << QSize(w, h); }
    void setLoadingVisible(bool on) override { loading << on; }

    int index;
    QSize player;
    bool visible = false;
    bool drawing = true;
    bool hovered = false;
    QList<QSize> fits;
    QList<bool> loading;
    mutable WidgetOnlinePreview_GraphicsView dialog;
    mutable OpenglWidgetEx tile;
};

constexpr const char *kPassword = "Pw-5510-secret";

inline PtrDeviceData makeDevice(int streamMode, int commandPort, const QString &model = QString())
{
    PtrDeviceData d(new CDeviceData);
    d->setStreamMode(streamMode);
    d->setCommandPort(commandPort);
    d->modelName = model;
    d->ip = "127.0.0.1";
    return d;
}

inline ConnectParams request(quint16 rtspPort, const PtrDeviceData &device)
{
    ConnectParams p;
    p.name = "cam";
    p.userName = "admin";
    p.password = kPassword;
    p.streamUrl = QString("rtsp://127.0.0.1:%1/mainstream").arg(rtspPort);
    p.device = device;
    return p;
}

inline QGraphicsItemFlagPoint *spot(QGraphicsSceneDraw *scene, int number)
{
    for (QGraphicsItem *i : scene->items())
        if (i->type() == ItemSpot) {
            auto *p = static_cast<QGraphicsItemFlagPoint *>(i);
            if (p->number() == number)
                return p;
        }
    return nullptr;
}

inline int spotCount(QGraphicsSceneDraw *scene)
{
    int n = 0;
    for (QGraphicsItem *i : scene->items())
        n += i->type() == ItemSpot;
    return n;
}

// The camera simulator's measurement stream: `spots` spots, spot 0 at (100, 80) at 36.5 degrees.
inline QStringList camsimArgs(const QString &record, int spots = 1, const QStringList &more = {})
{
    return QStringList{"--record", record, "--udp-realinfo", QString("%1,0,0").arg(spots), "--udp-realinfo-count",
                       "1000000", "--udp-realinfo-rate", "10", "--udp-spot", "100,80,36.5"}
           + more;
}

inline RtspTiming fastRtspTiming()
{
    RtspTiming t;
    t.connectWaitMs = 500;
    t.connectFailSleepMs = 10;
    t.connectFailSleepTurns = 5;
    t.pauseSleepMs = 10;
    t.pauseTurns = 10;
    t.ffmpegSilenceMs = 1500;
    t.ffmpegSocketTimeoutUs = 500000;
    t.ffmpegRetryPauseMs = 300;
    return t;
}

// The controller in a window, with shortened intervals; the live-view controller's
// once-a-second work driven by hand.
struct Fixture
{
    RecordingWindow window;
    WOP_Control_videoPlayerContainer c;

    explicit Fixture(int index, QSize player = QSize(640, 480), int refreshMs = 300) : window(index, player)
    {
        WindowTiming t;
        t.refreshMs = refreshMs;
        t.replayDelayMs = 200;
        t.reconnectMs = 500;
        c.setTiming(t);
        c.rtspClient().SetTiming(fastRtspTiming());
        c.pyranoThread()->SetTiming(SessionTest::shortTiming());
        c.setVideoWindow(&window);
        c.attachVideoTile();
        c.setViewSize(player.width(), player.height());
    }
    // What the live-view controller does every tick for the overlay's capacities.
    void liveTick()
    {
        MT_IMG_INFO info{};
        MtObjectCount count;
        MT_STALL_LENS_INFO stallLens{};
        c.initMtInfo(info, count, stallLens);
    }
    TestWait::Outcome waitForTemperature(int number, float celsius, int timeoutMs = 60000)
    {
        return waitFor(
            [&] {
                liveTick();
                QGraphicsItemFlagPoint *p = spot(c.overlayScene(), number);
                return p && p->hasResult() && qAbs(p->result().Temper - celsius) < 0.01f;
            },
            timeoutMs);
    }
    TestWait::Outcome waitForPicture(QSize size = QSize(640, 480), int timeoutMs = 60000)
    {
        return waitFor(
            [&] {
                QImage img;
                return window.tile.GetImage(img) && img.size() == size && c.isVideoShown();
            },
            timeoutMs);
    }
    // The live view checks the recording schedule once a second, and so does this wait until
    // the scheduled recording runs: a check at every poll would open a new session the moment
    // a refused one ended, thousands a minute, which is not what the client does.
    TestWait::Outcome waitForScheduledRecording(int timeoutMs = 60000)
    {
        QElapsedTimer sinceCheck;
        return waitFor(
            [&] {
                if (!sinceCheck.isValid() || sinceCheck.hasExpired(1000)) {
                    sinceCheck.start();
                    c.checkScheduledRecording();
                }
                return c.isScheduledRecording();
            },
            timeoutMs);
    }
};

} // namespace LiveviewTest
