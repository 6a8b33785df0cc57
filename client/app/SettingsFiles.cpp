/*
 * Calls four savers in turn, passing them no data and giving callers no result.
 */
#include "SettingsFiles.h"

#include "AlarmFileStore.h"
#include "DebugExeParams.h"
#include "GuiSettingsFile.h"

void SettingsFiles::saveFourFiles()
{
    saveGuiSettings();
    DebugExeParams::save();
    AlarmFileStore::instance().writeAlarmOutParams();
    AlarmFileStore::instance().writeAlarmData();
}
