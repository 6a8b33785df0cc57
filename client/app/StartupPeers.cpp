#include "StartupPeers.h"

#include "AlarmDialogs.h"
#include "CameraSettingsDialogs.h"
#include "CustomerPanels.h"

void StartupPeers::install()
{
    // The measurement alarm dialog the sessions open.
    CameraSettingsDialogs::install();
    installAlarmDialogs();
    // The customer camera panels of the live view (shown by their "Pages" switches).
    CustomerPanels::install();
}
