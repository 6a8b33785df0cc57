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
    // Many changes at once (a search result added in bulk, rows deleted together): between
    // the two calls nothing is said; the last endBatch says devicesReset and devicesChanged
    // once, when anything changed. Batches may nest.
    void beginBatch();
    void endBatch();
    // A batch for the lifetime of a scope.
    class Batch
    {
    public:
        explicit Batch(DeviceRegistry &registry) : m_registry(registry) { m_registry.beginBatch(); }
        ~Batch() { m_registry.endBatch(); }
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;

    private:
        DeviceRegistry &m_registry;
    };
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
    // A batch has ended: any record may have been added, removed or changed, and no signal
    // was said for each. devicesChanged follows.
    void devicesReset();
    // Once after every change, a whole replacement and a batch included: what a page that
    // shows the whole list follows.
    void devicesChanged();

private:
    void takeOver(const QMap<QString, PtrDeviceData> &next);
    // False inside a batch, which then only notes that something changed.
    bool saying();

    int m_batchDepth = 0;
    bool m_batchChanged = false;

    QMap<QString, PtrDeviceData> m_devices;
};
