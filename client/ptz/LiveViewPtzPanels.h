#pragma once

struct SidePanelFactories;

// The live view's ONVIF strip and PTZ panel: how the side panel area makes and folds them,
// and how they are connected to the thermal panel and to the live-view controller.
class LiveViewPtzPanels
{
public:
    static void addTo(SidePanelFactories &panels);
};
