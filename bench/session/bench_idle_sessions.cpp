// Idle cost of measurement sessions: a process with four kind-1 sessions and no camera, next
// to an idle Qt program and to the same sessions waiting in 1 ms slices, all running side by
// side in one run. Reads each process's context switches (voluntary and non-voluntary, summed
// over its threads) and CPU time from /proc over the same interval.
//
//   bench_idle_sessions [--seconds N]        runs the comparison (default 10 s)
//   bench_idle_sessions --role idle|sessions [--receive-wait-ms N]   one child

#include "FakeSessionDecoder.h"
#include "PyranoThread.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Running totals read from /proc at one moment. The kernel counts upwards, so a figure is only
// useful as the difference between two samples. What could not be read stays 0.
struct Sample
{
    qint64 switches = 0;
    qint64 cpuTicks = 0;
    int threads = 0;
    QMap<QString, qint64> byThreadName; // switches per thread name
};

// Returns the number after key on the first line that begins with it, or 0 if no line does.
// Matching at the line start matters, because "voluntary_ctxt_switches:" is also the tail of
// "nonvoluntary_ctxt_switches:".
qint64 statusValue(const QByteArray &status, const QByteArray &key)
{
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().toLongLong();
    return 0;
}

Sample sample(qint64 pid)
{
    Sample s;
    const QString base = QStringLiteral("/proc/%1").arg(pid);
    const QStringList tasks = QDir(base + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    s.threads = int(tasks.size());
    for (const QString &task : tasks) {
        QFile status(base + "/task/" + task + "/status");
        // A thread can end between the listing and this open. It is then left out of the sums but
        // still counted in threads.
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        const qint64 n = statusValue(text, "voluntary_ctxt_switches:") + statusValue(text, "nonvoluntary_ctxt_switches:");
        s.switches += n;
        QFile comm(base + "/task/" + task + "/comm");
        // Threads may share a name, so their switches add up under one key.
        if (comm.open(QIODevice::ReadOnly))
            s.byThreadName[QString::fromUtf8(comm.readAll().trimmed())] += n;
    }
    // utime and stime: fields 14 and 15, counted after the command name's closing parenthesis.
    QFile stat(base + "/stat");
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray text = stat.readAll();
        // The name may itself hold spaces or parentheses, so splitting starts two characters after
        // the last one. Index 0 is then field 3, which puts field 14 at index 11 and field 15 at
        // index 12.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 13)
            s.cpuTicks = fields[11].toLongLong() + fields[12].toLongLong();
    }
    return s;
}

// Binding to port 0 lets the system pick a free port. The socket closes on return, which frees the
// number for the caller.
int freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return socket.localPort();
}

// A loopback port where nothing listens: the sessions' command channels are refused there.
int closedTcpPort()
{
    QTcpServer server;
    server.listen(QHostAddress(QHostAddress::LocalHost), 0);
    return server.serverPort();
}

int runChild(const QString &role, int receiveWaitMs)
{
    if (role == "idle")
        return qApp->exec();
    // Declared before sessions and so destroyed after them, because each session is given a raw
    // pointer to its decoder. The unique_ptr keeps that address fixed while the vector grows.
    std::vector<std::unique_ptr<FakeSessionDecoder>> decoders;
    std::vector<std::unique_ptr<PyranoThread>> sessions;
    for (int i = 0; i < 4; ++i) {
        decoders.push_back(std::make_unique<FakeSessionDecoder>());
        sessions.push_back(std::make_unique<PyranoThread>());
        PyranoThread &s = *sessions.back();
        SessionTiming timing;
        // 0 keeps the wait that SessionTiming starts with; main passes 1 to the third child only.
        if (receiveWaitMs > 0)
            timing.receiveWaitMs = receiveWaitMs;
        s.SetTiming(timing);
        s.SetDecoder(decoders.back().get());
        s.SetDeviceAddress("127.0.0.1", closedTcpPort());
        s.SetLocalUdpPort(freeUdpPort());
        s.startSession();
    }
    const int rc = qApp->exec();
    for (auto &s : sessions)
        s->stopSession();
    return rc;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Gives the fallback when the name is absent or is the last argument. Text that is not a
    // number becomes 0 through toInt.
    auto option = [&](const QString &name, int fallback) {
        const int i = args.indexOf(name);
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    // The children are this same executable started with --role. This branch has to return before
    // the comparison, or each child would start three more.
    const int roleAt = args.indexOf("--role");
    if (roleAt >= 0 && roleAt + 1 < args.size())
        return runChild(args[roleAt + 1], option("--receive-wait-ms", 0));

    const int seconds = option("--seconds", 10);
    QTemporaryDir appDir;
    struct Child
    {
        const char *name;
        QStringList args;
        QProcess process;
        Sample before, after;
        // QProcess cannot be copied, so the array's braces build each Child in place through this
        // constructor.
        Child(const char *n, const QStringList &a)
            : name(n)
            , args(a)
        {
        }
    };
    Child children[] = {
        {"idle Qt program", {"--role", "idle"}},
        {"4 sessions, sliced waits", {"--role", "sessions"}},
        {"4 sessions, 1 ms waits (former)", {"--role", "sessions", "--receive-wait-ms", "1"}},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("MORAVEL_APP_DIR", appDir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    for (Child &c : children) {
        c.process.setProcessEnvironment(env);
        c.process.setStandardOutputFile(QProcess::nullDevice());
        c.process.setStandardErrorFile(QProcess::nullDevice());
        c.process.start(app.applicationFilePath(), c.args);
        // Returning here destroys the array, and QProcess's destructor kills the children already
        // started.
        if (!c.process.waitForStarted()) {
            std::fprintf(stderr, "cannot start %s\n", c.name);
            return 1;
        }
    }
    QThread::sleep(3); // start-up settles: sessions past their start delay, channels retrying
    for (Child &c : children)
        c.before = sample(c.process.processId());
    QElapsedTimer timer;
    timer.start();
    QThread::sleep(unsigned(seconds));
    // The rates divide by the measured time, since the sleep can overrun the requested seconds.
    const double elapsed = double(timer.elapsed()) / 1000.0;
    for (Child &c : children)
        c.after = sample(c.process.processId());
    const double ticks = double(sysconf(_SC_CLK_TCK));
    std::printf("%-34s %14s %12s %8s\n", "process", "switches/s", "CPU % core", "threads");
    for (Child &c : children) {
        const double rate = double(c.after.switches - c.before.switches) / elapsed;
        // Share of one core: with 100 ticks per second, 50 ticks over 10 s is 0.5 s of CPU time,
        // or 5 %. Several busy threads can exceed 100.
        const double cpu = 100.0 * double(c.after.cpuTicks - c.before.cpuTicks) / ticks / elapsed;
        std::printf("%-34s %14.1f %12.2f %8d\n", c.name, rate, cpu, c.after.threads);
        // A thread name missing from the first sample counts from 0, the default that value()
        // returns.
        for (auto it = c.after.byThreadName.cbegin(); it != c.after.byThreadName.cend(); ++it)
            std::printf("    %-30s %14.1f\n", qPrintable(it.key()),
                        double(it.value() - c.before.byThreadName.value(it.key())) / elapsed);
    }
    std::printf("interval %.1f s\n", elapsed);
    for (Child &c : children) {
        c.process.terminate();
        // A child that has not ended 10 s after the polite request is killed, so none outlives the
        // run.
        if (!c.process.waitForFinished(10000)) {
            c.process.kill();
            c.process.waitForFinished();
        }
    }
    return 0;
}
