#include "CaptureFileNames.h"

#include "DebugExeParams.h"
#include "ProgramSettings.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <mutex>

namespace {

// std::mutex rather than QMutex: ThreadSanitizer sees through it.
std::mutex &nameMutex()
{
    static std::mutex mutex;
    return mutex;
}

CaptureClock &clockFunction()
{
    static CaptureClock clock;
    return clock;
}

// The names handed out during the current second (guarded by nameMutex).
QString &issuedStamp()
{
    static QString stamp;
    return stamp;
}

QSet<QString> &issuedNames()
{
    static QSet<QString> names;
    return names;
}

QDateTime now()
{
    std::lock_guard<std::mutex> lock(nameMutex());
    const CaptureClock &clock = clockFunction();
    return clock ? clock() : QDateTime::currentDateTime();
}

QString stampOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyyMMdd_hhmmss"));
}

QString dayOf(const QDateTime &t)
{
    return t.toString(QStringLiteral("yyyyMMdd"));
}

QString collapse(QString path)
{
    return path.replace(QStringLiteral("//"), QStringLiteral("/"));
}

// True when a file `base` + "." + anything exists (a recording base name in use).
bool baseInUse(const QString &base)
{
    const QFileInfo info(base);
    if (info.exists())
        return true;
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList entries = info.dir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &entry : entries)
        if (entry.startsWith(prefix))
            return true;
    return false;
}

// Makes `base` + `extension` unique among existing files and names issued this second.
QString uniqueName(const QString &stamp, const QString &base, const QString &extension)
{
    std::lock_guard<std::mutex> lock(nameMutex());
    if (issuedStamp() != stamp) {
        issuedStamp() = stamp;
        issuedNames().clear();
    }
    auto taken = [&](const QString &candidate) {
        if (issuedNames().contains(candidate))
            return true;
        return extension.isEmpty() ? baseInUse(candidate) : QFileInfo::exists(candidate);
    };
    QString name = base + extension;
    for (int n = 1; taken(name) && n <= 100000; ++n)
        name = base + QLatin1Char('_') + QString::number(n) + extension;
    issuedNames().insert(name);
    return name;
}

// folder + "/" + prefix + stamp + extension.
QString inFolder(QString ProgramSettingsValues::*folderSetting, const QString &prefix, const QString &extension)
{
    const QDateTime t = now();
    const QString stamp = stampOf(t);
    const QString base = collapse(ProgramSettings::snapshot().get()->*folderSetting + QLatin1Char('/') + prefix + stamp);
    return uniqueName(stamp, base, extension);
}

// folder + "/" + day + "/" + prefix + stamp + extension; the day folder is created first.
QString inDayFolder(QString ProgramSettingsValues::*folderSetting, const QString &prefix, const QString &extension)
{
    const QDateTime t = now();
    const QString stamp = stampOf(t);
    const QString dayFolder = ProgramSettings::snapshot().get()->*folderSetting + QLatin1Char('/') + dayOf(t);
    if (!QFileInfo(dayFolder).isDir() && !QDir().mkdir(dayFolder))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Cannot create day folder ") + dayFolder;
    const QString base = collapse(dayFolder + QLatin1Char('/') + prefix + stamp);
    return uniqueName(stamp, base, extension);
}

} // namespace

void setCaptureClock(CaptureClock clock)
{
    std::lock_guard<std::mutex> lock(nameMutex());
    clockFunction() = std::move(clock);
}

QString snapshotFileName()
{
    return inFolder(&ProgramSettingsValues::defaultImgPath, QString(), QStringLiteral(".jpg"));
}

QString captureFileName(const QString &prefix)
{
    return inFolder(&ProgramSettingsValues::defaultImgPath, prefix, QStringLiteral(".jpg"));
}

QString captureFileNameByDay(const QString &prefix)
{
    return inDayFolder(&ProgramSettingsValues::defaultImgPath, prefix, QStringLiteral(".jpg"));
}

QString aviFileName()
{
    return inFolder(&ProgramSettingsValues::defaultVideoPath, QString(), QStringLiteral(".avi"));
}

QString aviFileNameByDay(const QString &prefix)
{
    return inDayFolder(&ProgramSettingsValues::defaultVideoPath, prefix, QStringLiteral(".avi"));
}

QString mp4FileName()
{
    return inFolder(&ProgramSettingsValues::defaultVideoPath, QString(), QStringLiteral(".mp4"));
}

QString recordBaseName(const QString &prefix)
{
    return inFolder(&ProgramSettingsValues::defaultVideoPath, prefix, QString());
}

QString seqFileName(const QString &tag)
{
    const QDateTime t = now();
    const QString stamp = stampOf(t);
    QString folder = ProgramSettings::snapshot()->defaultSeqPath;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QLatin1Char('/');
    const QString base = collapse(folder + stamp + QLatin1Char('_') + tag);
    return uniqueName(stamp, base, QStringLiteral(".seq"));
}

QString alarmPictureFileName(const QString &prefix)
{
    return inFolder(&ProgramSettingsValues::AlarmLogDir, prefix, QStringLiteral(".jpg"));
}

void deleteOldPictureDirs()
{
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    const int days = settings->DeletePicturesDays;
    if (days < 1 || days > 100)
        return;
    const QDateTime t = now();
    const QString folder = settings->defaultImgPath;
    for (int k = 100; k >= days; --k) {
        const QString dir = folder + QLatin1Char('/') + dayOf(t.addDays(-k));
        if (!QFileInfo(dir).isDir())
            continue;
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Try to Delete OldPicDir ") + dir;
        const bool ok = QDir(dir).removeRecursively();
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Finish Delete OldPicDir ")
                + (ok ? QStringLiteral("true") : QStringLiteral("false"));
    }
}

QString GetAlarmCaptureFilePath(const QString &sub)
{
    const QDateTime t = now();
    const QString stamp = stampOf(t);
    const QString folder = collapse(ProgramSettings::snapshot()->alarmCaptureDir + sub);
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Cannot create alarm capture folder ") + folder;
    return uniqueName(stamp, collapse(folder + QLatin1Char('/') + stamp), QStringLiteral(".jpg"));
}
