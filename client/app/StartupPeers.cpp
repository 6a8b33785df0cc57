#include "StartupPeers.h"

#include "AlarmDialogs.h"
#include "CustomerPanels.h"

void StartupPeers::install()
{
    installAlarmDialogs();
    // The customer camera panels of the live view (shown by their "Pages" switches).
    CustomerPanels::install();
}
