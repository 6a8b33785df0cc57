#pragma once

// Start-up puts the real customer panels behind the factories through which the live view
// builds them, deep inside; what the main window, its pages, the video windows, their
// sessions and overlays, the image editor and the monitoring page use comes in the program's
// services record instead (MainWindowFactory::services). Called once
// by main on the GUI thread after the shared alarm sound exists.
namespace StartupPeers {
void install();
} // namespace StartupPeers
