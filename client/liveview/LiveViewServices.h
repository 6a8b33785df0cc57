#pragma once

#include "OverlayShell.h"
#include "SidePanelFactories.h"
#include "VideoWindowController.h"

#include <functional>

class QWidget;

// What the live view's widgets make and ask through the program's services: the side panels,
// the customer panels of the drawing area, each video window's session controller and what its
// overlay asks of the main window. Main fills it (with the services record) and the page maker
// hands it to the page. The page's widgets, which their forms build with a parent only, take it
// from the nearest widget up their parent chain that holds one (`of`); a widget that is handed
// one (`holdOn`, before its form is built) holds it for what it contains. Where no widget holds
// one, the built-in parts serve.
struct LiveViewServices
{
    SidePanelFactories sidePanels = SidePanelFactories::builtIn();
    // Builds the hidden customer panel of the drawing-information area (built in: a plain widget).
    std::function<QWidget *(QWidget *parent)> makeCustomerPanel;
    // Fills the (empty, hidden) custom area under it (built in: nothing).
    std::function<void(QWidget *area)> fillCustomArea;
    // Makes the session controller of a video window (built in: the camera session's).
    VideoWindowController::Factory makeWindowController;
    // What each window's overlay asks of the main window and the live view (built in: the live
    // view's full screen, no main window).
    OverlayShell overlayShell;

    LiveViewServices();

    // `widget` and everything it will contain use a copy of `services` (null: nothing changes).
    static void holdOn(QWidget *widget, const LiveViewServices *services);
    // The services held by `widget` or its nearest ancestor that holds them; the built-in ones
    // when none does (or `widget` is null).
    static const LiveViewServices &of(const QWidget *widget);
};
