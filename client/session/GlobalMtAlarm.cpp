#include "GlobalMtAlarm.h"

#include "AppPaths.h"
#include "AtomicFileWrite.h"
#include "DamagedFileKeeper.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>

QMap<QString, GlobalMtAlarm> &GlobalMtAlarmMap()
{
    static QMap<QString, GlobalMtAlarm> map;
    return map;
}

int guiToProtocolAlarmMode(int guiMode)
{
    switch (guiMode) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 4;
    }
}

bool isGlobalAlarmRaised(const MT_IMG_INFO &info, const GlobalMtAlarm &alarm)
{
    return alarm.mode == 1 && double(info.MaxTemper) > alarm.high;
}

QString alarmDataFilePath() { return AppPaths::appDir() + QStringLiteral("/AlarmData.bin"); }

bool readAlarmDataBytes(const QByteArray &bytes, QMap<QString, GlobalMtAlarm> &map, QString *damage)
{
    auto damaged = [damage](const QString &why) {
        if (damage && damage->isEmpty())
            *damage = why;
    };
    QDataStream in(bytes);
    QString marker;
    in >> marker;
    if (in.status() != QDataStream::Ok || marker != QLatin1String("alarm")) {
        damaged(bytes.isEmpty() ? QStringLiteral("empty") : QStringLiteral("not alarm data"));
        return false;
    }
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0)
        damaged(QStringLiteral("no entry count"));
    // The count is not trusted: reading ends with the last complete entry of the data.
    qint32 read = 0;
    for (; read < count && in.status() == QDataStream::Ok && !in.atEnd(); ++read) {
        QString ip;
        qint32 mode = 0;
        double high = 0.0, low = 0.0;
        in >> ip >> mode >> high >> low;
        if (in.status() != QDataStream::Ok) {
            qWarning() << "Reruvere-VID: AlarmData.bin: truncated after" << read << "of" << count << "entries";
            break;
        }
        GlobalMtAlarm &entry = map[ip];
        entry.mode = mode;
        entry.high = high;
        entry.low = low;
    }
    if (count >= 0 && read < count)
        damaged(QStringLiteral("%1 of %2 entries").arg(read).arg(count));
    else if (in.status() == QDataStream::Ok && !in.atEnd())
        damaged(QStringLiteral("bytes after the last entry"));
    return true;
}

QByteArray alarmDataBytes(const QMap<QString, GlobalMtAlarm> &map)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QStringLiteral("alarm") << qint32(map.size());
    for (auto it = map.constBegin(); it != map.constEnd(); ++it)
        out << it.key() << qint32(it->mode) << double(float(it->high)) << double(float(it->low));
    return bytes;
}

void readAlarmData()
{
    const QString path = alarmDataFilePath();
    QFile file(path);
    if (!file.exists()) {
        DamagedFileKeeper::MarkWhole(path);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        DamagedFileKeeper::MarkDamaged(path, QStringLiteral("cannot be read: ") + file.errorString());
        return;
    }
    // Entries are a few dozen bytes each: more than this is no table the client wrote, but
    // what it begins with is still read.
    const QByteArray bytes = file.read(kAlarmDataMaxBytes);
    QString damage;
    readAlarmDataBytes(bytes, GlobalMtAlarmMap(), &damage);
    if (damage.isEmpty() && file.size() > bytes.size())
        damage = QStringLiteral("%1 bytes, more than a table holds").arg(file.size());
    if (damage.isEmpty())
        DamagedFileKeeper::MarkWhole(path);
    else
        DamagedFileKeeper::MarkDamaged(path, damage);
}

void writeAlarmData()
{
    const QString path = alarmDataFilePath();
    QString error;
    if (!AtomicFileWrite::replaceFile(path, alarmDataBytes(GlobalMtAlarmMap()), &error, {},
                                      [&path] { return DamagedFileKeeper::KeepAsideBeforeSave(path); }))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Saving AlarmData.bin failed, previous file kept: ") + error;
}
