/*
 * Reads the setting anew on each call and keeps no copy.
 */
#include "AlarmPictureDir.h"

#include "DebugExeParams.h"
#include "ProgramSettings.h"

QString alarmPictureDir()
{
    return readTextSetting(alarmCaptureDir);
}
