#pragma once

#include "DlgItemFlagProInterface.h"
#include "SessionAlarmPeers.h"

// Puts the shared alarm sound in place of the overlay's empty stand-in. Called once by the
// application at start-up, on the GUI thread, before any window or session exists.
void installAlarmDialogs();

// The properties dialog of the spots, lines and boxes (the overlay's and the editor's).
DlgItemFlagProFactory itemPropertiesDialogMaker();

// The alarm pop-up the camera sessions open (for their peers).
decltype(SessionAlarmPeers::warningDialog) alarmWarningDialogMaker();
