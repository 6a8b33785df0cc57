/*
 * Builds a time-stamped .avi path and reserves it for the life of the process.
 */
#include "AlarmRecordFilePath.h"

#include "DebugExeParams.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <mutex>
#include <set>

QString GetAlarmRecordFilePath(const QString &subFolder)
{
    static std::mutex lock;
    static std::set<QString> given;
    QString folder = alarmCaptureDir;
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';
    folder += subFolder + '/';
    QDir().mkpath(folder);
    const QString stem = folder + QDateTime::currentDateTime().toString("yyyyMMdd_hhmmss");
    // Held over both search and insert, so two threads cannot pick the same name.
    std::lock_guard<std::mutex> guard(lock);
    QString path = stem + ".avi";
    for (int n = 1; given.count(path) || QFileInfo::exists(path); ++n)
        path = stem + QString("_%1.avi").arg(n);
    // Remembered because the file may not exist yet.
    given.insert(path);
    return path;
}
