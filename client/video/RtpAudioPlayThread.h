#pragma once
// Plays the window's camera sound: takes whole output periods from the audio queue and
// writes them to the sound output (Qt Multimedia's QAudioOutput by default; the output is
// injectable).
#include "AudioOutputDevice.h"

#include <QString>
#include <QThread>

#include <atomic>

class RtpAudioPackets;

class RtpAudioPlayThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kChannels = 1;

    explicit RtpAudioPlayThread(QObject *parent = nullptr);
    ~RtpAudioPlayThread() override;

    void SetAudioPackets(RtpAudioPackets *packets) { queue = packets; }
    void SetDeviceIp(const QString &ip) { deviceIp = ip; }
    // Replaces the default Qt Multimedia output; set while the thread is stopped. The
    // factory runs on the player's thread at the start of every run.
    void SetAudioOutputFactory(AudioOutputFactory factory) { outputFactory = std::move(factory); }

    void BeginPlay();
    // Asks the thread to end and returns at once; StopPlay() waits for it.
    void RequestStop() { running.store(false); }
    void StopPlay();

protected:
    void run() override;

private:
    RtpAudioPackets *queue = nullptr;
    std::atomic<bool> running{false};
    QString deviceIp;
    AudioOutputFactory outputFactory;
};
