#pragma once
// The default sound output: a Qt Multimedia QAudioOutput in push mode. It must be opened,
// written and closed on one thread (the player's): the QAudioOutput and its back end's
// timers live there.
#include "AudioOutputDevice.h"

#include <QAudioDeviceInfo>
#include <QAudioFormat>

#include <memory>

class QAudioOutput;
class QIODevice;

class QtAudioOutput : public AudioOutputDevice
{
public:
    QtAudioOutput();
    ~QtAudioOutput() override;

    // Signed 16-bit little-endian PCM at the given rate and channel count.
    static QAudioFormat PcmFormat(int sampleRate, int channels);
    // The system's default output when it exists and takes the format; otherwise the first
    // output that does (Qt's PulseAudio back end reports no default while no sound server
    // runs, although ALSA can still play); a null device when there is none.
    static QAudioDeviceInfo ChooseDevice(const QAudioFormat &format);

    int Open(int sampleRate, int channels) override;
    int BytesFree() const override;
    void Write(const char *bytes, int n) override;
    void Close() override;

private:
    std::unique_ptr<QAudioOutput> output;
    QIODevice *device = nullptr;  // owned by the output
};
