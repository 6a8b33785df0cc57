#pragma once

// Start-up puts the real dialogs and panels behind the factories through which the live view,
// the sessions and the measurement overlay open them, deep inside (camera settings, remote
// configuration with its event page, alarm dialogs, the event dialog, the measurement
// channel, the customer panels); what the main window and its pages use comes in the
// program's services record instead (MainWindowFactory::services). Called once by main on
// the GUI thread after the shared alarm sound exists; the alarm-output peers
// (installAlarmOutputPeers) go in earlier, before the alarm files are read.
namespace StartupPeers {
void install();
} // namespace StartupPeers
