#pragma once
// Helpers of the intelligent-monitoring tests: a credential store in the test's folder with
// the project's protector, and a controller made on it.
#include "CredentialStore.h"
#include "SecretProtector.h"
#include "WIM_Control.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

struct MonitoringFolder
{
    QTemporaryDir dir;
    std::shared_ptr<SecretProtector> protector = std::make_shared<SecretProtector>(dir.path() + "/keys/secret.key");

    QString settingsPath() const { return dir.path() + "/Intelligentmonitoring.json"; }
    QString storePath() const { return dir.path() + "/config/credentials.json"; }

    std::shared_ptr<CredentialStore> store() const
    {
        auto p = protector;
        return std::make_shared<CredentialStore>(
            storePath(), [p](const QString &plain) { return p->protect(plain); },
            [p](const QString &text, QString *plain) { return p->unprotect(text, plain); });
    }
    std::unique_ptr<WIM_Control> control() const
    {
        auto c = std::make_unique<WIM_Control>(settingsPath(), store());
        c->setConnectFailurePrompt([](const QString &) {});
        return c;
    }
    void writeSettings(const QByteArray &bytes) const
    {
        QFile f(settingsPath());
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
    }
    QByteArray readSettings() const
    {
        QFile f(settingsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString storedPassword() const
    {
        QString pw;
        return store()->lookup(QStringLiteral("MsSqlServerConnect"), &pw) ? pw : QStringLiteral("<none>");
    }
    // Every byte of every file in the folder, to look for clear text.
    QByteArray allBytes() const
    {
        QProcess cat;
        cat.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("find \"$0\" -type f -exec cat {} +"), dir.path()});
        cat.waitForFinished(60000);
        return cat.readAllStandardOutput();
    }
};

// The controller leaves its connection name registered, as the program does; tests remove it.
inline void forgetConnection()
{
    if (QSqlDatabase::contains(QStringLiteral("MsSqlServerConnect")))
        QSqlDatabase::removeDatabase(QStringLiteral("MsSqlServerConnect"));
}
