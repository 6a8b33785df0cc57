#include "SingleInstanceGuard.h"

#include "AppPaths.h"

SingleInstanceGuard::SingleInstanceGuard()
    : m_lock(lockPath())
{
    // Only a dead owner makes the lock stale, never its age: a client runs for months.
    m_lock.setStaleLockTime(0);
}

QString SingleInstanceGuard::lockPath()
{
    return AppPaths::filePath(QStringLiteral("client.lock"));
}

bool SingleInstanceGuard::acquire(int waitMs)
{
    return m_lock.tryLock(waitMs);
}

bool SingleInstanceGuard::heldByAnother() const
{
    return m_lock.error() == QLockFile::LockFailedError;
}

void SingleInstanceGuard::release()
{
    m_lock.unlock();
}
