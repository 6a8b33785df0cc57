/*
 * Runs stop jobs strictly one after another, each on a worker thread made for it. A job stays at
 * the front of the queue while its worker waits, and `workerEnded` removes it, runs its finish and
 * starts the next. The waiters get their turn once the queue has drained.
 */
#include "WindowStopper.h"

#include "ThreadStop.h"

#include <QThread>

#include <utility>

WindowStopper::WindowStopper(int logRoundMs, QObject *parent) : QObject(parent), m_logRoundMs(logRoundMs) {}

WindowStopper::~WindowStopper()
{
    if (m_worker) {
        joinBeforeDestruction(*m_worker, m_logRoundMs, "WindowStopper");
        delete m_worker;
    }
}

void WindowStopper::stop(std::vector<QThread *> threads, QObject *context, std::function<void()> finish)
{
    stop(std::move(threads), nullptr, context, std::move(finish));
}

void WindowStopper::stop(std::vector<QThread *> threads, std::function<void()> wait, QObject *context,
                         std::function<void()> finish)
{
    m_jobs.push_back(Job{std::move(threads), std::move(wait), context, std::move(finish)});
    startNext();
}

void WindowStopper::whenStopped(QObject *context, std::function<void()> next)
{
    if (!stopping()) {
        next();
        return;
    }
    m_waiters.push_back(Waiter{context, std::move(next)});
}

void WindowStopper::startNext()
{
    if (m_worker || m_jobs.empty())
        return;
    // The worker gets copies, so it never touches `m_jobs`, which this object's thread may extend
    // meanwhile.
    const std::vector<QThread *> threads = m_jobs.front().threads;
    const std::function<void()> wait = m_jobs.front().wait;
    const int round = m_logRoundMs;
    m_worker = QThread::create([threads, wait, round] {
        // One log line each round a thread is still running.
        for (QThread *thread : threads)
            while (!stopThreadWithin(*thread, round, thread->metaObject()->className())) {
            }
        if (wait)
            wait();
    });
    m_worker->setObjectName(QStringLiteral("WindowStopper"));
    // The signal comes from the worker's own thread; the queued connection brings `workerEnded`
    // back to this object's thread.
    connect(m_worker, &QThread::finished, this, &WindowStopper::workerEnded, Qt::QueuedConnection);
    m_worker->start();
}

void WindowStopper::workerEnded()
{
    QThread *worker = std::exchange(m_worker, nullptr);
    // `finished` is emitted just before the thread ends: join that last step.
    joinBeforeDestruction(*worker, m_logRoundMs, "WindowStopper");
    delete worker;
    // Taken off the queue before its finish runs, as that finish may call `stop` and so push a job
    // and start a worker itself; `startNext` below then finds `m_worker` set and returns.
    Job job = std::move(m_jobs.front());
    m_jobs.pop_front();
    if (job.context && job.finish)
        job.finish();
    startNext();
    if (stopping())
        return;
    // A waiter may stop again: the rest then wait for that stop too.
    while (!m_waiters.empty() && !stopping()) {
        // Moved out and erased first, because `next` may add another waiter to the vector.
        Waiter w = std::move(m_waiters.front());
        m_waiters.erase(m_waiters.begin());
        if (w.context)
            w.next();
    }
    if (!stopping())
        emit stopped();
}
