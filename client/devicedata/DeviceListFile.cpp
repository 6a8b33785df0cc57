#include "DeviceListFile.h"

#include "AtomicFileWrite.h"
#include "DamagedFileKeeper.h"
#include "SecretProtector.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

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
    if (!file.exists()) {
        DamagedFileKeeper::MarkWhole(path);
        return 1;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        DamagedFileKeeper::MarkDamaged(path, QStringLiteral("cannot be read: ") + file.errorString());
        return 1;
    }
    const QByteArray bytes = file.read(kMaxBytes);
    QString damage;
    load(bytes, devices, secrets, &damage);
    if (damage.isEmpty() && file.size() > bytes.size())
        damage = QStringLiteral("%1 bytes, more than a device list holds").arg(file.size());
    if (damage.isEmpty())
        DamagedFileKeeper::MarkWhole(path);
    else
        DamagedFileKeeper::MarkDamaged(path, damage);
    return 1;
}

int DeviceListFile::load(const QByteArray &bytes, QMap<QString, PtrDeviceData> &devices, const SecretProtector &secrets,
                         QString *damage)
{
    auto damaged = [damage](const QString &why) {
        if (damage && damage->isEmpty())
            *damage = why;
    };
    devices.clear();
    QDataStream in(bytes);
    configure(in);
    QString marker;
    in >> marker;
    if (marker != kMarker) {
        damaged(bytes.isEmpty() ? QStringLiteral("empty") : QStringLiteral("not a device list"));
        return 1;
    }
    qint32 version = 0, count = 0;
    in >> version >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        damaged(QStringLiteral("no record count"));
    qint32 read = 0;
    for (; read < count && in.status() == QDataStream::Ok; ++read) {
        PtrDeviceData device(new CDeviceData);
        device->read(version, in, secrets);
        if (in.status() != QDataStream::Ok) {
            qWarning() << "Reruvere-VID: config: the data ends inside record" << read << "of" << count << "; stopped";
            break;
        }
        if (!device->ip.isEmpty())
            devices.insert(device->ip, device);
    }
    if (count >= 0 && read < count)
        damaged(QStringLiteral("%1 of %2 records").arg(read).arg(count));
    else if (in.status() == QDataStream::Ok && !in.atEnd())
        damaged(QStringLiteral("bytes after the last record"));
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
    QString error;
    if (!AtomicFileWrite::replaceFile(path, serialize(devices, secrets), &error,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner,
                                      [&path] { return DamagedFileKeeper::KeepAsideBeforeSave(path); }))
        qWarning() << "Reruvere-VID: config: save failed, previous file kept:" << error;
    return 1;
}
