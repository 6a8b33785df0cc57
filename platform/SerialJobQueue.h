#pragma once

#include "JoinableWorker.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// Jobs run one after another on a worker thread of the queue's own, started with the first
// job, so the caller never waits for them. Every job posted with an end handler ends exactly
// once: done, failed, or cancelled when the queue stops before it ran or while it ran and
// it did not succeed.
class SerialJobQueue
{
public:
    enum class End { Done, Failed, Cancelled };

    using Job = std::function<void()>;
    // True when done, false when failed. `stopping` turns true once the queue stops, so a long
    // job can end between its steps.
    using Work = std::function<bool(const std::atomic<bool> &stopping)>;
    // Runs on the worker after the work, or on the thread that cancelled the job.
    using EndHandler = std::function<void(End)>;

    SerialJobQueue();
    // As stop(), unless detached.
    ~SerialJobQueue();
    SerialJobQueue(const SerialJobQueue &) = delete;
    SerialJobQueue &operator=(const SerialJobQueue &) = delete;

    // Queues the job and returns at once; dropped once the queue is stopped.
    void post(Job job);
    // Queues the work and returns at once; once the queue is stopped `end` gets Cancelled here.
    void post(Work work, EndHandler end);
    // Blocks until every queued job is done; false when `msecs` (if not negative) ran out.
    bool waitForIdle(int msecs = -1);
    // Cancels the jobs still queued, lets a running one finish and ends the worker (its jobs
    // may use their poster to their end: waited for in rounds, a log line each round).
    void stop();
    // Cancels the jobs still queued and returns at once, never waiting for the running one; the
    // worker then runs `last` after it and ends by itself. Without a running job `last` runs
    // here. The queue takes no more jobs.
    void detach(std::function<void()> last = {});

    // Blocks until every worker left running by detach() has ended (shut-down and tests);
    // false when `msecs` (if not negative) ran out.
    static bool waitForDetached(int msecs = -1);

private:
    struct State;
    static void loop(std::shared_ptr<State> state);
    // Takes the queue out of service: the jobs still queued get Cancelled.
    void close();

    std::shared_ptr<State> m_state;
    JoinableWorker m_worker{"SerialJobQueue"};
};
