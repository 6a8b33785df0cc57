#pragma once

#include <QLockFile>
#include <QString>

// One client per application folder: a lock file "client.lock" in the folder. A lock left by
// a killed instance is stale (its process is gone) and taken over.
class SingleInstanceGuard
{
public:
    SingleInstanceGuard();
    // Takes the lock. waitMs 0 gives up at once when another instance holds it; a restarted
    // instance waits for the one that started it to finish.
    bool acquire(int waitMs);
    // After a failed acquire: true when another instance holds the lock, false when the lock
    // file could not be made at all (the folder is missing or not writable).
    bool heldByAnother() const;
    void release();
    static QString lockPath();

private:
    QLockFile m_lock;
};
