#pragma once

#include <atomic>
#include <mutex>
#include <utility>

// The bookkeeping of a session's stop in steps: asked on the GUI thread, waited for on any
// other thread, finished back on the GUI thread. A start asked for while a stop is in flight
// is kept and follows that stop's finish; a later stop cancels it.
class SessionStop
{
public:
    // What the finish still has to do once the stop has been waited for.
    struct Completion
    {
        bool keepAlarm = false; // the last run's global alarm rule is to be kept
        bool start = false;     // a start was asked for meanwhile
    };

    // GUI thread: one more stop in flight; a start kept from before is dropped.
    void begin()
    {
        m_startAfterStop = false;
        ++m_inFlight;
        m_waited.store(false);
    }
    // GUI thread: the session ran, so its alarm rule is kept at the finish.
    void keepAlarm() { m_keepAlarm = true; }
    // A stop asked for and not finished yet (read on any thread).
    bool stopping() const { return m_inFlight.load() > 0; }
    // GUI thread: keeps a start for the finish; true the first time.
    bool deferStart() { return !std::exchange(m_startAfterStop, true); }

    // The waiter's turn: one wait at a time, and the last wait's outcome is the one the
    // finish reads.
    std::unique_lock<std::mutex> waitTurn()
    {
        std::unique_lock<std::mutex> turn(m_waitMutex);
        m_waited.store(false);
        return turn;
    }
    // The waiter saw everything end (handed to the GUI thread's finish).
    void waited() { m_waited.store(true, std::memory_order_release); }

    // GUI thread: the finish of one stop; true for the last one in flight.
    bool finishOne() { return m_inFlight.load() != 0 && m_inFlight.fetch_sub(1) == 1; }
    // GUI thread: a stop waited for in place; the ones still in flight have nothing left.
    void dropInFlight() { m_inFlight = 0; }
    // GUI thread: what the finish does. Nothing while the session thread still runs, and a
    // start kept meanwhile is dropped: nothing may start under it.
    Completion complete();

private:
    std::atomic<int> m_inFlight{0};
    bool m_keepAlarm = false;
    bool m_startAfterStop = false;
    std::atomic<bool> m_waited{false};
    std::mutex m_waitMutex;
};
