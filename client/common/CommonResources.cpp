#include "CommonResources.h"

#include <QtGlobal>

#include <mutex>

static void registerCommonResources()
{
    Q_INIT_RESOURCE(common);
    Q_INIT_RESOURCE(iconfont);
    Q_INIT_RESOURCE(alarm_sound);
    Q_INIT_RESOURCE(artwork);
}

void initCommonResources()
{
    static std::once_flag once;
    std::call_once(once, registerCommonResources);
}
