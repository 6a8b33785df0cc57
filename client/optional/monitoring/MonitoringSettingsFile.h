#pragma once

#include "DataBaseSettings.h"

#include <QByteArray>

// The file "Intelligentmonitoring.json": {"database":{...}} with the settings' members (the picture server's port
// among them, 9090 when missing or out of range),
// the password not among them (it lives in the credential store).
class MonitoringSettingsFile
{
public:
    // Reads the settings from the file's bytes. False (the settings untouched) when the
    // bytes are not a JSON object with an object member "database". The kind always reads
    // as MySQL; a "Password" member of an older file goes to `legacyPassword` (emptied
    // when there is none).
    static bool parse(const QByteArray &bytes, DataBaseSettings *settings, QString *legacyPassword);
    // Compact JSON of everything but the password.
    static QByteArray serialize(const DataBaseSettings &settings);
};
