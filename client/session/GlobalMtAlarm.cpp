#include "GlobalMtAlarm.h"

#include "AppPaths.h"

#include <QDataStream>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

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

bool readAlarmDataBytes(const QByteArray &bytes, QMap<QString, GlobalMtAlarm> &map)
{
    QDataStream in(bytes);
    QString marker;
    in >> marker;
    if (in.status() != QDataStream::Ok || marker != QLatin1String("alarm"))
        return false;
    qint32 count = 0;
    in >> count;
    // The count is not trusted: reading ends with the last complete entry of the data.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        QString ip;
        qint32 mode = 0;
        double high = 0.0, low = 0.0;
        in >> ip >> mode >> high >> low;
        if (in.status() != QDataStream::Ok) {
            qWarning() << "Reruvere-VID: AlarmData.bin: truncated after" << i << "of" << count << "entries";
            break;
        }
        GlobalMtAlarm &entry = map[ip];
        entry.mode = mode;
        entry.high = high;
        entry.low = low;
    }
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
    QFile file(alarmDataFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    readAlarmDataBytes(file.readAll(), GlobalMtAlarmMap());
}

void writeAlarmData()
{
    QSaveFile file(alarmDataFilePath());
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(alarmDataBytes(GlobalMtAlarmMap()));
    file.commit();
}
