#pragma once

struct SessionAlarmPeers;

// Puts the alarm-output task dialog and the HTTP alarm-output switch into the peers the
// camera sessions are handed.
void addAlarmOutputPeers(SessionAlarmPeers &peers);
