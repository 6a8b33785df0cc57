#pragma once

#include <QWidget>

#include <functional>

class WOP_control;

// How the side panel area makes its panels and folds the two that remember the operator's
// choice: the thermal control, ONVIF strip, PTZ and log panels (tests hand in recording ones).
// The live view makes the thermal and log panels itself; the ONVIF strip and the PTZ panel
// belong to the PTZ page, which adds them to the program's services (built in: empty widgets).
struct SidePanelFactories
{
    std::function<QWidget *(QWidget *parent)> makeThermalPanel;
    std::function<QWidget *(QWidget *parent)> makeOnvifPanel;
    std::function<QWidget *(QWidget *parent)> makePtzPanel;
    std::function<QWidget *(QWidget *parent)> makeLogPanel;
    // The operator folded the panel (true) or opened it (false).
    std::function<void(QWidget *panel, bool hidden)> setThermalPanelHidden;
    std::function<void(QWidget *panel, bool hidden)> setOnvifPanelHidden;
    // The area hands over its thermal and PTZ panels once both are made: the cruise and rail
    // requests of the thermal panel reach the PTZ panel (unset: nothing is connected).
    std::function<void(QWidget *thermal, QWidget *ptz)> connectThermalToPtz;
    // The live-view controller hands over the PTZ panel to connect its requests to the
    // controller's slots (unset: nothing is connected).
    std::function<void(QWidget *ptz, WOP_control *controller)> connectPtzToController;

    // The live view's own panels, with empty ONVIF and PTZ panels.
    static SidePanelFactories builtIn();
};
