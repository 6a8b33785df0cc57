#include "AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString overrideDir()
{
    const QByteArray env = qgetenv("MORAVEL_APP_DIR");
    if (env.isEmpty())
        return QString();
    return QDir::cleanPath(QDir::fromNativeSeparators(QString::fromLocal8Bit(env)));
}
}

QString AppPaths::appDir()
{
    const QString dir = overrideDir();
    if (!dir.isEmpty())
        return dir;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists: the executable's folder through /proc.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QDir::currentPath() : QFileInfo(exe).absolutePath();
}

QString AppPaths::filePath(const QString &relative)
{
    return appDir() + QLatin1Char('/') + relative;
}

QString AppPaths::configDir()
{
    const QString dir = overrideDir();
    if (!dir.isEmpty())
        return dir + QStringLiteral("/config");
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

QString AppPaths::prepareAppDir()
{
    const QString dir = appDir();
    if (!QDir().mkpath(dir) || !QFileInfo(dir).isDir())
        return QStringLiteral("cannot be created");
    // A file made and removed again: access rights alone do not tell (an administrator
    // passes them, and some file systems refuse every new file).
    QTemporaryFile probe(dir + QStringLiteral("/.write-check-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("cannot be written");
    return QString();
}
