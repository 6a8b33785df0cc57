#pragma once

#include "SerialJobQueue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

// Deletes old files of one kind below a folder, in code (no shell, no command string), on a
// worker thread of its own so the caller never waits for the file system.
class OldFileCleaner
{
public:
    struct Job
    {
        QString folder; // searched with all its sub-folders; symbolic links are not followed
        QString prefix; // a file qualifies when its name starts with prefix,
        QString suffix; // ends with suffix,
        int days = 30;  // and its last change lies this many calendar days or more before now
        QDateTime now;  // local time
    };

    OldFileCleaner();
    // Lets a job already running finish; jobs still queued are dropped.
    ~OldFileCleaner();
    OldFileCleaner(const OldFileCleaner &) = delete;
    OldFileCleaner &operator=(const OldFileCleaner &) = delete;

    // Does the job on the calling thread; gives the paths it removed.
    static QStringList run(const Job &job);

    // Queues the job for the worker (started on first use) and returns at once.
    void post(const Job &job);

    // Blocks until every queued job is done.
    void waitForIdle();

private:
    SerialJobQueue m_queue;
};
