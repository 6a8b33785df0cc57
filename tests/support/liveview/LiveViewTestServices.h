#pragma once

// The live view's services for the tests that build its widgets: the side panel area makes
// the real ONVIF strip and PTZ panel, as it does in the program.
#include "LiveViewPtzPanels.h"
#include "LiveViewServices.h"

namespace LiveviewTest {

// What the program hands the live page but for the customer panels (built in here): the
// side panels with the PTZ page's ONVIF strip and PTZ panel, and the camera session's
// window controllers.
inline LiveViewServices programServices()
{
    LiveViewServices services;
    LiveViewPtzPanels::addTo(services.sidePanels);
    return services;
}

} // namespace LiveviewTest
