/*
 * Supplies the default makers and fold functions of the side panels.
 */
#include "SidePanelFactories.h"

#include "WidgetOnlinePreview_Log.h"
#include "WidgetOnlinePreview_ThermalControl.h"

namespace {

QWidget *makeThermal(QWidget *parent)
{
    return new WidgetOnlinePreview_ThermalControl(parent);
}

QWidget *makeEmpty(QWidget *parent)
{
    return new QWidget(parent);
}

QWidget *makeLog(QWidget *parent)
{
    return new WidgetOnlinePreview_Log(parent);
}

void foldThermal(QWidget *panel, bool hidden)
{
    // A null panel or one of another type is left alone.
    if (auto *p = qobject_cast<WidgetOnlinePreview_ThermalControl *>(panel))
        p->setPanelHidden(hidden);
}

void foldNothing(QWidget *, bool) {}

} // namespace

SidePanelFactories SidePanelFactories::builtIn()
{
    // The values follow the struct's field order; the two trailing {} leave both connect functions
    // unset.
    return {makeThermal, makeEmpty, makeEmpty, makeLog, foldThermal, foldNothing, {}, {}};
}
