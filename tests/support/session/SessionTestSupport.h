#pragma once
// What the session tests share: a wait that keeps queued signals flowing, a free
// measurement port and the session's intervals shrunk for tests.
#include "SessionTiming.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUdpSocket>

#include <functional>

namespace SessionTest {

// Polls with a generous deadline, keeping the event loop going for queued signals.
inline TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 60000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

// Each session gets its own measurement port: tests run side by side.
inline int freeUdpPort()
{
    QUdpSocket socket;
    socket.bind(QHostAddress(QHostAddress::LocalHost), 0);
    return socket.localPort();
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
