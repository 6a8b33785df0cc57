/*
 * Sets up a throwaway database for a test on SQLite or MariaDB and runs checking SQL there through
 * a command-line client. One server is shared by the whole binary: the first MariaDB request
 * starts it, and a failed start is remembered, not retried. makeBackend fills in the settings, and
 * TempLogBackend::sql picks its client by the same label.
 */
#include "TempLogBackends.h"

#include <QProcess>

namespace {
std::unique_ptr<MariaDbServer> g_server;
QString g_serverError;
bool g_tried = false;
int g_databases = 0;
} // namespace

MariaDbServer *sharedMariaDb(QString *error)
{
    if (!g_tried) {
        g_tried = true;
        g_server = std::make_unique<MariaDbServer>();
        if (!g_server->start(&g_serverError))
            g_server.reset();
    }
    if (error)
        *error = g_serverError;
    return g_server.get();
}

// g_tried stays true, so later calls of sharedMariaDb return null instead of starting a second
// server.
void stopSharedMariaDb() { g_server.reset(); }

QString TempLogBackend::sql(const QString &statements, bool *ok) const
{
    if (label == QLatin1String("mariadb"))
        return g_server ? g_server->sql(statements, settings.databaseName, ok) : QString();
    QProcess cli;
    cli.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), QStringLiteral("-cmd"),
                                          QStringLiteral(".timeout 30000"), settings.file, statements});
    const bool done = cli.waitForFinished(120000) && cli.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromUtf8(done ? cli.readAllStandardOutput() : cli.readAllStandardError()).trimmed();
}

TempLogBackend makeBackend(const QString &label, QTemporaryDir &dir)
{
    TempLogBackend b;
    b.label = label;
    if (label == QLatin1String("mariadb")) {
        b.settings.driver = QStringLiteral("QMYSQL");
        if (MariaDbServer *server = sharedMariaDb(nullptr))
            b.settings.socket = server->socket();
        b.settings.user = MariaDbServer::user();
        b.settings.password = MariaDbServer::password();
        b.settings.databaseName = QStringLiteral("templog_%1").arg(++g_databases);
    } else {
        b.settings.driver = QStringLiteral("QSQLITE");
        // The file name is fixed, so two SQLite backends are separate only if their directories
        // differ.
        b.settings.file = dir.path() + QStringLiteral("/temperaturelog.db");
    }
    return b;
}
