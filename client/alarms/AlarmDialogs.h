#pragma once

#include "DlgItemFlagProInterface.h"
#include "SessionAlarmPeers.h"

class AlarmSound;

// The overlay items' and monitoring cells' alarm sound: the one the sessions share
// (sharedAlarmSound). Lives as long as the program.
AlarmSound *itemAlarmSound();

// The properties dialog of the spots, lines and boxes (the overlay's and the editor's).
DlgItemFlagProFactory itemPropertiesDialogMaker();

// The alarm pop-up the camera sessions open (for their peers).
decltype(SessionAlarmPeers::warningDialog) alarmWarningDialogMaker();
