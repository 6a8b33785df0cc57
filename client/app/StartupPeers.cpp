#include "StartupPeers.h"

#include "CustomerPanels.h"

void StartupPeers::install()
{
    // The customer camera panels of the live view (shown by their "Pages" switches).
    CustomerPanels::install();
}
