#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// The watchdog role of the program. It waits on the pipe of the client that started it.
// When the pipe closes without a crash record the client ended normally and so does the
// watchdog. After a crash record it shows the crash notice (which confirms itself after the
// confirm time), and on Yes ends the run with code 888 and starts the program again with its
// own path as the only argument; on No nothing is restarted. Crashes in quick succession
// delay the restart more and more.
class CrashSupervisor
{
public:
    // Runs the role: returns the process exit code. Needs an application object.
    static int run(int readFd, const QString &programPath);

    // Extra wait before a restart, given the earlier crash times (oldest first) and the
    // current one: none for the first two crashes inside the loop window, then twice the
    // confirm time, doubling with every further crash, at most 5 minutes.
    static int backoffMs(const QList<qint64> &earlierCrashes, qint64 now, int windowMs, int baseMs);

    // Crash times kept in "crash-history" of the application folder.
    static QList<qint64> readHistory();
    static void writeHistory(const QList<qint64> &times);
};
