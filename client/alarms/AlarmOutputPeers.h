#pragma once

// Gives the camera sessions the alarm-output task dialog and the HTTP alarm-output switch.
// Called once on the GUI thread at start-up.
void installAlarmOutputPeers();
