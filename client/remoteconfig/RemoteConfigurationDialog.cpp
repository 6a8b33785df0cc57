/*
 * Gives the video windows a callable that holds its own copy of `eventPage` and builds a new
 * parentless dialog per call.
 */
#include "RemoteConfigurationDialog.h"

#include "WidgetRemoteConfiguration.h"

namespace RemoteConfigurationDialog {

RemoteConfigurationView::Factory maker(const WidgetRemoteConfiguration::EventPageFactory &eventPage)
{
    return [eventPage]() -> std::unique_ptr<RemoteConfigurationView> {
        return std::make_unique<WidgetRemoteConfiguration>(nullptr, eventPage);
    };
}

} // namespace RemoteConfigurationDialog
