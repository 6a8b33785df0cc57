#pragma once
// Debian's MariaDB server for one test: a data folder made by mariadb-install-db in a
// temporary folder, reached only through a Unix socket there (no network), with a user that
// logs in with a password. Stopped (and startable again on the same data) by the test.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class MariaDbServer
{
public:
    MariaDbServer();
    ~MariaDbServer();

    bool start(QString *error);  // install (first time) and run; waits until it answers
    // Listens on 127.0.0.1 at a port free when start() looked (kept across restarts) as well
    // as on the socket; call before the first start.
    void listenOnLoopback() { m_loopback = true; }
    quint16 port() const { return m_port; }
    void kill();                 // SIGKILL, as a crash would
    // SIGSTOP and SIGCONT: a server that stops answering (its sockets still take connections
    // and statements, nothing comes back) and goes on again. pause() returns once every
    // thread of the server has stopped.
    void pause();
    void resume();
    bool running() const { return m_server.state() != QProcess::NotRunning; }

    QString socket() const { return m_dir.path() + QStringLiteral("/mysqld.sock"); }
    static QString user() { return QStringLiteral("logger"); }
    static QString password() { return QStringLiteral("log-pw-1"); }

    // Runs the `mariadb` CLI as root over the socket; the output in batch form (tab-separated).
    QString sql(const QString &statements, const QString &database = QString(), bool *ok = nullptr) const;

private:
    QTemporaryDir m_dir;
    QProcess m_server;
    bool m_installed = false;
    bool m_loopback = false;
    quint16 m_port = 0;
};
