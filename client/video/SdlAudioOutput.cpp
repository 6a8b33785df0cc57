#include "SdlAudioOutput.h"

#include <SDL.h>

#include <QDebug>

SdlAudioOutput::~SdlAudioOutput()
{
    Close();
}

int SdlAudioOutput::Open(int sampleRate, int channels)
{
    Close();
    // The audio subsystem is reference counted; start-up may already have started it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        qDebug().noquote() << "Reruvere-VID: SDL audio init failed" << SDL_GetError();
        return 0;
    }
    subsystemStarted = true;
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_S16LSB;
    want.channels = static_cast<Uint8>(channels);
    want.samples = kPeriodSamples;
    want.callback = nullptr;  // queued audio
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        qDebug().noquote() << "Reruvere-VID: SDL audio open failed" << SDL_GetError();
        Close();
        return 0;
    }
    periodBytes = static_cast<int>(have.samples) * 2 * channels;
    SDL_PauseAudioDevice(device, 0);
    return periodBytes;
}

int SdlAudioOutput::BytesFree() const
{
    if (device == 0)
        return 0;
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device));
    const int capacity = kQueuedPeriods * periodBytes;
    return queued >= capacity ? 0 : capacity - queued;
}

void SdlAudioOutput::Write(const char *bytes, int n)
{
    if (device != 0 && n > 0)
        SDL_QueueAudio(device, bytes, static_cast<Uint32>(n));
}

void SdlAudioOutput::Close()
{
    if (device != 0) {
        SDL_CloseAudioDevice(device);
        device = 0;
    }
    if (subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted = false;
        // SDL keeps per-thread data (its error text) for every thread that calls it and
        // frees it only for its own threads; the player's thread ends after this.
        SDL_TLSCleanup();
    }
    periodBytes = 0;
}
