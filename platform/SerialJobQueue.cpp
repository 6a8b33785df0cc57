#include "SerialJobQueue.h"

#include <chrono>

SerialJobQueue::~SerialJobQueue() { stop(); }

void SerialJobQueue::post(Job job)
{
    if (!job)
        return;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_stop)
            return;
        m_jobs.push_back(std::move(job));
        if (!m_worker.joinable())
            m_worker = std::thread(&SerialJobQueue::loop, this);
    }
    m_wake.notify_one();
}

bool SerialJobQueue::waitForIdle(int msecs)
{
    std::unique_lock<std::mutex> guard(m_lock);
    const auto idle = [this] { return m_jobs.empty() && !m_busy; };
    if (msecs < 0) {
        m_idle.wait(guard, idle);
        return true;
    }
    return m_idle.wait_for(guard, std::chrono::milliseconds(msecs), idle);
}

void SerialJobQueue::stop()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

void SerialJobQueue::loop()
{
    std::unique_lock<std::mutex> guard(m_lock);
    for (;;) {
        m_wake.wait(guard, [this] { return m_stop || !m_jobs.empty(); });
        if (m_stop)
            break;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        guard.unlock();
        job();
        guard.lock();
        m_busy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}
