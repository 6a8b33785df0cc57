#include "AppResources.h"

#include <QtGlobal>

#include <mutex>

static void registerAppResources()
{
    Q_INIT_RESOURCE(mainwindow);
}

void initAppResources()
{
    static std::once_flag once;
    std::call_once(once, registerAppResources);
}
