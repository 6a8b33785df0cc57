#pragma once

#include "SessionClock.h"
#include "SessionTiming.h"
#include "LinkWakeup.h"

#include <atomic>
#include <memory>

// Whether the session runs, the wake of its loops, and their pacing: the intervals and the
// clock the hold-offs read.
class SessionRunState
{
public:
    SessionRunState();
    SessionRunState(const SessionRunState &) = delete;
    SessionRunState &operator=(const SessionRunState &) = delete;

    bool running() const { return m_running.load(); }
    void setRunning(bool on) { m_running.store(on); }
    // Lowers the flag; whether it was up.
    bool takeRunning() { return m_running.exchange(false); }

    // The session thread's last step raises this; a stop that joined it reads it.
    void beginRun() { m_runDone.store(false); }
    void endRun() { m_runDone.store(true, std::memory_order_release); }
    void awaitRunEnd() const { (void)m_runDone.load(std::memory_order_acquire); }

    LinkWakeup &wakeup() { return m_wakeup; }
    const SessionTiming &timing() const { return m_timing; }
    void setTiming(const SessionTiming &timing) { m_timing = timing; }
    const SessionClock &clock() const { return *m_clock; }
    void setClock(std::shared_ptr<const SessionClock> clock);

    // Waits steps x stepMs in one piece; a stop ends the wait at once, other wakes do not.
    bool sleepWhileRunning(int steps, int stepMs);

private:
    SessionTiming m_timing;
    std::atomic<bool> m_running{false};
    // Raised as the last step of run(): Qt's join is invisible to ThreadSanitizer, this
    // release/acquire pair makes the thread's work visibly happen before stopSession returns.
    std::atomic<bool> m_runDone{true};
    std::shared_ptr<const SessionClock> m_clock;
    // The session loops wait on this with their sockets: a stop or a request ends the wait.
    LinkWakeup m_wakeup;
};
