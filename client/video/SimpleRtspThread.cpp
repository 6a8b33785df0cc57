#include "SimpleRtspThread.h"

#include "QFFmpeg.h"
#include "ThreadStop.h"

#include <QDebug>

namespace {
// Longest wait for the reader to end after a stop: FFmpeg's interrupt ends its waits.
constexpr int kStopWaitMs = 5000;
} // namespace

SimpleRtspThread::~SimpleRtspThread()
{
    Stop();
    joinBeforeDestruction(*this, kStopWaitMs, "SimpleRtspThread");
}

void SimpleRtspThread::Stop()
{
    stopRequested.store(true);
    running.store(false);
    if (!stopThreadWithin(*this, kStopWaitMs, "SimpleRtspThread"))
        return; // the stop stays asked for until the reader has ended
    stopRequested.store(false);
}

void SimpleRtspThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    qDebug().noquote() << "Reruvere-VID: SimpleRtspThread In";
    running.store(true);
    if (stopRequested.load()) // a stop that came before the thread got here
        running.store(false);
    if (ffmpeg)
        ffmpeg->SetRunningFlag(&running);
    if (ffmpeg && running.load() && ffmpeg->Open())
        ffmpeg->ReadLoop(&running, this);
    running.store(false);
    qDebug().noquote() << "Reruvere-VID: SimpleRtspThread Out";
}
