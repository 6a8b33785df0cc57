// A timer on the GUI thread that records the longest time between its ticks: any stretch the
// thread spent away from its event loop shows as a gap.
#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest gap a test allows the GUI thread while work runs off it. Work done on the GUI
// thread by mistake (a save, a search, a join) holds it for seconds; a machine loaded to every
// processor can hold a running thread from its loop for about 100 ms on its own.
constexpr int kGuiStallBoundMs = 250;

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
