#pragma once
// The device-configuration file: exactly the camera's 1,704-byte device record. An import
// is checked against the record the camera last reported, as a file of the wrong length or
// of another record kind would overwrite the camera's settings with garbage.
#include "DeviceRecords.h"

#include <QByteArray>
#include <QString>

class DeviceConfigFile
{
public:
    enum Check
    {
        Valid,
        NoCurrentRecord, // the camera has not reported its record yet
        WrongSize,
        WrongMagic,
    };

    // `current` is the camera's record, or null when none has arrived.
    static Check check(const QByteArray &file, const DEVICE_INFO *current);
    static const char *checkName(Check result);

    // Writes the record to `path` through a temporary file renamed into place, so a failed
    // export never leaves a short file. False with *error set on failure.
    static bool save(const QString &path, const DEVICE_INFO &record, QString *error);
};
