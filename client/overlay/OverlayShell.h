#pragma once

#include <functional>

class QKeyEvent;

// What the overlay over a video window asks of the program around it, which lies above its
// layer: whether the live page is visible, the main window's shortcut keys and its
// activation, and whether the live view is in full screen. The video window hands it to its
// overlay (`WidgetOnlinePreview_GraphicsView::setShell`). An empty entry means a visible
// page, no shortcut keys, no main window to activate and no full screen.
struct OverlayShell
{
    std::function<bool()> livePageVisible;
    // Handles a key as the main window's shortcut; true when the key was one of them.
    std::function<bool(QKeyEvent *event)> shortcutKey;
    std::function<void()> activateMainWindow;
    std::function<bool()> liveViewFullScreen;
};
