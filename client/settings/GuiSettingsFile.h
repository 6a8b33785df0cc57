#pragma once

#include <QByteArray>
#include <QString>

// "gui.json": the program-wide settings between runs, one compact JSON object in the
// application folder, in UTF-8. A file that is not valid UTF-8 (one from a Windows
// installation) is read as GB18030.

// Reads "gui.json" into the settings and settles what the file alone does not fix: the
// file library's default root with its subfolders, usable storage folders, the language.
// A missing, unreadable or damaged file leaves every setting as it was (a damaged one is
// kept beside it as "gui.json.bad"), but the library root and storage folders are still
// set up so nothing is ever saved at the file-system root.
void loadGuiSettings();

// The same from the bytes of such a file, without touching it. False, with every setting
// as it was, when the bytes are damaged.
bool loadGuiSettingsFromBytes(const QByteArray &bytes);

// Writes every setting of the file to "gui.json". The file is replaced atomically, so a
// failed or interrupted write leaves the previous file intact, and is owner-only (0600)
// because it holds the lock password.
void saveGuiSettings();

// The bytes saveGuiSettings() writes.
QByteArray guiSettingsFileBytes();

// Where the file lies: the application folder + "/gui.json".
QString guiSettingsFilePath();
