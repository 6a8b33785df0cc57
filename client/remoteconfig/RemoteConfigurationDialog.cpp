#include "RemoteConfigurationDialog.h"

#include "WidgetRemoteConfiguration.h"

namespace RemoteConfigurationDialog {

void install(const WidgetRemoteConfiguration::EventPageFactory &eventPage)
{
    RemoteConfigurationView::factory() = [eventPage] {
        return std::make_unique<WidgetRemoteConfiguration>(nullptr, eventPage);
    };
}

} // namespace RemoteConfigurationDialog
