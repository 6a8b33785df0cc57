#pragma once

// Body-temperature screening levels by the program's settings ("FirstTemp", "SecondTemp",
// "AbnormalTemp"; Celsius): 1 at or above the first threshold, 2 at or above the second,
// 3 below it, 0 for a target at or above the ceiling (ignored: not drawn, no level).
int bodyTempLevel(double celsius);

// Whether an action whose least severe level is `actionIndex` (0 = level 1 .. 2 = level 3,
// as "CbCaptureAlarmType", "CbVoiceAlarmType", "CbIOAlarmType") runs for `level` (1 to 3).
bool bodyTempActionRuns(int level, int actionIndex);
