#include "ThreadStop.h"

#include <QDebug>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>

namespace {
// One counter for every thread: each end is a release on it, and a load after a join
// acquires every end published before it (the additions form one release sequence).
std::atomic<unsigned> g_runEnds{0};

void seeRunEnds()
{
    (void)g_runEnds.load(std::memory_order_acquire);
}

bool askedFromItself(QThread &thread, const char *name)
{
    if (QThread::currentThread() != &thread)
        return false;
    logThreadAskedForItself(name);
    return true;
}
} // namespace

bool stopThreadWithin(QThread &thread, int ms, const char *name)
{
    if (askedFromItself(thread, name))
        return false;
    const int bound = std::max(ms, 0);
    if (thread.wait(static_cast<unsigned long>(bound))) {
        seeRunEnds();
        return true;
    }
    logThreadLeftRunning(name, bound);
    return false;
}

void retireThread(QThread *thread, const char *name)
{
    if (!thread)
        return;
    qWarning().noquote() << QStringLiteral("Reruvere-VID: thread %1 handed over, deleted once it has ended")
                                .arg(QLatin1String(name));
    thread->setParent(nullptr);
    // Qt's own destructor waits out a thread still in its last steps after this signal.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (thread->isFinished())
        thread->deleteLater();
}

void joinBeforeDestruction(QThread &thread, int ms, const char *name)
{
    if (askedFromItself(thread, name))
        return;
    const int bound = std::max(ms, 1);
    for (int round = 1; !thread.wait(static_cast<unsigned long>(bound)); ++round)
        logThreadWaitedOn(name, bound, round);
    seeRunEnds();
}

bool waitForPoolWithin(QThreadPool &pool, int ms, const char *name)
{
    const int bound = std::max(ms, 0);
    if (pool.waitForDone(bound))
        return true;
    logThreadLeftRunning(name, bound);
    return false;
}

void drainPoolBeforeDestruction(QThreadPool &pool, int ms, const char *name)
{
    const int bound = std::max(ms, 1);
    for (int round = 1; !pool.waitForDone(bound); ++round)
        logThreadWaitedOn(name, bound, round);
}

void logThreadLeftRunning(const char *name, int ms)
{
    qWarning().noquote() << QStringLiteral("Reruvere-VID: thread %1 did not end within %2 ms; left running, kept until it ends")
                                .arg(QLatin1String(name))
                                .arg(ms);
}

void logThreadWaitedOn(const char *name, int ms, int round)
{
    qWarning().noquote()
        << QStringLiteral("Reruvere-VID: thread %1 did not end within %2 ms (round %3) while its object goes; "
                          "waited for on, as freeing it under the thread would crash")
               .arg(QLatin1String(name))
               .arg(ms)
               .arg(round);
}

void logThreadAskedForItself(const char *name)
{
    qWarning().noquote() << QStringLiteral("Reruvere-VID: thread %1 asked to wait for itself; not waited for")
                                .arg(QLatin1String(name));
}

ThreadRunEnd::~ThreadRunEnd()
{
    g_runEnds.fetch_add(1, std::memory_order_release);
}
