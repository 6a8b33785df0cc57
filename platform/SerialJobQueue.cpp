#include "SerialJobQueue.h"

#include <chrono>
#include <utility>

struct SerialJobQueue::State
{
    struct Entry
    {
        Work work;
        EndHandler end;
    };

    std::mutex lock;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<Entry> jobs;
    bool busy = false;
    bool stop = false;
    std::atomic<bool> stopping{false};
    bool detached = false;
    std::function<void()> last; // run by a detached worker before it ends

    static void cancel(std::deque<Entry> &dropped)
    {
        for (Entry &job : dropped) {
            if (job.end)
                job.end(End::Cancelled);
        }
        dropped.clear();
    }
};

namespace {

constexpr int kStopRoundMs = 1000;

// The workers left running by detach().
struct DetachedWorkers
{
    std::mutex lock;
    std::condition_variable gone;
    int count = 0;
};

DetachedWorkers &detachedWorkers()
{
    static DetachedWorkers *workers = new DetachedWorkers; // outlives every worker at exit
    return *workers;
}

} // namespace

SerialJobQueue::SerialJobQueue()
    : m_state(std::make_shared<State>())
{
}

SerialJobQueue::~SerialJobQueue() { stop(); }

void SerialJobQueue::post(Job job)
{
    if (!job)
        return;
    post([job = std::move(job)](const std::atomic<bool> &) {
        job();
        return true;
    }, {});
}

void SerialJobQueue::post(Work work, EndHandler end)
{
    if (!work) {
        if (end)
            end(End::Cancelled);
        return;
    }
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        if (!m_state->stop) {
            m_state->jobs.push_back({std::move(work), std::move(end)});
            if (!m_worker.joinable())
                m_worker.start([state = m_state] { loop(state); });
            end = nullptr;
        }
    }
    if (end)
        end(End::Cancelled);
    else
        m_state->wake.notify_one();
}

bool SerialJobQueue::waitForIdle(int msecs)
{
    std::unique_lock<std::mutex> guard(m_state->lock);
    const auto idle = [this] { return m_state->jobs.empty() && !m_state->busy; };
    if (msecs < 0) {
        m_state->idle.wait(guard, idle);
        return true;
    }
    return m_state->idle.wait_for(guard, std::chrono::milliseconds(msecs), idle);
}

void SerialJobQueue::close()
{
    std::deque<State::Entry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->stop = true;
        m_state->stopping = true;
        dropped.swap(m_state->jobs);
    }
    m_state->wake.notify_all();
    m_state->idle.notify_all();
    State::cancel(dropped);
}

void SerialJobQueue::stop()
{
    close();
    m_worker.joinBeforeDestruction(kStopRoundMs);
}

void SerialJobQueue::detach(std::function<void()> last)
{
    std::deque<State::Entry> dropped;
    {
        std::lock_guard<std::mutex> guard(m_state->lock);
        m_state->stop = true;
        m_state->stopping = true;
        dropped.swap(m_state->jobs);
        if (m_worker.joinable()) {
            // Counted before the worker can see the stop, so it always finds itself counted.
            m_state->detached = true;
            DetachedWorkers &workers = detachedWorkers();
            std::lock_guard<std::mutex> count(workers.lock);
            ++workers.count;
            if (m_state->busy) {
                m_state->last = std::move(last);
                last = nullptr;
            }
        }
    }
    m_state->wake.notify_all();
    m_state->idle.notify_all();
    if (m_worker.joinable())
        m_worker.detach();
    State::cancel(dropped);
    if (last)
        last();
}

bool SerialJobQueue::waitForDetached(int msecs)
{
    DetachedWorkers &workers = detachedWorkers();
    std::unique_lock<std::mutex> guard(workers.lock);
    const auto none = [&workers] { return workers.count == 0; };
    if (msecs < 0) {
        workers.gone.wait(guard, none);
        return true;
    }
    return workers.gone.wait_for(guard, std::chrono::milliseconds(msecs), none);
}

void SerialJobQueue::loop(std::shared_ptr<State> state)
{
    std::unique_lock<std::mutex> guard(state->lock);
    for (;;) {
        state->wake.wait(guard, [&state] { return state->stop || !state->jobs.empty(); });
        if (state->stop)
            break;
        State::Entry job = std::move(state->jobs.front());
        state->jobs.pop_front();
        state->busy = true;
        guard.unlock();
        bool done = false;
        try {
            done = job.work(state->stopping);
        } catch (...) {
            done = false;
        }
        // Work given up because the queue stops was cancelled, not failed.
        if (job.end)
            job.end(done ? End::Done : state->stopping ? End::Cancelled : End::Failed);
        job = {};
        guard.lock();
        state->busy = false;
        if (state->jobs.empty())
            state->idle.notify_all();
    }
    state->busy = false;
    state->idle.notify_all();
    std::function<void()> last = std::move(state->last);
    const bool detached = state->detached;
    guard.unlock();
    if (last) {
        last();
        last = nullptr;
    }
    if (detached) {
        DetachedWorkers &workers = detachedWorkers();
        std::lock_guard<std::mutex> count(workers.lock);
        if (--workers.count == 0)
            workers.gone.notify_all();
    }
}
