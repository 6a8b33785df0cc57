#include "SimpleRtspThread.h"

#include "QFFmpeg.h"

#include <QDebug>

SimpleRtspThread::~SimpleRtspThread()
{
    Stop();
}

void SimpleRtspThread::Stop()
{
    stopRequested.store(true);
    running.store(false);
    wait();
    stopRequested.store(false);
}

void SimpleRtspThread::run()
{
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
