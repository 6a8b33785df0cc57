#include "RemoteConfigurationDialog.h"

#include "WidgetRemoteConfiguration.h"

namespace RemoteConfigurationDialog {

void install()
{
    RemoteConfigurationView::factory() = [] { return std::make_unique<WidgetRemoteConfiguration>(); };
}

} // namespace RemoteConfigurationDialog
