#include "AppResources.h"

#include "CommonResources.h"

#include <QtGlobal>

#include <mutex>

static void registerAppResources()
{
    Q_INIT_RESOURCE(mainwindow);
    // The shell's pages also show the pictures drawn at build time (lock bar, layout picker).
    initCommonResources();
}

void initAppResources()
{
    static std::once_flag once;
    std::call_once(once, registerAppResources);
}
