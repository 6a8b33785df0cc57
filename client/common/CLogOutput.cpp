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
}

void CLogOutput::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    while (running.load())
        QThread::msleep(m_loopMs.load());
}
