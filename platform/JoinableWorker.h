#pragma once

#include <functional>
#include <memory>
#include <thread>

// A std::thread whose wait has a bound. The body's last step marks its end; once that is
// seen only the thread's return is left, so the join that follows is immediate. A wait whose
// bound is reached logs one line (as stopThreadWithin does) and leaves the thread running and
// joinable: the caller skips what would race with it and waits again later. The destructor
// waits in logged rounds until the body has ended, as the body may use its owner to its end.
class JoinableWorker
{
public:
    // `name` is kept (a literal) and names the thread in the log lines.
    explicit JoinableWorker(const char *name, int destructionRoundMs = 1000);
    ~JoinableWorker();
    JoinableWorker(const JoinableWorker &) = delete;
    JoinableWorker &operator=(const JoinableWorker &) = delete;

    // Starts `body` on a new thread. Refused (false, a log line) while one still runs.
    bool start(std::function<void()> body);
    // A thread was started and has not been joined yet (it may have ended).
    bool joinable() const { return m_thread.joinable(); }
    // The body has returned (or none was started).
    bool ended() const;
    // Waits at most `ms` for the body to end, then joins; true when joined or none runs. When
    // the bound is reached, or when asked from the thread itself: one log line and false.
    bool joinWithin(int ms);
    // Waits in rounds of `ms`, one log line each round reached, until the body has ended and
    // the thread is joined. From the thread itself it returns at once with a log line, the
    // thread still joinable (the destructor, run on its own thread, lets it end on its own).
    void joinBeforeDestruction(int ms);
    // Asked from the thread itself.
    bool isCurrentThread() const;
    // Lets the thread end on its own, for a body that shares (owns) everything it uses.
    void detach();

private:
    struct End;
    bool askedFromItself() const;
    const char *m_name;
    const int m_roundMs;
    std::shared_ptr<End> m_end;
    std::thread m_thread;
};
