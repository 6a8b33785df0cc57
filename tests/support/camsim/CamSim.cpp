/*
 * Spawns the Python simulator with its standard output on a pipe, then follows it line by line.
 * start() sets m_pid and m_out, waitLine() consumes what arrives through m_buffered, and stop(),
 * which the destructor also calls, ends and reaps the child. The static methods need no running
 * child: they parse a record file or run the encoder once to its end.
 */
#include "CamSim.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

CamSim::~CamSim() { stop(); }

bool CamSim::start(const QStringList &args, const QString &netns)
{
    QStringList argv;
    if (!netns.isEmpty())
        argv << "ip" << "netns" << "exec" << netns;
    argv << QStringLiteral(MORAVEL_PYTHON) << "-B" << "-m" << "camsim" << args;
    std::vector<QByteArray> storage;
    for (const QString &a : argv)
        storage.push_back(a.toLocal8Bit());
    // These pointers lead into the arrays of `storage`, which must stay alive and unchanged until
    // posix_spawnp returns.
    std::vector<char *> cargv;
    for (QByteArray &a : storage)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    int pipeFds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made by dup2 lacks the flag
    // and stays as its stdout. With the parent's write end closed after the spawn, read() reports
    // the end once the child's side is gone.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    const QByteArray pythonPath = "PYTHONPATH=" + QByteArray(MORAVEL_SOURCE_DIR) + "/tests/sim";
    std::vector<char *> env;
    // An inherited PYTHONPATH is left out, so the child gets just the one appended below.
    for (char **e = environ; *e; ++e)
        if (qstrncmp(*e, "PYTHONPATH=", 11) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char *>(pythonPath.constData()));
    env.push_back(nullptr);
    const int rc = posix_spawnp(&m_pid, cargv[0], &actions, nullptr, cargv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        m_pid = -1;
        return false;
    }
    m_out = pipeFds[0];
    return true;
}

// Lines that do not match are dropped for good, so waits must follow the order of printing: with
// "a 1" and "b 2" buffered, waiting for "b " returns "2" and a later wait for "a " cannot find its
// line.
QString CamSim::waitLine(const QString &prefix, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        int newline;
        while ((newline = m_buffered.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(m_buffered.left(newline));
            m_buffered.remove(0, newline + 1);
            if (line.startsWith(prefix))
                return line.mid(prefix.size()).trimmed();
        }
        // The bound covers the whole call, not each poll; lines already buffered are looked at
        // even when it is 0.
        const qint64 left = timeoutMs - timer.elapsed();
        if (m_out < 0 || left <= 0)
            return QString();
        pollfd p{m_out, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the remaining time decides.
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char chunk[4096];
        const ssize_t n = ::read(m_out, chunk, sizeof chunk);
        // The end of the output gives the same null string as a timeout, only sooner.
        if (n <= 0)
            return QString();
        m_buffered.append(chunk, int(n));
    }
}

int CamSim::startCommand(const QStringList &args)
{
    if (!start(args))
        return 0;
    // A null string converts to 0, the failure value; the child may then still run until stop().
    return waitLine(QStringLiteral("camsim command port ")).toInt();
}

void CamSim::stop()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        // Polls 200 times, 10 ms apart, so the child has about 2 s to end on SIGTERM before
        // SIGKILL.
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = -1;
                break;
            }
            ::usleep(10000);
        }
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
        }
        m_pid = -1;
    }
    if (m_out >= 0)
        ::close(m_out);
    m_out = -1;
}

QList<QJsonObject> CamSim::records(const QString &path)
{
    QList<QJsonObject> list;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return list;
    // A line that is not valid JSON still adds an entry, an empty object.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            list << QJsonDocument::fromJson(line).object();
    return list;
}

QList<QJsonObject> CamSim::commandRequests(const QString &path)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : records(path))
        if (r.value("link").toString() == "command" && r.value("kind").toString() == "request")
            out << r;
    return out;
}

QList<QJsonObject> CamSim::commandRequests(const QString &path, uint32_t code)
{
    QList<QJsonObject> out;
    // A double holds each 32-bit code exactly, while toInt() would give 0 for one above
    // 2147483647. A record without a code counts as code 0.
    for (const QJsonObject &r : commandRequests(path))
        if (uint32_t(r.value("code").toDouble()) == code)
            out << r;
    return out;
}

QStringList CamSim::pelcoFrames(const QStringList &commands)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PYTHONPATH", QStringLiteral(MORAVEL_SOURCE_DIR) + "/tests/sim");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(MORAVEL_PYTHON), QStringList{"-B", "-m", "camsim.pelco_d"} + commands);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    // One frame per command or none at all, so a frame's index is its command's index.
    return lines.size() == commands.size() ? lines : QStringList();
}
