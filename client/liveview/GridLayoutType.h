#pragma once

// The grid's own layout numbering: -1 none yet, 0 one window, 1 2x2, 2 3x3, 3 4x4, 4 four
// columns by two rows, 5 two side by side, 6 two one above the other.
using GridLayoutType = int;

// The live view's layout choice as the picker offers it and "debug.ini" keeps it.
using WndCountType = int;

int GridColumnCount(GridLayoutType layout);
int GridRowCount(GridLayoutType layout);
int GridCellCount(GridLayoutType layout);

// The grid layout the tool bar passes for a layout choice; -1 when the grid stays as it is.
GridLayoutType GridLayoutForWndCount(WndCountType value);
