#pragma once

#include <QJsonObject>
#include <QString>

// The pages only some sites use, switched in "gui.json" group "Pages", one boolean per page
// ("LogSearch", ...), all off unless the file turns them on. Every key read is written back,
// also keys this build does not know. Read at start-up on the GUI thread.
bool optionalPageOn(const QString &key);
void setOptionalPage(const QString &key, bool on);
void readOptionalPages(const QJsonObject &root);
QJsonObject optionalPagesGroup();
void resetOptionalPages();
