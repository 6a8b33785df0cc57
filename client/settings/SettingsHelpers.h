#pragma once

// Helpers that belong to the settings: the language choice made while "gui.json" is read,
// with the system-information block it logs; the texts "gui.json" stores for the unit and
// language settings; the renderer switches; the hold time of the IO alarm output.

#include "ProgramSettings.h"

#include <QLocale>
#include <QString>

#include <cstdint>

// Settles the language: the client speaks English, so s_LanguageType becomes Lan_English
// whatever the file held; logs the system information and the language type.
void applyLanguage();

// Writes the system-information block for `locale` to the debug output.
void logSystemInfo(const QLocale &locale);

// The name of the running Windows version; empty on any other system.
QString windowsVersionName();
// The name for a QSysInfo::WinVersion value (0x30 "Windows XP" ... 0xC0 "Windows 10").
QString windowsVersionNameFor(int winVersion);

bool isLittleEndianHost();

// Exact, case-sensitive conversions; unknown texts and values give the fallback.
int32_t temperatureUnitFromName(const QString &name);  // "Celsius" 0, "Fahrenheit" 1, "kelvin" 2
QString temperatureUnitName(int32_t unit);             // fallback "Celsius"
int32_t distanceUnitFromName(const QString &name);     // "m" 0, "ft" 1
LanguageType languageFromName(const QString &name);    // fallback Lan_System
QString languageName(LanguageType language);           // fallback "Chinese(Simplified)"

// Every frame goes to the video tile; the native (SDL) window path stays unused.
bool useVideoTileRendering();
// RendererType is Direct3D or GDI.
bool isNonOpenGLRenderer();

// Hold time of the IO alarm output for nIoDelayIndex: 1..7 give 5, 10, 30, 60, 120, 300,
// 600 seconds, anything else 0.
int32_t ioAlarmDelaySeconds();

// Called once by main right after "gui.json" is loaded; nothing to do.
void mainStartupHook();
