#pragma once

// Switches of the live view that are not stored in a settings file. Set on the GUI thread
// (the title bar's "Cross Cursor" entry), read by every paint of the video tiles.
extern bool crossCursorEnabled; // centre cross on the tiles; off at start
