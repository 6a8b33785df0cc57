#include "DeviceRegistry.h"

#include "DeviceListFile.h"

DeviceRegistry::DeviceRegistry(QObject *parent)
    : QObject(parent)
{
}

bool DeviceRegistry::add(const PtrDeviceData &device)
{
    if (!device)
        return false;
    const auto it = m_devices.constFind(device->ip);
    const bool replaced = it != m_devices.constEnd();
    if (replaced && it.value() == device) {
        markChanged(device->ip);
        return true;
    }
    m_devices.insert(device->ip, device);
    if (!saying())
        return true;
    if (replaced)
        emit deviceChanged(device->ip);
    else
        emit deviceAdded(device->ip);
    emit devicesChanged();
    return true;
}

bool DeviceRegistry::remove(const QString &ip)
{
    if (!m_devices.remove(ip))
        return false;
    if (!saying())
        return true;
    emit deviceRemoved(ip);
    emit devicesChanged();
    return true;
}

void DeviceRegistry::markChanged(const QString &ip)
{
    if (!m_devices.contains(ip) || !saying())
        return;
    emit deviceChanged(ip);
    emit devicesChanged();
}

void DeviceRegistry::replaceAll(const QList<PtrDeviceData> &devices)
{
    QMap<QString, PtrDeviceData> next;
    for (const PtrDeviceData &device : devices)
        if (device)
            next.insert(device->ip, device);
    takeOver(next);
}

void DeviceRegistry::beginBatch()
{
    ++m_batchDepth;
}

void DeviceRegistry::endBatch()
{
    if (m_batchDepth == 0 || --m_batchDepth > 0 || !m_batchChanged)
        return;
    m_batchChanged = false;
    emit devicesReset();
    emit devicesChanged();
}

bool DeviceRegistry::saying()
{
    if (m_batchDepth == 0)
        return true;
    m_batchChanged = true;
    return false;
}

int DeviceRegistry::load(const QString &path, const SecretProtector &secrets)
{
    QMap<QString, PtrDeviceData> next;
    const int result = DeviceListFile::load(path, next, secrets);
    takeOver(next);
    return result;
}

int DeviceRegistry::save(const QString &path, const SecretProtector &secrets) const
{
    return DeviceListFile::save(path, m_devices, secrets);
}

void DeviceRegistry::takeOver(const QMap<QString, PtrDeviceData> &next)
{
    const QMap<QString, PtrDeviceData> previous = m_devices;
    m_devices = next;
    if (!saying())
        return;
    for (auto it = previous.cbegin(); it != previous.cend(); ++it)
        if (!next.contains(it.key()))
            emit deviceRemoved(it.key());
    for (auto it = next.cbegin(); it != next.cend(); ++it) {
        const auto old = previous.constFind(it.key());
        if (old == previous.cend())
            emit deviceAdded(it.key());
        else if (old.value() != it.value())
            emit deviceChanged(it.key());
    }
    emit devicesChanged();
}
