#pragma once

#include <QWidget>

#include <functional>

// How the side panel area makes its panels and folds the two that remember the operator's
// choice: the thermal control, ONVIF strip, PTZ and log panels (tests register recording ones
// here). When both are the real panels, the area connects the thermal panel's
// signal_DoCruise(int,bool) and signal_StopAll_GuiDao() to the PTZ panel's slot_DoCruise and
// slot_StopAll_GuiDao.
struct SidePanelFactories
{
    std::function<QWidget *(QWidget *parent)> makeThermalPanel;
    std::function<QWidget *(QWidget *parent)> makeOnvifPanel;
    std::function<QWidget *(QWidget *parent)> makePtzPanel;
    std::function<QWidget *(QWidget *parent)> makeLogPanel;
    // The operator folded the panel (true) or opened it (false).
    std::function<void(QWidget *panel, bool hidden)> setThermalPanelHidden;
    std::function<void(QWidget *panel, bool hidden)> setOnvifPanelHidden;

    static SidePanelFactories &instance();
};
