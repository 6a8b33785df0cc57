#pragma once

#include <QString>

// The radar camera's stream account, from gui.json's group "ThermalRadar" ("User",
// "Password"); the camera's factory account when the group does not name one.
namespace RadarSettings {
QString user();
QString password();
} // namespace RadarSettings
