#include "SidePanelFactories.h"

#include "WidgetOnlinePreview_Log.h"
#include "WidgetOnlinePreview_OnvifControl.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ThermalControl.h"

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
}

} // namespace

SidePanelFactories &SidePanelFactories::instance()
{
    static SidePanelFactories f{makeThermal, makeOnvif, makePtz, makeLog, foldThermal, foldOnvif};
    return f;
}
