/*
 * Waits for the client's crash record, shows the notice and restarts the program. run goes through
 * these steps in order and stops early when no valid record arrives or the notice is not
 * confirmed. Before a restart it reads the saved crash times, works out a delay from them, saves
 * the list with the new crash and then waits. The history lives in a file because every restarted
 * client gets a new watchdog process.
 */
#include "CrashSupervisor.h"

#include "AppHelpers.h"
#include "AppPaths.h"
#include "AppTiming.h"
#include "AtomicFileWrite.h"
#include "CrashRecord.h"
#include "DlgWarning.h"

#include <QDebug>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>

#include <unistd.h>

namespace {

QByteArray readRecord(int fd)
{
    // Blocks until the client writes its record or its end of the pipe closes.
    QByteArray bytes;
    char buffer[CrashRecord::kSize];
    while (bytes.size() < CrashRecord::kSize) {
        // Asks only for the bytes still missing: after 10 bytes the next read takes at most 14. An
        // interrupted read is repeated; end of file or another error returns what has arrived,
        // which unpack rejects when it is short.
        const ssize_t n = read(fd, buffer, sizeof buffer - size_t(bytes.size()));
        if (n > 0)
            bytes.append(buffer, int(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    return bytes;
}

QString historyPath()
{
    return AppPaths::filePath(QStringLiteral("crash-history"));
}

void waitMs(int ms)
{
    if (ms <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// With baseMs 5000, the third crash inside the window waits 10000 ms, the fourth 20000 and the
// fifth 40000. The eighth would reach 320000 and is cut to the cap of 300000.
int CrashSupervisor::backoffMs(const QList<qint64> &earlierCrashes, qint64 now, int windowMs, int baseMs)
{
    int recent = 1; // this one
    for (qint64 t : earlierCrashes) {
        // Times later than now, as after the clock was set back, do not count.
        if (now - t >= 0 && now - t < windowMs)
            ++recent;
    }
    if (recent <= 2)
        return 0;
    const qint64 cap = 5 * 60 * 1000;
    // A base of 0 is raised to 1, since doubling 0 would never give a delay.
    qint64 delay = qMax(baseMs, 1) * 2LL;
    for (int i = 3; i < recent && delay < cap; ++i)
        delay *= 2;
    return int(std::min(delay, cap));
}

QList<qint64> CrashSupervisor::readHistory()
{
    QList<qint64> times;
    QFile file(historyPath());
    if (!file.open(QIODevice::ReadOnly))
        return times;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        bool ok = false;
        const qint64 t = line.trimmed().toLongLong(&ok);
        // The empty piece after the last newline, or a damaged line, fails to parse and is
        // skipped.
        if (ok)
            times.append(t);
    }
    return times;
}

void CrashSupervisor::writeHistory(const QList<qint64> &times)
{
    QByteArray bytes;
    for (qint64 t : times)
        bytes += QByteArray::number(t) + '\n';
    QString error;
    // A failed save is only logged, so the restart still goes ahead.
    if (!AtomicFileWrite::replaceFile(historyPath(), bytes, &error))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: crash history not saved: ") + error;
}

int CrashSupervisor::run(int readFd, const QString &programPath)
{
    const QByteArray bytes = readRecord(readFd);
    close(readFd);
    CrashRecord record;
    if (!CrashRecord::unpack(bytes, &record))
        return 0; // the client ended normally (or was killed outright): nothing to do

    const AppTiming &timing = AppTiming::get();
    const QString text = crashNoticeText(record.code, record.address);
    logApp(QStringLiteral("Crash signal %1: ").arg(record.signal) + text);

    DlgWarning notice;
    notice.setWindowTitle(QStringLiteral("Crash"));
    notice.setMainText(text);
    // The notice counts in seconds; the confirm time may be shrunk below one.
    DlgWarning::timing().msPerSecond = qMax(1, timing.crashConfirmMs / 5);
    // Five counts make up the confirm time: 5000 ms gives 1000 ms a count, 200 ms gives 40.
    notice.autoConfirmAfter(5);
    const int answer = notice.exec();
    // Any answer but 1 ends here, before the crash is added to the history.
    if (answer != 1) {
        logApp(QStringLiteral("Crash notice answered No: no restart"));
        return 0;
    }
    logApp(QStringLiteral("Exe exit code 888"));

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QList<qint64> history = readHistory();
    // backoffMs counts the current crash itself, so now is appended only afterwards; otherwise it
    // would count twice.
    const int delay = backoffMs(history, now, timing.crashLoopWindowMs, timing.crashConfirmMs);
    history.append(now);
    while (history.size() > 20)
        history.removeFirst();
    // Saved before the wait, so this crash is still on record if the watchdog ends during the
    // delay.
    writeHistory(history);
    if (delay > 0) {
        logApp(QStringLiteral("Crash loop: restart delayed %1 ms").arg(delay));
        waitMs(delay);
    }
    const bool started = QProcess::startDetached(programPath, {programPath});
    logApp(QStringLiteral("Restart ") + programPath + (started ? QStringLiteral(" true") : QStringLiteral(" false")));
    return 0;
}
