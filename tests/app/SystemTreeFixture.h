// A fixture /proc and /sys tree for the system-information samplers and the gauges.
#pragma once

#include "SystemInfo.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Points the samplers at a temporary tree and clears that root at the end. The destructor body
// runs before dir is destroyed, so the samplers stop using the folder before it is removed. Only
// one fixture should exist at a time, as the root is shared by the program.
class SystemTreeFixture
{
public:
    SystemTreeFixture()
    {
        setSystemInfoRoot(dir.path());
    }
    ~SystemTreeFixture() { setSystemInfoRoot(QString()); }

    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = dir.path() + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT_TRUE returns from the function, so write() must stay void. Truncating lets a test
        // call it again with new numbers.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    void memory(qint64 total, qint64 available)
    {
        write("/proc/meminfo", QStringLiteral("MemTotal:       %1 kB\nMemFree:        1 kB\nMemAvailable:   %2 kB\n")
                                   .arg(total).arg(available).toLatin1());
    }
    // user nice system idle iowait irq softirq
    void cpu(qint64 user, qint64 system, qint64 idle)
    {
        // These counters are running totals, so pass growing values to imitate time going by.
        write("/proc/stat", QStringLiteral("cpu  %1 0 %2 %3 0 0 0 0 0 0\ncpu0 1 1 1 1\n")
                                .arg(user).arg(system).arg(idle).toLatin1());
    }
    void iface(const QString &name, int type, const char *state, const char *flags, const QByteArray &speed,
               quint64 rx)
    {
        const QString base = "/sys/class/net/" + name + "/";
        write(base + "type", QByteArray::number(type) + "\n");
        write(base + "operstate", QByteArray(state) + "\n");
        write(base + "flags", QByteArray(flags) + "\n");
        write(base + "speed", speed + "\n");
        write(base + "statistics/rx_bytes", QByteArray::number(rx) + "\n");
    }

    QTemporaryDir dir;
};
