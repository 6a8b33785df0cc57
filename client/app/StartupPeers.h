#pragma once

// Start-up puts the real dialogs and panels behind the factories through which the live view,
// the sessions and the measurement overlay open them, deep inside (the alarm dialogs, the
// customer panels); what the main window, its pages and the video windows use comes in the
// program's services record instead (MainWindowFactory::services). Called once by main on
// the GUI thread after the shared alarm sound exists; the alarm-output peers
// (installAlarmOutputPeers) go in earlier, before the alarm files are read.
namespace StartupPeers {
void install();
} // namespace StartupPeers
