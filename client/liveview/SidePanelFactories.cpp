#include "SidePanelFactories.h"

#include "SidePanelStandIn.h"
#include "WidgetOnlinePreview_Log.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ThermalControl.h"

namespace {

QWidget *makeStandIn(QWidget *parent)
{
    return new SidePanelStandIn(parent);
}

void foldStandIn(QWidget *panel, bool hidden)
{
    if (auto *p = qobject_cast<SidePanelStandIn *>(panel))
        p->panelHidden = hidden;
}

QWidget *makeThermal(QWidget *parent)
{
    return new WidgetOnlinePreview_ThermalControl(parent);
}

QWidget *makePtz(QWidget *parent)
{
    return new WidgetOnlinePreview_PTZcontrol(parent);
}

QWidget *makeLog(QWidget *parent)
{
    return new WidgetOnlinePreview_Log(parent);
}

void foldThermal(QWidget *panel, bool hidden)
{
    if (auto *p = qobject_cast<WidgetOnlinePreview_ThermalControl *>(panel))
        p->setPanelHidden(hidden);
    else
        foldStandIn(panel, hidden);
}

} // namespace

SidePanelFactories &SidePanelFactories::instance()
{
    // The ONVIF strip keeps its stand-in until its page exists.
    static SidePanelFactories f{makeThermal, makeStandIn, makePtz, makeLog, foldThermal, foldStandIn};
    return f;
}
