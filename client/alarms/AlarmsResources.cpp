#include "AlarmsResources.h"

#include <QtGlobal>

static void registerAlarmsArtwork()
{
    Q_INIT_RESOURCE(alarms_artwork);
}

void initAlarmsResources()
{
    static const bool done = (registerAlarmsArtwork(), true);
    Q_UNUSED(done);
}
