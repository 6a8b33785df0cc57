#pragma once

#include "WidgetRemoteConfiguration.h"

// Installs the remote configuration dialog as the one the video windows open, with
// `eventPage` as its "Event settings" page (none without it).
namespace RemoteConfigurationDialog {
void install(const WidgetRemoteConfiguration::EventPageFactory &eventPage = {});
}
