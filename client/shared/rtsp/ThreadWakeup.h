#pragma once
// Ends a thread's timed wait early: new data from a producer (notify) or a stop (raise).
// notify costs one atomic load while nobody waits, so a producer may call it on every write.
//
// The reader's `ready` must read, with a sequentially consistent load, what the producer
// stored with a sequentially consistent store before its notify: then either the producer
// sees the reader waiting, or the reader sees the data, and no wake-up is lost.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

class ThreadWakeup
{
public:
    ThreadWakeup() = default;
    ThreadWakeup(const ThreadWakeup &) = delete;
    ThreadWakeup &operator=(const ThreadWakeup &) = delete;

    // Producer: wakes the reader if it is waiting.
    void notify();
    // Wakes the reader's current wait, or its next one when it is not waiting.
    void raise();

    // Reader: waits up to `ms` until ready() holds or a raise came; true when either did.
    // A raise is used up by the wait it ends.
    template <class Ready>
    bool wait(int ms, Ready ready)
    {
        if (ready())
            return true;
        std::unique_lock<std::mutex> lock(m_mutex);
        m_waiting.store(true);
        const bool woken = m_wake.wait_for(lock, std::chrono::milliseconds(ms > 0 ? ms : 0),
                                           [&] { return m_raised || ready(); });
        m_waiting.store(false);
        m_raised = false;
        return woken;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_waiting{false};
    bool m_raised = false;
};
