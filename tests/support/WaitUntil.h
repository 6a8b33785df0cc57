#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// Bounded waits of the tests: true once `done` holds, false when `timeoutMs` passed first.
// `done` is asked once more after the last pause, so a late result still counts.
namespace TestWait {

// A wait's result. It reads as a bool; in ASSERT_TRUE/EXPECT_TRUE a wait that ran out says
// its bound ("Actual: false (not within 60000 ms)"), so a message at the call site need
// only say what was awaited.
class Outcome
{
public:
    Outcome(bool done, int timeoutMs) : done(done), timeoutMs(timeoutMs) {}
    operator bool() const { return done; }
    operator ::testing::AssertionResult() const
    {
        if (done)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "not within " << timeoutMs << " ms";
    }

private:
    bool done;
    int timeoutMs;
};

namespace detail {
inline bool pumpUntil(const std::function<bool()> &done, int timeoutMs, bool runDeferredDeletes)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (runDeferredDeletes)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(2);
    }
    return true;
}
} // namespace detail

// Keeps the calling thread's event loop going meanwhile: queued signals and timers run;
// deleteLater() posted outside a running loop waits, as it would without the wait.
inline Outcome withEventLoop(const std::function<bool()> &done, int timeoutMs)
{
    return {detail::pumpUntil(done, timeoutMs, false), timeoutMs};
}

// The same, and deleteLater() takes effect meanwhile too (what QTest::qWait does).
inline Outcome withEventLoopAndDeletes(const std::function<bool()> &done, int timeoutMs)
{
    return {detail::pumpUntil(done, timeoutMs, true), timeoutMs};
}

// Only sleeps between the checks: for waits on other threads where this one has no event
// loop (or must not run it).
inline Outcome withoutEventLoop(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return {false, timeoutMs};
        QThread::msleep(2);
    }
    return {true, timeoutMs};
}

} // namespace TestWait
