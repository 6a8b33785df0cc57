#pragma once
// The default sound output: SDL2's default playback device with queued (push) audio.
#include "AudioOutputDevice.h"

#include <cstdint>

class SdlAudioOutput : public AudioOutputDevice
{
public:
    // How many periods the device queue may hold ahead of playback.
    static constexpr int kQueuedPeriods = 4;
    static constexpr int kPeriodSamples = 512;

    SdlAudioOutput() = default;
    ~SdlAudioOutput() override;

    int Open(int sampleRate, int channels) override;
    int BytesFree() const override;
    void Write(const char *bytes, int n) override;
    void Close() override;

private:
    uint32_t device = 0;
    bool subsystemStarted = false;
    int periodBytes = 0;
};
