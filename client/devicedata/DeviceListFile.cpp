#include "DeviceListFile.h"

#include "AtomicFileWrite.h"
#include "SecretProtector.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

const QString DeviceListFile::kMarker = QStringLiteral("qrvb.devices.db");

namespace {
void configure(QDataStream &s)
{
    s.setVersion(QDataStream::Qt_5_9);
    s.setByteOrder(QDataStream::BigEndian);
    s.setFloatingPointPrecision(QDataStream::DoublePrecision);
}
} // namespace

int DeviceListFile::load(const QString &path, QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets)
{
    devices.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    return load(file.readAll(), devices, secrets);
}

int DeviceListFile::load(const QByteArray &bytes, QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets)
{
    devices.clear();
    QDataStream in(bytes);
    configure(in);
    QString marker;
    in >> marker;
    if (marker != kMarker)
        return 1;
    qint32 version = 0, count = 0;
    in >> version >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        PtrDeviceData device(new CDeviceData);
        device->read(version, in, secrets);
        if (in.status() != QDataStream::Ok) {
            qWarning() << "Reruvere-VID: config: the data ends inside record" << i << "of" << count << "; stopped";
            break;
        }
        if (!device->ip.isEmpty())
            devices.insert(device->ip, device);
    }
    return 1;
}

QByteArray DeviceListFile::serialize(const QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    configure(out);
    out << kMarker << qint32(kVersion) << qint32(devices.size());
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        (it.value() ? *it.value() : CDeviceData()).write(out, secrets);
    return bytes;
}

int DeviceListFile::save(const QString &path, const QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets)
{
    const QByteArray bytes = serialize(devices, secrets);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "Reruvere-VID: config: cannot write" << path;
        return 1;
    }
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QString error;
    if (!AtomicFileWrite::commit(file, bytes, &error))
        qWarning() << "Reruvere-VID: config: save failed:" << error;
    else
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return 1;
}
