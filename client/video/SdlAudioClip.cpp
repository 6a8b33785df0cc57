#include "SdlAudioClip.h"

#include <QDebug>

#include <SDL2/SDL.h>

#include <cstring>

void fill_audio(void *udata, uint8_t *stream, int length)
{
    if (!stream || length <= 0)
        return;
    std::memset(stream, 0, size_t(length));
    auto *clip = static_cast<SdlAudioClip *>(udata);
    if (!clip) {
        qDebug().noquote() << "Reruvere-VID: Error  fill_audio udata ==0";
        return;
    }
    if (!clip->position || clip->remaining == 0)
        return;
    const uint32_t n = uint32_t(length) < clip->remaining ? uint32_t(length) : clip->remaining;
    SDL_MixAudioFormat(stream, clip->position, SDL_AudioFormat(clip->format), n, SDL_MIX_MAXVOLUME);
    clip->position += n;
    clip->remaining -= n;
    qDebug().noquote() << "Reruvere-VID: SDL_MixAudio" << n;
}
