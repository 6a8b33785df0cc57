#include "CLogOutput.h"

CLogOutput g_logOutput;

CLogOutput::CLogOutput(QObject *parent)
    : QThread(parent)
{
}

CLogOutput::~CLogOutput()
{
    stopThread();
    wait();
}

void CLogOutput::setTiming(const Timing &timing)
{
    m_loopMs = timing.loopMs;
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
    wait();
}

void CLogOutput::run()
{
    while (running.load())
        QThread::msleep(m_loopMs.load());
}
