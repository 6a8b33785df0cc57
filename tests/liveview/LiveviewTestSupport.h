#pragma once
// What the window controller tests share: a private network namespace for the whole test
// process (the window's fixed UDP port blocks are then ours alone), a recording video
// window with the real overlay dialog and tile, and a wait that keeps the event loop going.
#include "OpenglWidgetEx.h"
#include "QGraphicsSceneDraw.h"
#include "VideoWindowView.h"
#include "WidgetOnlinePreview_GraphicsView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QList>
#include <QSize>
#include <QThread>

#include <sched.h>

#include <cstdlib>
#include <functional>

namespace LiveviewTest {

// Called from a static initialiser, before any thread exists: every thread and child
// process of the test then lives in a fresh network namespace with only loopback.
inline bool enterPrivateNetwork()
{
    if (::unshare(CLONE_NEWNET) != 0)
        return false;
    return std::system("ip link set lo up") == 0;
}

inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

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

} // namespace LiveviewTest
