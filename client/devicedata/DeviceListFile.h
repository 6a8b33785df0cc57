#pragma once

#include "CDeviceData.h"

#include <QMap>
#include <QString>

class SecretProtector;

// The managed-device list "config": a Qt data stream with the marker "qrvb.devices.db", the
// format version, the record count and the records in the map's (IP text) order.
class DeviceListFile
{
public:
    static const QString kMarker;
    // 13 is the last format with passwords in clear; 14 stores them protected.
    static constexpr int kPlainVersion = 13;
    static constexpr int kVersion = 14;

    static constexpr qint64 kMaxBytes = 64 * 1024 * 1024;  // read of the file at most

    // Empties the map, then fills it from the file; a missing file or another marker leaves
    // it empty. A later record with the same IP replaces the earlier one, a record without
    // IP is dropped, and reading stops where the data ends. Returns 1. A file that does not
    // read whole is kept as "config.bad" by the next save, before it writes the new one.
    static int load(const QString &path, QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets);
    // `damage` (if given) says why the data is not exactly what its header announces.
    static int load(const QByteArray &bytes, QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets,
                    QString *damage = nullptr);

    // Writes the whole list atomically and owner-only (it holds credentials). Returns 1.
    static int save(const QString &path, const QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets);
    static QByteArray serialize(const QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets);
};
