/*
 * Holds the one shared cross-cursor flag, which starts switched off.
 */
#include "ViewSwitches.h"

bool crossCursorEnabled = false;
