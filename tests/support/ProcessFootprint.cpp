/*
 * Counts and parses what the kernel lists under /proc at each call, keeping nothing between
 * readings. A source that cannot be opened leaves its fields at 0, so a process that has gone
 * reads as empty, not as an error.
 */
#include "ProcessFootprint.h"

#include <QDir>
#include <QFile>
#include <QString>

ProcessFootprint ProcessFootprint::read(qint64 pid)
{
    const QString base = pid > 0 ? QStringLiteral("/proc/%1").arg(pid) : QStringLiteral("/proc/self");
    ProcessFootprint f;
    f.threads = int(QDir(base + "/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    QFile maps(base + "/maps");
    if (maps.open(QIODevice::ReadOnly))
        f.mappings = int(maps.readAll().count('\n'));
    QFile status(base + "/status");
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            // "VmRSS:    5120 kB" becomes three parts, so parts[1] gives 5120, already in kB.
            const QList<QByteArray> parts = line.simplified().split(' ');
            if (parts.size() < 2)
                continue;
            if (parts[0] == "VmSize:")
                f.virtualKb = parts[1].toLongLong();
            else if (parts[0] == "VmRSS:")
                f.residentKb = parts[1].toLongLong();
            else if (parts[0] == "VmHWM:")
                f.peakResidentKb = parts[1].toLongLong();
        }
    }
    return f;
}

bool ProcessFootprint::resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// GCC announces ThreadSanitizer by macro, Clang through __has_feature; the nested #if keeps that
// call away from preprocessors that lack it.
bool ProcessFootprint::residentIsWhatIsHeld()
{
#if defined(__SANITIZE_THREAD__)
    return false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
    return false;
#else
    return true;
#endif
#else
    return true;
#endif
}
