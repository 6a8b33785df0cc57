#pragma once

// Names of the pictures, videos and sequences the client saves: storage folder, optional
// prefix or tag, the local time "yyyyMMdd_hhmmss" and the extension; the day-folder
// variants put the file in a folder "yyyyMMdd". Every "//" is collapsed to "/".
//
// A name is never handed out twice: when the plain name is already taken (the file exists,
// or the name was given to another caller in the same second) "_1", "_2", ... is added
// before the extension. All functions may run on any thread.

#include <QDateTime>
#include <QString>

#include <functional>

QString snapshotFileName();
QString captureFileName(const QString &prefix);
QString captureFileNameByDay(const QString &prefix);
QString aviFileName();
QString aviFileNameByDay(const QString &prefix);
QString mp4FileName();
QString recordBaseName(const QString &prefix); // without extension
QString seqFileName(const QString &tag);
QString alarmPictureFileName(const QString &prefix);
// The alarm-capture folder followed by `sub` (created when absent), "/", the time and ".jpg".
QString GetAlarmCaptureFilePath(const QString &sub);

// Deletes the picture day folders that are DeletePicturesDays to 100 days old.
void deleteOldPictureDirs();

// The clock the names are built from; an empty function restores the system clock.
using CaptureClock = std::function<QDateTime()>;
void setCaptureClock(CaptureClock clock);
