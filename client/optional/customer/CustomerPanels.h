#pragma once

struct LiveViewServices;

// Puts the customer camera panels into the live view's drawing area: the housing panel in
// place of the customer panel, the field-of-view and factory test panels side by side in the
// custom area. Whether they show is the "Pages" switches' matter (the live view's centre).
namespace CustomerPanels {

void addTo(LiveViewServices &services);

} // namespace CustomerPanels
