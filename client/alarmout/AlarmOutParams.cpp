#include "AlarmOutParams.h"

#include "AppPaths.h"
#include "AtomicFileWrite.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

namespace {

const char *const Marker = "AlarmOutFlag";
// Far above any real installation; a larger file is not one of ours.
constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

void keepDamagedFile(const QString &path, const char *why)
{
    const QString copy = path + QStringLiteral(".bad");
    QFile::remove(copy);
    if (!QFile::copy(path, copy)) {
        qWarning().noquote() << QStringLiteral("Reruvere-VID: AlarmOut.bin is damaged (%1); cannot keep a copy as %2")
                                    .arg(QLatin1String(why), copy);
        return;
    }
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner); // holds passwords
    qWarning().noquote() << QStringLiteral("Reruvere-VID: AlarmOut.bin is damaged (%1); kept as AlarmOut.bin.bad")
                                .arg(QLatin1String(why));
}

} // namespace

QMap<QString, AlarmOutEntry> &AlarmOutMap()
{
    static QMap<QString, AlarmOutEntry> map;
    return map;
}

QString alarmOutFilePath() { return AppPaths::appDir() + QStringLiteral("/AlarmOut.bin"); }

QByteArray alarmOutBytes(const QMap<QString, AlarmOutEntry> &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QString::fromLatin1(Marker) << qint32(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out << it.key() << qint32(it->enabled ? 1 : 0) << it->deviceIp << it->userName << it->password;
    return bytes;
}

AlarmOutReadResult readAlarmOutBytes(const QByteArray &bytes, QMap<QString, AlarmOutEntry> &map)
{
    QDataStream in(bytes);
    QString marker;
    in >> marker;
    if (in.status() != QDataStream::Ok || marker != QLatin1String(Marker))
        return AlarmOutReadResult::BadMarker;
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        return AlarmOutReadResult::Damaged;
    // Every entry takes at least 20 bytes, so a count the data cannot hold ends with the data.
    for (qint32 i = 0; i < count; ++i) {
        QString camera;
        qint32 enabled = 0;
        AlarmOutEntry entry;
        in >> camera >> enabled >> entry.deviceIp >> entry.userName >> entry.password;
        if (in.status() != QDataStream::Ok) {
            qWarning().noquote() << QStringLiteral("Reruvere-VID: AlarmOut.bin: truncated after %1 of %2 entries")
                                        .arg(i)
                                        .arg(count);
            return AlarmOutReadResult::Damaged;
        }
        entry.enabled = enabled != 0;
        map[camera] = entry;
    }
    return in.atEnd() ? AlarmOutReadResult::Whole : AlarmOutReadResult::Damaged;
}

void readAlarmOutParams()
{
    const QString path = alarmOutFilePath();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > MaxFileSize) {
        file.close();
        keepDamagedFile(path, "too large");
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    switch (readAlarmOutBytes(bytes, AlarmOutMap())) {
    case AlarmOutReadResult::Whole:
        break;
    case AlarmOutReadResult::BadMarker:
        keepDamagedFile(path, "no AlarmOutFlag marker");
        break;
    case AlarmOutReadResult::Damaged:
        keepDamagedFile(path, "entries missing or cut short");
        break;
    }
}

void writeAlarmOutParams()
{
    QString error;
    if (!AtomicFileWrite::replaceFile(alarmOutFilePath(), alarmOutBytes(AlarmOutMap()), &error,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Cannot write AlarmOut.bin: ") + error;
}
