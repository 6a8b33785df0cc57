#include "RestorePoint.h"

#include "AppHelpers.h"
#include "AppPaths.h"
#include "AtomicFileWrite.h"
#include "SettingsFiles.h"
#include "TipDialogRef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSaveFile>

namespace {
bool g_requested = false;

bool askUser(const QString &question)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Tip"), question,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

QString livePath(const QString &name)
{
    return AppPaths::filePath(name);
}

QString copyPath(const QString &name)
{
    return RestorePoint::folder() + QLatin1Char('/') + name;
}
} // namespace

QString RestorePoint::folder()
{
    return AppPaths::filePath(QStringLiteral("restore"));
}

const QStringList &RestorePoint::fileNames()
{
    static const QStringList names = {QStringLiteral("gui.json"), QStringLiteral("debug.ini"),
                                      QStringLiteral("config")};
    return names;
}

bool RestorePoint::available()
{
    for (const QString &name : fileNames()) {
        if (!QFileInfo(copyPath(name)).isFile())
            return false;
    }
    return true;
}

bool RestorePoint::request(const Asker &ask)
{
    const QString question = QStringLiteral("Load snapshot configuration ?");
    if (!(ask ? ask(question) : askUser(question)))
        return false;
    g_requested = true;
    return true;
}

bool RestorePoint::replaceFile(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // The copy keeps the source's permissions ("gui.json" and "config" are owner-only).
    out.setPermissions(QFileInfo(source).permissions());
    return AtomicFileWrite::commit(out, bytes);
}

bool RestorePoint::create(const std::function<void()> &saveConfigFile, const Asker &ask)
{
    const QString question = QStringLiteral("Save as snapshot configuration ?");
    if (!(ask ? ask(question) : askUser(question)))
        return false;
    if (saveConfigFile)
        saveConfigFile();
    SettingsFiles::saveFourFiles();

    if (!QFileInfo(folder()).isDir()) {
        if (!QDir().mkpath(folder())) {
            logApp(QStringLiteral("mkpath restore Error"));
            showTip(QStringLiteral("mkpath restore Error"));
            return false;
        }
        logApp(QStringLiteral("mkpath restore success"));
    }
    bool all = true;
    for (const QString &name : fileNames()) {
        const bool ok = replaceFile(livePath(name), copyPath(name));
        logApp(QStringLiteral("copy %1 %2").arg(name, ok ? QStringLiteral("true") : QStringLiteral("false")));
        all = all && ok;
    }
    showTip(all ? QStringLiteral("Saved successfully") : QStringLiteral("Save failed"));
    return all;
}

bool RestorePoint::requested()
{
    return g_requested;
}

void RestorePoint::setRequested(bool requested)
{
    g_requested = requested;
}

void RestorePoint::applyAtExit(const QString &programPath, const Launcher &launch)
{
    for (const QString &name : fileNames()) {
        const bool ok = replaceFile(copyPath(name), livePath(name));
        logApp(QStringLiteral("copy from restore %1 %2").arg(name, ok ? QStringLiteral("true") : QStringLiteral("false")));
    }
    const QStringList arguments = {programPath};
    if (launch)
        launch(programPath, arguments);
    else
        QProcess::startDetached(programPath, arguments);
}
