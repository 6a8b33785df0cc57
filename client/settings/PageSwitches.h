#pragma once

#include <QJsonObject>
#include <QString>

// The "Pages" group of gui.json: switches of the optional and customer pages, each false
// unless the file says true. Keys the program does not know are kept as they were read, so
// a save never drops another page's switch.
namespace PageSwitches {

bool enabled(const QString &key);
void setEnabled(const QString &key, bool on);
// Replaces every switch with the file's group (none when it has no group).
void read(const QJsonObject &root);
// Adds the group to the file's root when any switch was read or set.
void write(QJsonObject &root);

} // namespace PageSwitches
