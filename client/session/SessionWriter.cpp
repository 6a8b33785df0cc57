#include "SessionWriter.h"

#include <QDebug>

#include <algorithm>
#include <chrono>

SessionWriter::SessionWriter(const QString &name, int capacity)
    : m_name(name)
    , m_capacity(capacity > 0 ? capacity : 1)
{
}

SessionWriter::~SessionWriter()
{
    while (!finish(kFinishWaitMs)) {
    }
}

bool SessionWriter::post(std::function<void()> job)
{
    if (!job)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_finishing && m_threadEnded)
        joinEnded(); // a finish that overran: its thread has ended since
    if (m_finishing || int(m_jobs.size()) >= m_capacity) {
        ++m_dropped;
        const uint64_t dropped = m_dropped;
        lock.unlock();
        qWarning().noquote() << m_name << "writer: queue full or stopping, save dropped; drops so far:" << dropped;
        return false;
    }
    m_jobs.push_back(std::move(job));
    if (!m_thread.joinable()) {
        m_stopping = false;
        m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return true;
}

bool SessionWriter::finish(int waitMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_thread.joinable())
        return true;
    m_stopping = true;
    m_finishing = true;
    m_wake.notify_one();
    if (!m_ended.wait_for(lock, std::chrono::milliseconds(std::max(waitMs, 0)), [this] { return m_threadEnded; })) {
        qWarning().noquote() << QStringLiteral("%1 writer: saves not done within %2 ms (%3 still queued); left to "
                                               "finish them")
                                    .arg(m_name)
                                    .arg(waitMs)
                                    .arg(m_jobs.size());
        return false;
    }
    joinEnded();
    return true;
}

void SessionWriter::joinEnded()
{
    // Seen under the lock, which the thread gave up on its way out: the join is immediate.
    m_thread.join();
    m_threadEnded = false;
    m_finishing = false;
}

void SessionWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            // Stopping, and nothing left to write.
            m_threadEnded = true;
            m_ended.notify_all();
            return;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job holds is freed on this thread, outside the lock
        lock.lock();
        ++m_completed;
    }
}

bool SessionWriter::active() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.joinable();
}

int SessionWriter::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return int(m_jobs.size());
}

uint64_t SessionWriter::dropped() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

uint64_t SessionWriter::completed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_completed;
}
