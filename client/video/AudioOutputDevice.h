#pragma once
// A sound output in push mode, as the audio player uses it: opened for signed 16-bit
// little-endian samples, written in whole periods when it has room.
#include <functional>
#include <memory>

class AudioOutputDevice
{
public:
    virtual ~AudioOutputDevice() = default;
    // Opens the output; returns the period size in bytes, 0 when no output could start.
    virtual int Open(int sampleRate, int channels) = 0;
    // Bytes the output can take now without blocking.
    virtual int BytesFree() const = 0;
    virtual void Write(const char *bytes, int n) = 0;
    virtual void Close() = 0;
};

// Makes the output for one run of the player.
using AudioOutputFactory = std::function<std::unique_ptr<AudioOutputDevice>()>;
