#pragma once
// A block of samples played through an SDL audio device: fill_audio is the device's
// callback and mixes the clip's next bytes into each buffer SDL asks for.
#include <cstdint>

struct SdlAudioClip
{
    const uint8_t *position = nullptr; // next byte to play
    uint32_t remaining = 0;            // bytes left
    uint16_t format = 0x8010;          // SDL_AudioFormat of the samples (AUDIO_S16LSB)
};

// SDL audio callback: silence, with min(length, remaining) bytes of the clip (user data)
// mixed in at full volume; the clip moves on by as much.
void fill_audio(void *udata, uint8_t *stream, int length);
