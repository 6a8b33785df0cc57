#pragma once

#include "CDeviceData.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class SecretProtector;

// The one list of managed devices, keyed by IP text. Pages read it and follow its signals
// instead of keeping copies handed to them; "config" is where it is kept between runs.
class DeviceRegistry : public QObject
{
    Q_OBJECT
public:
    explicit DeviceRegistry(QObject *parent = nullptr);

    const QMap<QString, PtrDeviceData> &devices() const { return m_devices; }
    // The records in IP-text order.
    QList<PtrDeviceData> list() const { return m_devices.values(); }
    PtrDeviceData device(const QString &ip) const { return m_devices.value(ip); }
    int count() const { return m_devices.size(); }

    // Adds the record under its IP text, replacing one already there. A null record is not
    // taken. Returns whether it was taken.
    bool add(const PtrDeviceData &device);
    bool remove(const QString &ip);
    // Says that a record was edited in place.
    void markChanged(const QString &ip);
    // Makes `devices` the whole list: a later record with the same IP replaces the earlier
    // one, null records are dropped. Always ends with devicesChanged,
    // since the records handed in may have been edited in place.
    void replaceAll(const QList<PtrDeviceData> &devices);

    // The file "config": load replaces the whole list with what the file holds.
    int load(const QString &path, const SecretProtector &secrets);
    int save(const QString &path, const SecretProtector &secrets) const;

signals:
    void deviceAdded(const QString &ip);
    void deviceRemoved(const QString &ip);
    void deviceChanged(const QString &ip);
    // Once after every change, a whole replacement included.
    void devicesChanged();

private:
    void takeOver(const QMap<QString, PtrDeviceData> &next);

    QMap<QString, PtrDeviceData> m_devices;
};
