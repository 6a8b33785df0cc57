#include "AlarmDialogs.h"

#include "DlgItemFlagPro.h"
#include "DlgItemFlagProInterface.h"
#include "SessionAlarmPeers.h"
#include "SharedAlarmSoundEffect.h"
#include "WarningCruiseDialog.h"

AlarmSound *itemAlarmSound()
{
    // Holds nothing of its own: it plays the sessions' shared sound.
    static SharedAlarmSoundEffect sound;
    return &sound;
}

DlgItemFlagProFactory itemPropertiesDialogMaker()
{
    return [] { return std::make_unique<DlgItemFlagPro>(); };
}

decltype(SessionAlarmPeers::warningDialog) alarmWarningDialogMaker()
{
    return [] { return std::make_unique<WarningCruiseDialog>(); };
}
