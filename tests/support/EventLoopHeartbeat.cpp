/*
 * A repeating timer restarts a stopwatch at each tick and keeps the largest reading.
 */
#include "EventLoopHeartbeat.h"

#include <QCoreApplication>
#include <QEventLoop>

EventLoopHeartbeat::EventLoopHeartbeat(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_since.start();
    m_timer.start();
}

void EventLoopHeartbeat::tick()
{
    m_largest = qMax(m_largest, m_since.restart());
}

void EventLoopHeartbeat::run(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Counts the stretch since the last timer tick, including the deferred deletes just run.
    tick();
}
