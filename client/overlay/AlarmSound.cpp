/*
 * Defines the program-wide pointer to the alarm sound, null at start.
 */
#include "AlarmSound.h"

AlarmSound *alarmSoundEffect = nullptr;
