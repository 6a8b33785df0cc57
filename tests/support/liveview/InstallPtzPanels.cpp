// Compiled into each test that builds the live page, so that the side panel area makes the
// real ONVIF strip and PTZ panel as it does in the program.
#include "LiveViewPtzPanels.h"

namespace {

const bool ptzPanelsInstalled = (LiveViewPtzPanels::install(), true);

} // namespace
