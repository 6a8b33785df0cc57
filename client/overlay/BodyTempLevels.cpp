/*
 * Sorts a temperature into a screening level and tells whether an action covers that level.
 */
#include "BodyTempLevels.h"

#include "ProgramSettings.h"

int bodyTempLevel(double celsius)
{
    // The negated comparison also sends NaN to level 0.
    if (!(celsius < AbnormalTemp))
        return 0;
    if (celsius >= FirstTemp)
        return 1;
    if (celsius >= SecondTemp)
        return 2;
    return 3;
}

bool bodyTempActionRuns(int level, int actionIndex) { return level >= 1 && level <= 3 && level - 1 <= actionIndex; }
