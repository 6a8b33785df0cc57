/*
 * Maps layout numbers to grid dimensions, and picker choices to layout numbers.
 */
#include "GridLayoutType.h"

int GridColumnCount(GridLayoutType layout)
{
    switch (layout) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 4;
    case 5: return 2;
    case 6: return 1;
    default: return 0;
    }
}

int GridRowCount(GridLayoutType layout)
{
    switch (layout) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    case 4: return 2;
    case 5: return 1;
    case 6: return 2;
    default: return 0;
    }
}

// Layout 4 gives 4 * 2 = 8 cells; an unknown layout, -1 included, gives 0.
int GridCellCount(GridLayoutType layout)
{
    return GridColumnCount(layout) * GridRowCount(layout);
}

// Choices are not layout numbers: 2 gives layout 1 (2x2), while 1 and 6 both give layout 5.
GridLayoutType GridLayoutForWndCount(WndCountType value)
{
    switch (value) {
    case 1: return 5;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 4;
    case 6: return 5;
    default: return -1;
    }
}
