#pragma once

// Puts the item properties dialog, the alarm pop-up and the shared alarm sound in place of
// the overlay's and the sessions' empty stand-ins. Called once by the application at start-up,
// on the GUI thread, before any window or session exists.
void installAlarmDialogs();
