#pragma once

// Start-up puts the real dialogs, pages and panels behind the factories through which the
// lower layers open them (camera settings, remote configuration, alarm dialogs, the event
// dialog and its settings page, the measurement channel, the customer panels). Called once
// by main on the GUI thread after the shared alarm sound exists; the alarm-output peers
// (installAlarmOutputPeers) go in earlier, before the alarm files are read.
namespace StartupPeers {
void install();
} // namespace StartupPeers
