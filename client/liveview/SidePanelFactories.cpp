#include "SidePanelFactories.h"

#include "SidePanelStandIn.h"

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

} // namespace

SidePanelFactories &SidePanelFactories::instance()
{
    static SidePanelFactories f{makeStandIn, makeStandIn, makeStandIn, makeStandIn, foldStandIn, foldStandIn};
    return f;
}
