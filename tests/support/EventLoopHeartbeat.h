// A timer on the GUI thread that records the longest time between its ticks: any stretch the
// thread spent away from its event loop shows as a gap.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

class EventLoopHeartbeat
{
public:
    explicit EventLoopHeartbeat(int intervalMs);

    // Runs the event loop (deferred deletes included) for `ms`.
    void run(int ms);
    qint64 largestGapMs() const { return m_largest; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_since;
    qint64 m_largest = 0;
};
