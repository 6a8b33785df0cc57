#include "AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerAppResources()
{
    Q_INIT_RESOURCE(app);
}

void initAppResources()
{
    static std::once_flag once;
    std::call_once(once, registerAppResources);
}
