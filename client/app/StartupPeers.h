#pragma once

// Start-up puts the real panels and the alarm sound behind the factories through which the
// live view and the measurement overlay use them, deep inside (the customer panels, the
// items' alarm sound); what the main window, its pages, the video windows, their sessions and
// overlays and the image editor use comes in the program's services record instead
// (MainWindowFactory::services). Called once
// by main on the GUI thread after the shared alarm sound exists.
namespace StartupPeers {
void install();
} // namespace StartupPeers
