#pragma once
// What the session tests share: a wait that keeps queued signals flowing, and the
// session's intervals shrunk for tests.
#include "SessionTiming.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace SessionTest {

// Polls with a generous deadline, keeping the event loop going for queued signals.
inline bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

inline SessionTiming shortTiming()
{
    SessionTiming t;
    t.startDelayStepMs = 2;
    t.startDelaySteps = 5;
    t.reconnectStepMs = 2;
    t.reconnectSteps = 5;
    t.firstPublishMs = 150;
    return t;
}

} // namespace SessionTest
