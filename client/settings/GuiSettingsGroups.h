#pragma once

#include <QJsonObject>
#include <QString>

// Groups of "gui.json" that the optional pages own ("TemperatureLog"): read with
// the file, handed to the pages as they are, and written back with the file, so a switch
// set in the file survives the program's own saves. Guarded: any thread may read a copy.

// The group as last read or set; empty when the file had none.
QJsonObject guiSettingsGroup(const QString &name);

// Replaces the group that the next save writes.
void setGuiSettingsGroup(const QString &name, const QJsonObject &group);

// Called by the gui.json reader and writer.
void readGuiSettingsGroups(const QJsonObject &root);
void writeGuiSettingsGroups(QJsonObject &root);
