#pragma once
// Per-window play thread: takes Annex-B H.264 out of the window's ring in chunks of up to
// 32 KiB and hands them to the decoder object; shows the picture while data flows and
// hides it after a silence. Between passes it sleeps until the ring has data, the hide time
// comes or a stop is asked for. For cameras whose picture comes over the measurement session
// it leaves the ring alone and switches the decoder into the matching frame-source mode.
#include "RtpPlayTiming.h"
#include "ThreadWakeup.h"

#include <QString>
#include <QThread>

#include <atomic>

class RtpRingBuffer;
class RtpDecodeh264;
class RtpPlaySession;

class RtpPlayThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kChunkSize = 32768;

    RtpPlayThread();
    ~RtpPlayThread() override;

    void SetRingBuffer(RtpRingBuffer *ring) { ringBuffer = ring; }
    void SetDecoder(RtpDecodeh264 *decoderObject);
    void SetPyranoThread(RtpPlaySession *session) { pyranoThread = session; }
    void SetDeviceIp(const QString &ip) { deviceIp = ip; }
    void SetDeviceModel(const QString &model) { deviceModel = model; }
    void SetDeviceType(int type) { deviceType = type; }
    void SetTiming(const RtpPlayTiming &t) { timing = t; }

    void BeginPlay();
    // Asks the thread to end and returns at once; StopPlay() waits for it and releases the
    // decoder's output.
    void RequestStop();
    void StopPlay();
    bool IsVideoShown() const { return videoShown.load(); }

public slots:
    void slotSetGPUSize(int width, int height);

signals:
    void rtpPlayThreadReady();
    void showRealVideo(bool shown);
    void fpsChanged(int fps);

protected:
    void run() override;

private:
    RtpRingBuffer *ringBuffer = nullptr;
    RtpDecodeh264 *decoder = nullptr;
    RtpPlaySession *pyranoThread = nullptr;
    std::atomic<bool> running{false};
    // A stop was asked of a running thread and the decoder's output is not released yet.
    // Touched only by the thread that starts and stops this one.
    bool releasePending = false;
    // Ends the sleep of a pass that does not read the ring.
    ThreadWakeup stopWakeup;
    QString deviceIp;
    QString deviceModel;
    std::atomic<bool> videoShown{false};
    int deviceType = -1;
    RtpPlayTiming timing;
};
