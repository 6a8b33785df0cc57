#pragma once
// Puts the measurement-channel dialog in place of the live view's empty stand-in. Called once
// by the application at start-up, on the GUI thread, before any window exists.
void installChannelMtDialogs();
