#pragma once

#include "WidgetRemoteConfiguration.h"

// The maker of the remote configuration dialog the video windows open, with `eventPage` as
// its "Event settings" page (none without it).
namespace RemoteConfigurationDialog {
RemoteConfigurationView::Factory maker(const WidgetRemoteConfiguration::EventPageFactory &eventPage = {});
}
