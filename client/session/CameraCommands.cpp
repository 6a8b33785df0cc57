/*
 * Supplies the default serial tunnel code and the humidity conversion to whole percent.
 */
#include "CameraCommands.h"

#include "CommandCodes.h"

#include <QDebug>

#include <cmath>

uint32_t CameraCommands::tunnelCommand() const { return uint32_t(COMMAND_SET_UART1_OUTPUT); }

bool CameraCommands::humidityPercent(float fraction, uint8_t *percent)
{
    // Negated so that NaN, which fails both comparisons, is rejected too; *percent then stays
    // untouched.
    if (!(fraction >= 0.0f && fraction <= 1.0f)) {
        qWarning() << "Reruvere-VID: relative humidity out of range, dropped:" << fraction;
        return false;
    }
    // Whole percent: half a step added, then truncated toward zero.
    *percent = uint8_t(std::trunc((double(fraction) + 0.005) * 100.0));
    return true;
}
