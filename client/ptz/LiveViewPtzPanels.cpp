#include "LiveViewPtzPanels.h"

#include "SidePanelFactories.h"
#include "WOP_control.h"
#include "WidgetOnlinePreview_OnvifControl.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ThermalControl.h"

#include <QObject>

namespace {

QWidget *makeOnvif(QWidget *parent)
{
    return new WidgetOnlinePreview_OnvifControl(parent);
}

void foldOnvif(QWidget *panel, bool hidden)
{
    if (auto *p = qobject_cast<WidgetOnlinePreview_OnvifControl *>(panel))
        p->SetPanelHidden(hidden ? 1 : 0);
}

QWidget *makePtz(QWidget *parent)
{
    return new WidgetOnlinePreview_PTZcontrol(parent);
}

void connectThermalToPtz(QWidget *thermalPanel, QWidget *ptzPanel)
{
    auto *thermal = qobject_cast<WidgetOnlinePreview_ThermalControl *>(thermalPanel);
    auto *ptz = qobject_cast<WidgetOnlinePreview_PTZcontrol *>(ptzPanel);
    if (!thermal || !ptz)
        return;
    QObject::connect(thermal, &WidgetOnlinePreview_ThermalControl::signal_DoCruise, ptz,
                     &WidgetOnlinePreview_PTZcontrol::slot_DoCruise);
    QObject::connect(thermal, &WidgetOnlinePreview_ThermalControl::signal_StopAll_GuiDao, ptz,
                     &WidgetOnlinePreview_PTZcontrol::slot_StopAll_GuiDao);
}

void connectPtzToController(QWidget *ptzPanel, WOP_control *controller)
{
    auto *ptz = qobject_cast<WidgetOnlinePreview_PTZcontrol *>(ptzPanel);
    if (!ptz || !controller)
        return;
    using P = WidgetOnlinePreview_PTZcontrol;
    using W = WOP_control;
    W *const c = controller;
    QObject::connect(ptz, &P::signalUpdateCruise2Device, c, &W::slot_UpdateCruise2Device);
    QObject::connect(ptz, &P::signal_DoCrusiePath, c, &W::slot_DoCrusiePath);
    QObject::connect(ptz, &P::signalPTZMove_Onvif, c, qOverload<PTZ_Move>(&W::MovePTZ));
    QObject::connect(ptz, &P::signalPtzSpeedChanged, c, &W::SetPTZSpeed);
    QObject::connect(ptz, &P::signalPTZMove_PD, c, qOverload<PTZ_Move, int, int>(&W::MovePTZ));
    QObject::connect(ptz, &P::signalSetBaud, c, &W::SetBaud);
    QObject::connect(ptz, &P::signal_Preset_PD, c, &W::Do_Preset_PD);
    QObject::connect(ptz, &P::signal_Preset_Onvif, c, &W::Do_Preset_Onvif);
    QObject::connect(ptz, &P::signal_PtzMove_Tarvik, c, &W::slot_PtzMove_Tarvik);
    QObject::connect(ptz, &P::signal_Preset_Tarvik, c, &W::slot_Preset_Tarvik);
    QObject::connect(ptz, &P::signal_EnableCruisePath, c, &W::slot_EnableCruisePath);
    QObject::connect(ptz, &P::signal_FocusAuto, c, &W::slot_FocusAuto);
}

} // namespace

void LiveViewPtzPanels::addTo(SidePanelFactories &f)
{
    f.makeOnvifPanel = makeOnvif;
    f.setOnvifPanelHidden = foldOnvif;
    f.makePtzPanel = makePtz;
    f.connectThermalToPtz = connectThermalToPtz;
    f.connectPtzToController = connectPtzToController;
}
