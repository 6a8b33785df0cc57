#include "SessionWriter.h"

#include <QDebug>

SessionWriter::SessionWriter(const QString &name, int capacity)
    : m_name(name)
    , m_capacity(capacity > 0 ? capacity : 1)
{
}

SessionWriter::~SessionWriter() { finish(); }

bool SessionWriter::post(std::function<void()> job)
{
    if (!job)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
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

void SessionWriter::finish()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_thread.joinable())
            return;
        m_stopping = true;
        m_finishing = true;
        thread.swap(m_thread);
    }
    m_wake.notify_one();
    thread.join();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_finishing = false;
}

void SessionWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty())
            return; // stopping, and nothing left to write
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();
        job();
        job = nullptr; // what the job holds is freed on this thread, outside the lock
        lock.lock();
        ++m_completed;
    }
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
