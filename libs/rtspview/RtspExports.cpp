// The twelve plain C exports: each tests the handle and the player first.
#include "include/rtspview.h"

#include "RtspDebug.h"
#include "RtspNet.h"
#include "RtspPlayer.h"

#include <new>
#include <string>

namespace {
// Null when the handle is null or its cell holds no player; callers treat both cases alike.
RtspPlayer *playerOf(RtspPlayerHandle handle)
{
    return handle ? handle->player : nullptr;
}
// A null passed to %s is undefined behaviour, so the log line gets a printable word instead.
const char *orNull(const char *text)
{
    return text ? text : "(null)";
}
}

extern "C" {

__attribute__((visibility("default"))) int32_t DUZ_RtspIni(void)
{
    return 0; // POSIX sockets need no start-up
}

__attribute__((visibility("default"))) int32_t DUZ_RtspQuit(void)
{
    return 0;
}

__attribute__((visibility("default"))) RtspPlayerHandle DUZ_RtspCreate(void)
{
    RtspPlayerCell *cell = new (std::nothrow) RtspPlayerCell{nullptr};
    if (!cell)
        return nullptr;
    // Both allocations report failure as null. If only this one fails, the caller gets a usable
    // handle with a null player, which the exports taking a handle test for.
    cell->player = new (std::nothrow) RtspPlayer();
    return cell;
}

__attribute__((visibility("default"))) void DUZ_RtspDestory(RtspPlayerHandle handle)
{
    if (!handle)
        return;
    RtspPlayer *player = handle->player;
    if (player) {
        // The threads work on the player's fields, so they end before its memory goes; the
        // destructor's own call then finds them stopped.
        player->stopThreads();
        delete player;
    }
    handle->player = nullptr;
    delete handle;
}

// Probes on the caller's thread, so the call can block for the whole time-out. A refused URL or a
// failed probe returns before stopThreads, which leaves a stream already running as it was.
__attribute__((visibility("default"))) void DUZ_RtspOpen(RtspPlayerHandle handle, RtspWindow window, const char *url,
                                                         int32_t timeoutSeconds, const char *user, const char *password,
                                                         int32_t transport, int32_t colourOrder,
                                                         RtspFrameCallback frameCallback,
                                                         RtspStreamCallback streamCallback)
{
    RtspPlayer *player = playerOf(handle);
    if (!player)
        return;
    // The password is never written out.
    rtspDebug("DUZ-RTSP: Open window=%lu url=%s user=%s colour=%d frame=%p stream=%p transport=%d\n", window,
              orNull(url), orNull(user), colourOrder, reinterpret_cast<void *>(frameCallback),
              reinterpret_cast<void *>(streamCallback), transport);
    std::string address;
    int port = 0;
    if (!RtspNet::parseRtspUrl(url, &address, &port))
        return;
    // Seconds become milliseconds within 0 to 600000: 5 gives 5000, 601 gives 600000, and 0 or
    // less gives 0, a single look without waiting. The cap is tested before the multiplication,
    // which therefore cannot overflow.
    const int timeoutMs = timeoutSeconds > 0 ? (timeoutSeconds > 600 ? 600000 : timeoutSeconds * 1000) : 0;
    if (!RtspNet::probeReachable(address, port, timeoutMs)) {
        rtspDebug("DUZ-RTSP:  Socket Connect  failure\n");
        return;
    }
    rtspDebug("DUZ-RTSP:  Socket Connect  Success\n");
    // A player opened again: its threads end before the dialogue record changes under them.
    player->stopThreads();
    // The same URL passed parseRtspUrl above, so this succeeds. All settings are stored before
    // startThreads, because the new threads may read them at once.
    player->setUrl(url);
    player->setCredentials(user, password);
    player->window.store(window);
    player->frameCallback.store(frameCallback);
    player->colourOrder.store(colourOrder);
    player->streamCallback.store(streamCallback);
    player->startThreads(transport);
}

__attribute__((visibility("default"))) void DUZ_RtspClose(RtspPlayerHandle handle)
{
    RtspPlayer *player = playerOf(handle);
    if (player && player->rtspRun.load())
        player->stopThreads();
}

__attribute__((visibility("default"))) int32_t DUZ_RtspGetSize(RtspPlayerHandle handle, int32_t *width,
                                                               int32_t *height)
{
    RtspPlayer *player = playerOf(handle);
    if (!player || !player->rtspRun.load())
        return 0;
    // Either pointer may be null when the caller wants one value; on a 0 return neither is
    // written.
    if (width)
        *width = player->width.load();
    if (height)
        *height = player->height.load();
    return 1;
}

__attribute__((visibility("default"))) void DUZ_RtspSetUserData(RtspPlayerHandle handle, intptr_t userData)
{
    if (RtspPlayer *player = playerOf(handle))
        player->userData.store(userData);
}

__attribute__((visibility("default"))) intptr_t DUZ_RtspGetUserData(RtspPlayerHandle handle)
{
    RtspPlayer *player = playerOf(handle);
    return player ? player->userData.load() : 0;
}

__attribute__((visibility("default"))) int32_t DUZ_GetJPG(RtspPlayerHandle handle, unsigned char *buffer,
                                                          int32_t *size)
{
    RtspPlayer *player = playerOf(handle);
    // A picture kept from an ended stream is not served: once rtspRun is false the answer is 0.
    if (!player || !buffer || !size || !player->rtspRun.load())
        return 0;
    return player->snapshot(size, buffer);
}

__attribute__((visibility("default"))) int32_t DUZ_RtspGetFps(RtspPlayerHandle handle)
{
    RtspPlayer *player = playerOf(handle);
    return player && player->rtspRun.load() ? player->fps.load() : 0;
}

__attribute__((visibility("default"))) int32_t DUZ_RtspIsConnected(RtspPlayerHandle handle)
{
    RtspPlayer *player = playerOf(handle);
    return player && player->rtspRun.load() ? 1 : 0;
}

}
