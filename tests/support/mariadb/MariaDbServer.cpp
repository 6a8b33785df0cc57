#include "MariaDbServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcessEnvironment>
#include <QFile>
#include <QThread>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

MariaDbServer::MariaDbServer() = default;

MariaDbServer::~MariaDbServer()
{
    if (running()) {
        m_server.terminate();
        if (!m_server.waitForFinished(30000))
            kill();
    }
}

QString MariaDbServer::sql(const QString &statements, const QString &database, bool *ok) const
{
    QProcess cli;
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("-uroot"), QStringLiteral("--socket=") + socket(),
                     QStringLiteral("--batch"), QStringLiteral("--skip-column-names")};
    if (!database.isEmpty())
        args << database;
    args << QStringLiteral("-e") << statements;
    cli.start(QStringLiteral("mariadb"), args);
    const bool done = cli.waitForFinished(120000) && cli.exitStatus() == QProcess::NormalExit && cli.exitCode() == 0;
    if (ok)
        *ok = done;
    return QString::fromUtf8(done ? cli.readAllStandardOutput() : cli.readAllStandardError()).trimmed();
}

bool MariaDbServer::start(QString *error)
{
    const QString data = m_dir.path() + QStringLiteral("/data");
    // Temporary tables of each server in its own folder: servers of tests running side by
    // side never meet in /tmp.
    const QString tmp = m_dir.path() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp);
    m_server.setProcessEnvironment(env);
    if (!m_installed) {
        QProcess install;
        install.setProcessEnvironment(env);
        install.start(QStringLiteral("mariadb-install-db"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                       QStringLiteral("--auth-root-authentication-method=normal"), QStringLiteral("--skip-test-db"), QStringLiteral("--tmpdir=") + tmp,
                       QStringLiteral("--user=") + (geteuid() == 0 ? QStringLiteral("root") : QString::fromLocal8Bit(qgetenv("USER")))});
        if (!install.waitForFinished(180000) || install.exitCode() != 0) {
            *error = QStringLiteral("mariadb-install-db failed: ") + QString::fromLocal8Bit(install.readAllStandardError());
            return false;
        }
    }
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                     QStringLiteral("--socket=") + socket(),
                     QStringLiteral("--pid-file=") + m_dir.path() + QStringLiteral("/mysqld.pid"),
                     QStringLiteral("--log-error=") + m_dir.path() + QStringLiteral("/error.log"),
                     QStringLiteral("--innodb-buffer-pool-size=256M"), QStringLiteral("--innodb-log-file-size=256M"),
                     // A test server: commits reach the OS at once (a killed server keeps them), synced once a
                     // second; no double writes.
                     QStringLiteral("--innodb-flush-log-at-trx-commit=2"), QStringLiteral("--innodb-doublewrite=0"),
                     QStringLiteral("--skip-log-bin"), QStringLiteral("--tmpdir=") + tmp};
    if (geteuid() == 0)
        args << QStringLiteral("--user=root");
    if (m_loopback) {
        if (m_port == 0) {
            // A port nobody holds right now; a server that cannot bind it ends at once and
            // start() reports it.
            const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            socklen_t len = sizeof(addr);
            if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0
                || ::getsockname(probe, reinterpret_cast<sockaddr *>(&addr), &len) != 0) {
                if (probe >= 0)
                    ::close(probe);
                *error = QStringLiteral("no free loopback port");
                return false;
            }
            m_port = ntohs(addr.sin_port);
            ::close(probe);
        }
        args << QStringLiteral("--bind-address=127.0.0.1") << QStringLiteral("--port=%1").arg(m_port)
             << QStringLiteral("--skip-name-resolve");
    } else {
        args << QStringLiteral("--skip-networking");
    }
    // The server's messages go to its error log; it dies with the test, so a test that ends
    // abruptly leaves no server (nor a pipe that keeps ctest waiting).
    m_server.setStandardOutputFile(QProcess::nullDevice());
    m_server.setStandardErrorFile(QProcess::nullDevice());
    m_server.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--pdeathsig"), QStringLiteral("KILL"),
                                                          QStringLiteral("/usr/sbin/mariadbd")} + args);
    if (!m_server.waitForStarted(30000)) {
        *error = QStringLiteral("mariadbd did not start");
        return false;
    }
    // Answering: a generous cap for a loaded machine.
    QDeadlineTimer deadline(120000);
    bool ok = false;
    while (!deadline.hasExpired() && running()) {
        sql(QStringLiteral("select 1"), QString(), &ok);
        if (ok)
            break;
        QThread::msleep(200);
    }
    if (!ok) {
        QFile log(m_dir.path() + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        *error = QStringLiteral("mariadbd does not answer: ") + QString::fromLocal8Bit(log.readAll().right(2000));
        return false;
    }
    if (!m_installed) {
        sql(QStringLiteral("CREATE USER '%1'@'localhost' IDENTIFIED BY '%2'; GRANT ALL ON *.* TO '%1'@'localhost';")
                .arg(user(), password()),
            QString(), &ok);
        if (!ok) {
            *error = QStringLiteral("cannot create the test user");
            return false;
        }
        m_installed = true;
    }
    return true;
}

void MariaDbServer::kill()
{
    if (!running())
        return;
    m_server.kill();
    m_server.waitForFinished(30000);
}

void MariaDbServer::pause()
{
    if (!running())
        return;
    const qint64 pid = m_server.processId();
    ::kill(pid_t(pid), SIGSTOP);
    // The signal reaches each thread of the server on its own: stopped once every one of
    // them says so (state T), and nothing can answer any more. A generous cap.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired()) {
        bool all = true;
        for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks + QLatin1Char('/') + task + QStringLiteral("/stat"));
            if (!stat.open(QIODevice::ReadOnly))
                continue; // a thread that ended meanwhile
            const QByteArray text = stat.readAll();
            const int end = text.lastIndexOf(')');
            if (end < 0 || text.mid(end + 2, 1) != "T") {
                all = false;
                break;
            }
        }
        if (all)
            return;
        QThread::msleep(10);
    }
}

void MariaDbServer::resume()
{
    if (running())
        ::kill(pid_t(m_server.processId()), SIGCONT);
}
