#include "RtpAudioPlayThread.h"

#include "RtpAudioPackets.h"
#include "QtAudioOutput.h"
#include "ThreadStop.h"

#include <QCoreApplication>
#include <QDebug>

#include <vector>

namespace {
// Longest wait for the thread to end after a stop: one pass plays a short packet.
constexpr int kStopWaitMs = 3000;
} // namespace

RtpAudioPlayThread::RtpAudioPlayThread(QObject *parent)
    : QThread(parent), outputFactory([] { return std::make_unique<QtAudioOutput>(); })
{
}

RtpAudioPlayThread::~RtpAudioPlayThread()
{
    StopPlay();
    joinBeforeDestruction(*this, kStopWaitMs, "RtpAudioPlayThread");
}

void RtpAudioPlayThread::BeginPlay()
{
    if (running.load() || isRunning())
        return;
    running.store(true);
    start(QThread::InheritPriority);
}

void RtpAudioPlayThread::StopPlay()
{
    if (running.load()) {
        running.store(false);
        stopThreadWithin(*this, kStopWaitMs, "RtpAudioPlayThread");
    }
}

void RtpAudioPlayThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    // The run flag was set by BeginPlay(): setting it again here would undo a StopPlay()
    // that came before the thread began, and that stop would then wait forever.
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Enter RtpAudioPlayThread";

    // The output is made, used and destroyed on this thread: a QAudioOutput belongs to the
    // thread that created it.
    std::unique_ptr<AudioOutputDevice> output = outputFactory ? outputFactory() : nullptr;
    const int period = output ? output->Open(kSampleRate, kChannels) : 0;
    qDebug().noquote() << "Reruvere-VID: Audio periodSize" << period;

    if (output && period > 0) {
        // Sound goes out in whole periods only; while less is queued the output plays
        // silence on its own.
        std::vector<char> buffer(static_cast<size_t>(period), 0);
        while (running.load()) {
            if (queue && output->BytesFree() >= period
                && queue->Pop(reinterpret_cast<uint8_t *>(buffer.data()), period))
                output->Write(buffer.data(), period);
            // The output's own timers and notifications run on this thread.
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        output->Close();
    }
    output.reset();
    running.store(false);
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Leave RtpAudioPlayThread";
}
