/*
 * Turns kernel text files into gauge values. File paths go through rooted, so one prefix redirects
 * them. cpuLoad and networkLoad need two readings for a rate and keep the earlier one in
 * file-level variables without a lock; the other samplers hold nothing between calls. Calling
 * primeCpuSample first gives cpuLoad a starting point; otherwise its first result is measured from
 * zero counters, that is, since boot.
 */
#include "SystemInfo.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {
QString g_root;

struct CpuTimes
{
    int64_t idle = 0;
    int64_t kernel = 0; // includes idle, as the system times of the other platform do
    int64_t user = 0;
};
CpuTimes g_previousCpu;
// -1 means no reading is held; 64 bits leave room for it beside the whole 32-bit counter range.
int64_t g_previousOctets = -1;

QString rooted(const QString &path)
{
    return g_root + path;
}

QByteArray readFile(const QString &path, bool *ok = nullptr)
{
    QFile f(rooted(path));
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok)
        *ok = opened;
    // Reads to the end instead of relying on the file size, which /proc reports as 0.
    return opened ? f.readAll() : QByteArray();
}

// The first "cpu" line of /proc/stat in 100-ns units; false when unreadable.
bool readCpuTimes(CpuTimes &times)
{
    const QByteArray stat = readFile(QStringLiteral("/proc/stat"));
    for (const QByteArray &line : stat.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        // The exact match takes the line of totals and passes over "cpu0", "cpu1" and so on.
        if (f.isEmpty() || f[0] != "cpu" || f.size() < 5)
            continue;
        auto field = [&](int i) -> int64_t { return i < f.size() ? f[i].toLongLong() : 0; };
        // Nice time counts as user, both interrupt columns as system, and waiting for I/O as idle;
        // a missing column gives 0.
        const int64_t user = field(1) + field(2);
        const int64_t system = field(3) + field(6) + field(7);
        const int64_t idle = field(4) + field(5);
        long hz = ::sysconf(_SC_CLK_TCK);
        if (hz <= 0)
            hz = 100;
        // At 100 ticks per second one tick is 100,000 units.
        const int64_t unit = 10000000 / hz; // 100-ns units per clock tick
        times.idle = idle * unit;
        times.kernel = (system + idle) * unit;
        times.user = user * unit;
        return true;
    }
    return false;
}
}

void setSystemInfoRoot(const QString &root)
{
    g_root = root;
    // Counters from different trees cannot be subtracted, so both samples start afresh.
    g_previousCpu = CpuTimes();
    g_previousOctets = -1;
}

QString systemInfoRoot()
{
    return g_root;
}

int64_t fileTimeDiff(int64_t earlier, int64_t later)
{
    return later - earlier;
}

double cpuLoad()
{
    CpuTimes now;
    if (!readCpuTimes(now))
        return 0;
    const int64_t total = fileTimeDiff(g_previousCpu.kernel, now.kernel) + fileTimeDiff(g_previousCpu.user, now.user);
    if (total == 0)
        return 0;
    // Kernel time already contains idle, so idle comes off the total once: differences of 900
    // kernel, 700 idle and 100 user give total 1,000, busy 300 and load 30.
    const int64_t busy = total - fileTimeDiff(g_previousCpu.idle, now.idle);
    const int64_t load = busy * 100 / total;
    g_previousCpu = now;
    return static_cast<double>(load < 0 ? -load : load);
}

void primeCpuSample()
{
    CpuTimes now;
    if (readCpuTimes(now))
        g_previousCpu = now;
    QThread::msleep(1000);
}

int memoryLoad()
{
    bool ok = false;
    const QByteArray info = readFile(QStringLiteral("/proc/meminfo"), &ok);
    if (!ok)
        return -1;
    qint64 total = -1, available = -1;
    for (const QByteArray &line : info.split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 2)
            continue;
        if (f[0] == "MemTotal:")
            total = f[1].toLongLong();
        else if (f[0] == "MemAvailable:")
            available = f[1].toLongLong();
    }
    if (total <= 0 || available < 0 || available > total)
        return -1;
    // With 8,000 total and 6,000 available the result is 25.
    return static_cast<int>((total - available) * 100 / total);
}

double networkLoad()
{
    const QDir dir(rooted(QStringLiteral("/sys/class/net")));
    if (!dir.exists())
        return -1;
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString base = QStringLiteral("/sys/class/net/") + name + QLatin1Char('/');
        bool ok = false;
        const int type = readFile(base + QStringLiteral("type"), &ok).trimmed().toInt();
        if (!ok)
            return -1;
        // Administratively up (IFF_UP), operational, and Ethernet-framed (wired or wireless).
        const uint flags = readFile(base + QStringLiteral("flags")).trimmed().toUInt(nullptr, 16);
        const QByteArray state = readFile(base + QStringLiteral("operstate")).trimmed();
        if (!(flags & 0x1) || state != "up" || type != 1)
            continue;
        // The counter is taken as the 32-bit count the gauge was made for; a wrap between two
        // samples is then a plain modular difference, never a negative or huge load.
        const quint32 octets = static_cast<quint32>(
            readFile(base + QStringLiteral("statistics/rx_bytes")).trimmed().toULongLong());
        // Calls work in pairs: the first stores the counter and returns 0, the second uses it up
        // and clears it for a new pair.
        if (g_previousOctets < 0) {
            g_previousOctets = octets;
            return 0;
        }
        // Going from 4,294,967,290 to 10 gives 16.
        const quint32 difference = octets - static_cast<quint32>(g_previousOctets);
        g_previousOctets = -1;
        bool speedOk = false;
        const qint64 megabits = readFile(base + QStringLiteral("speed")).trimmed().toLongLong(&speedOk);
        if (!speedOk || megabits <= 0)
            return 0;
        const double bitsPerSecond = static_cast<double>(megabits) * 1000000.0;
        // 800 is 8 bits per byte times 100 percent, with the samples taken as one second apart:
        // 1,250,000 bytes on a 100 Mbit/s link give 10.
        return static_cast<double>(difference) * 800.0 / bitsPerSecond;
    }
    return 0;
}

void osName(char *buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    QString name;
    const QByteArray release = readFile(QStringLiteral("/etc/os-release"));
    for (const QByteArray &line : release.split('\n'))
        if (line.startsWith("PRETTY_NAME=")) {
            name = QString::fromUtf8(line.mid(12)).trimmed();
            if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
                name = name.mid(1, name.size() - 2);
        }
    if (name.isEmpty())
        name = QStringLiteral("unknown OperatingSystem.");
    // Cut after the UTF-8 conversion because the limit is in bytes: size 46 keeps at most 45 plus
    // the terminator.
    const QByteArray bytes = name.toUtf8().left(size - 1);
    std::memcpy(buffer, bytes.constData(), static_cast<size_t>(bytes.size()));
    buffer[bytes.size()] = '\0';
}

int nowText(char *buffer)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The 7 characters of prefix, 19 of date and time and the terminator fill exactly 27 bytes.
    std::strftime(buffer, 27, "Now is %Y-%m-%d %H:%M:%S", &local);
    return 0;
}
