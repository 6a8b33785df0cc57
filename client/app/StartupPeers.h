#pragma once

// Start-up puts the real dialogs and panels behind the factories through which the live view
// and the measurement overlay open them, deep inside (the item properties dialog, the
// customer panels); what the main window, its pages, the video windows and their sessions use
// comes in the program's services record instead (MainWindowFactory::services). Called once
// by main on the GUI thread after the shared alarm sound exists.
namespace StartupPeers {
void install();
} // namespace StartupPeers
