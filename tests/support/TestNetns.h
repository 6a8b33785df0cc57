#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <functional>
#include <thread>

// A network namespace made by a test and removed when the object goes. Work runs inside it
// on a helper thread that joins the namespace (a network namespace is per thread), so the
// test process itself never leaves the root namespace.
class TestNetns
{
public:
    explicit TestNetns(const QString &tag)
        : m_name(QStringLiteral("mvw_%1_%2").arg(tag).arg(::getpid()))
    {
        run({QStringLiteral("netns"), QStringLiteral("del"), m_name});
        m_ok = run({QStringLiteral("netns"), QStringLiteral("add"), m_name})
               && ip({QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
    }
    ~TestNetns() { run({QStringLiteral("netns"), QStringLiteral("del"), m_name}); }
    TestNetns(const TestNetns &) = delete;
    TestNetns &operator=(const TestNetns &) = delete;

    bool ok() const { return m_ok; }
    QString name() const { return m_name; }

    // `ip -n <ns> args...`; true on exit code 0.
    bool ip(const QStringList &args, QByteArray *out = nullptr) const
    {
        return run(QStringList {QStringLiteral("-n"), m_name} + args, out);
    }

    // A veth pair inside the namespace (the kernel here may lack the dummy link type); both
    // ends come up unless `up` is false for the first end.
    bool addLinkPair(const QString &name, const QString &peer, bool up = true) const
    {
        return ip({QStringLiteral("link"), QStringLiteral("add"), name, QStringLiteral("type"), QStringLiteral("veth"),
                   QStringLiteral("peer"), QStringLiteral("name"), peer})
               && ip({QStringLiteral("link"), QStringLiteral("set"), peer, QStringLiteral("up")})
               && (!up || ip({QStringLiteral("link"), QStringLiteral("set"), name, QStringLiteral("up")}));
    }

    // Runs fn on a thread inside the namespace; false when the namespace cannot be joined.
    bool runInside(const std::function<void()> &fn) const
    {
        bool joined = false;
        std::thread worker([&] {
            const QByteArray path = QStringLiteral("/run/netns/%1").arg(m_name).toLocal8Bit();
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                return;
            joined = ::setns(fd, CLONE_NEWNET) == 0;
            ::close(fd);
            if (joined)
                fn();
        });
        worker.join();
        return joined;
    }

    // A program run inside the namespace through `ip netns exec`.
    QStringList execPrefix() const { return {QStringLiteral("netns"), QStringLiteral("exec"), m_name}; }

    static bool run(const QStringList &args, QByteArray *out = nullptr, int timeoutMs = 10000)
    {
        QProcess p;
        p.start(QStringLiteral("ip"), args);
        if (!p.waitForFinished(timeoutMs))
            return false;
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

private:
    QString m_name;
    bool m_ok = false;
};
