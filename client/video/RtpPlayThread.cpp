#include "RtpPlayThread.h"

#include "ProgramSettings.h"
#include "RtpDecodeh264.h"
#include "RtpPlaySession.h"
#include "RtpRingBuffer.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QElapsedTimer>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
constexpr int kRawStreamDeviceType = 7;
}

RtpPlayThread::RtpPlayThread() : QThread(nullptr) {}

RtpPlayThread::~RtpPlayThread()
{
    StopPlay();
    joinBeforeDestruction(*this, timing.stopWaitMs, "RtpPlayThread");
}

void RtpPlayThread::SetDecoder(RtpDecodeh264 *decoderObject)
{
    decoder = decoderObject;
    if (decoder)
        connect(decoder, qOverload<int>(&RtpDecodeh264::fpsChanged), this, &RtpPlayThread::fpsChanged,
                Qt::UniqueConnection);
}

void RtpPlayThread::BeginPlay()
{
    if (running.load() || isRunning())
        return;
    running.store(true);
    if (decoder) {
        decoder->PrepareSdlOutput();
        decoder->HideVideo();
        decoder->OpenHiDecoder();
        connect(decoder, &RtpDecodeh264::signalSetGPUSize, this, &RtpPlayThread::slotSetGPUSize,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::UniqueConnection));
    }
    start(QThread::InheritPriority);
}

void RtpPlayThread::RequestStop()
{
    if (running.exchange(false))
        releasePending = true;
    stopWakeup.raise();
    if (ringBuffer)
        ringBuffer->WakeReader();
}

// Waits even when the loop has already ended by itself: its last steps may still be running.
void RtpPlayThread::StopPlay()
{
    RequestStop();
    if (!stopThreadWithin(*this, timing.stopWaitMs, "RtpPlayThread"))
        return;
    if (!std::exchange(releasePending, false))
        return;
    if (decoder) {
        decoder->DestroySdlWindow();
        decoder->CloseHiDecoder();
        decoder->DestoryAttachImg();
    }
}

void RtpPlayThread::slotSetGPUSize(int width, int height)
{
    if (decoder)
        decoder->ResizeSdlWindow(width, height);
}

void RtpPlayThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    std::unique_ptr<uint8_t[]> chunk(new uint8_t[kChunkSize]());
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Play Task In" << QThread::currentThreadId();

    if (decoder) {
        decoder->CloseDecoder();
        decoder->OpenDecoder();
    }
    emit rtpPlayThreadReady();
    emit showRealVideo(true);
    QElapsedTimer timer;
    timer.start();
    videoShown.store(false);
    qDebug().noquote() << "Reruvere-VID: " << "Device Type: " << deviceType;

    // Cameras of type 7, or of unknown type with "-50" in the model, send their picture
    // as raw frames over the measurement session.
    bool raw = false;
    if (deviceType == kRawStreamDeviceType)
        raw = true;
    else if (deviceType < 0)
        raw = deviceModel.contains("-50");

    // The operator's play-settings switch, as published when this run starts.
    if (pyranoThread && decoder && ProgramSettings::snapshot()->enablePlaySettings) {
        const PlaySourceFlags flags = pyranoThread->GetPlaySourceFlags();
        if (!flags.showRtsp) {
            if (flags.showRawFrame)
                decoder->SetRawAgcMode(true);
            else if (flags.showJpeg)
                decoder->SetExternalFrameMode(true);
        }
    }

    bool fellBack = false;
    bool fed = false;
    while (running.load()) {
        bool readsRing = false;
        int waitMs = timing.idleWaitMs;
        if (decoder && (decoder->IsRawAgcMode() || decoder->IsExternalFrameMode())) {
            // The session's frames are rendered through the decoder's render entry points.
        } else if (raw && pyranoThread) {
            if (decoder)
                decoder->SetRawStreamMode(true);
        } else if (ringBuffer) {
            const int n = ringBuffer->Read(chunk.get(), kChunkSize);
            if (n > 0) {
                if (decoder) {
                    decoder->ShowVideo();
                    if (fellBack)
                        decoder->decodeFFmpeg(chunk.get(), n);
                    else
                        fellBack = decoder->decodeFrame(chunk.get(), n) != 0;
                }
                timer.restart();
                videoShown.store(true);
                fed = true;
            }
            if (timer.elapsed() > timing.hideAfterMs && fed) {
                qDebug().noquote() << "Reruvere-VID: HideGPUWindow Ready ";
                if (decoder)
                    decoder->HideVideo();
                qDebug().noquote() << "Reruvere-VID: HideGPUWindow finish ";
                timer.restart();
                videoShown.store(false);
                fed = false;
            }
            readsRing = true;
            if (fed)  // wake just past the hide time
                waitMs = int(std::clamp<qint64>(timing.hideAfterMs + 1 - timer.elapsed(), 0, waitMs));
        }
        if (readsRing)
            ringBuffer->WaitForData(waitMs);
        else
            stopWakeup.wait(waitMs, [this] { return !running.load(); });
    }

    if (decoder) {
        decoder->SetRawStreamMode(false);
        decoder->SetExternalFrameMode(false);
        decoder->SetRawAgcMode(false);
        decoder->CloseDecoder();
    }
    emit showRealVideo(false);
    chunk.reset();
    running.store(false);
    videoShown.store(false);
    if (decoder)
        decoder->HideVideo();
    qDebug().noquote() << "Reruvere-VID: " << deviceIp << " Play Task Out: ";
}
