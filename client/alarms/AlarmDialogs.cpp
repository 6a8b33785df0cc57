#include "AlarmDialogs.h"

#include "AlarmSound.h"
#include "DlgItemFlagPro.h"
#include "DlgItemFlagProInterface.h"
#include "SessionAlarmPeers.h"
#include "SharedAlarmSoundEffect.h"
#include "WarningCruiseDialog.h"

void installAlarmDialogs()
{
    static SharedAlarmSoundEffect sound;
    sharedAlarmSound();
    alarmSoundEffect = &sound;
}

DlgItemFlagProFactory itemPropertiesDialogMaker()
{
    return [] { return std::make_unique<DlgItemFlagPro>(); };
}

decltype(SessionAlarmPeers::warningDialog) alarmWarningDialogMaker()
{
    return [] { return std::make_unique<WarningCruiseDialog>(); };
}
