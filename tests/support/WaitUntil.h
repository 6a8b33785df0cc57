#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <functional>

// Bounded waits of the tests: true once `done` holds, false when `timeoutMs` passed first.
// `done` is asked once more after the last pause, so a late result still counts.
namespace TestWait {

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
inline bool withEventLoop(const std::function<bool()> &done, int timeoutMs)
{
    return detail::pumpUntil(done, timeoutMs, false);
}

// The same, and deleteLater() takes effect meanwhile too (what QTest::qWait does).
inline bool withEventLoopAndDeletes(const std::function<bool()> &done, int timeoutMs)
{
    return detail::pumpUntil(done, timeoutMs, true);
}

// Only sleeps between the checks: for waits on other threads where this one has no event
// loop (or must not run it).
inline bool withoutEventLoop(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(2);
    }
    return true;
}

} // namespace TestWait
