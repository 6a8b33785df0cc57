#include "CLogOutput.h"

#include "ThreadStop.h"

CLogOutput g_logOutput;

CLogOutput::CLogOutput(QObject *parent)
    : QThread(parent)
{
}

CLogOutput::~CLogOutput()
{
    stopThread();
    joinBeforeDestruction(*this, m_stopWaitMs.load(), "CLogOutput");
    done.load(std::memory_order_acquire);
}

void CLogOutput::setTiming(const Timing &timing)
{
    m_loopMs = timing.loopMs;
    m_stopWaitMs = timing.stopWaitMs;
}

void CLogOutput::startThread()
{
    if (running.load() || isRunning())
        return;
    running = true;
    start(QThread::InheritPriority);
}

void CLogOutput::stopThread()
{
    if (!running.exchange(false))
        return;
    if (!stopThreadWithin(*this, m_stopWaitMs.load(), "CLogOutput"))
        return;
    done.load(std::memory_order_acquire);
}

void CLogOutput::run()
{
    while (running.load())
        QThread::msleep(m_loopMs.load());
    // Pairs with the load after wait(): ThreadSanitizer does not see Qt's own wait, and would
    // take a new object in this one's memory for a race with this thread's last reads.
    done.store(true, std::memory_order_release);
}
