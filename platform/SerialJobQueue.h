#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Jobs run one after another on a worker thread of the queue's own, started with the first
// job, so the caller never waits for them.
class SerialJobQueue
{
public:
    using Job = std::function<void()>;

    SerialJobQueue() = default;
    // As stop().
    ~SerialJobQueue();
    SerialJobQueue(const SerialJobQueue &) = delete;
    SerialJobQueue &operator=(const SerialJobQueue &) = delete;

    // Queues the job and returns at once; dropped once the queue is stopped.
    void post(Job job);
    // Blocks until every queued job is done; false when `msecs` (if not negative) ran out.
    bool waitForIdle(int msecs = -1);
    // Drops the jobs still queued, lets a running one finish and ends the worker.
    void stop();

private:
    void loop();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_worker;
};
