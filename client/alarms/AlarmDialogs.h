#pragma once

#include "SessionAlarmPeers.h"

// Puts the item properties dialog and the shared alarm sound in place of the overlay's empty
// stand-ins. Called once by the application at start-up, on the GUI thread, before any window
// or session exists.
void installAlarmDialogs();

// The alarm pop-up the camera sessions open (for their peers).
decltype(SessionAlarmPeers::warningDialog) alarmWarningDialogMaker();
