#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <atomic>

// Milliseconds on a monotonic clock. The alarm hold-offs, the pop-up mute and the
// alarm-output hold read it, so tests can move time on instead of waiting.
class SessionClock
{
public:
    virtual ~SessionClock() = default;
    virtual qint64 nowMs() const = 0;
};

// The real clock: milliseconds since the clock was made.
class SteadySessionClock : public SessionClock
{
public:
    SteadySessionClock() { m_timer.start(); }
    qint64 nowMs() const override { return m_timer.elapsed(); }

private:
    QElapsedTimer m_timer;
};

// A clock that moves only when told; safe to read from several threads.
class ManualSessionClock : public SessionClock
{
public:
    qint64 nowMs() const override { return m_now.load(); }
    void set(qint64 ms) { m_now.store(ms); }
    void advance(qint64 ms) { m_now.fetch_add(ms); }

private:
    std::atomic<qint64> m_now{0};
};
