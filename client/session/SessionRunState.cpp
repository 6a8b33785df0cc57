/*
 * Paces the session's loops with a replaceable clock, never null, and a sleep that works out the
 * time left again after an early wake, so a stop or the full time ends it.
 */
#include "SessionRunState.h"

#include <QElapsedTimer>

SessionRunState::SessionRunState()
    : m_clock(std::make_shared<SteadySessionClock>())
{
}

void SessionRunState::setClock(std::shared_ptr<const SessionClock> clock)
{
    if (clock)
        m_clock = std::move(clock);
}

bool SessionRunState::sleepWhileRunning(int steps, int stepMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const qint64 total = qint64(steps) * stepMs;
    while (m_running.load()) {
        const qint64 left = total - elapsed.elapsed();
        if (left <= 0)
            break;
        m_wakeup.wait(int(left));
    }
    return m_running.load();
}
