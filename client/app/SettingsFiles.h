#pragma once

// The settings and data files the shell saves together, each written atomically.
namespace SettingsFiles {
// "gui.json", "debug.ini", "AlarmOut.bin" and "AlarmData.bin", in this order: what the crash
// autosave keeps current and what is saved before a restore point is made.
void saveFourFiles();
} // namespace SettingsFiles
