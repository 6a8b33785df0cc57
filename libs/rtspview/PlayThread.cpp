// The play thread of a player: drains the packet queue in chunks of at most 4096 bytes,
// decodes, converts to RGB, counts frames per second, keeps the last picture, calls the
// host back and draws into the host's window.
#include "Hi264Dec.h"
#include "RtspDebug.h"
#include "RtspPlayer.h"
#include "X11PictureWindow.h"
#include "YuvToRgb.h"

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {
uint32_t tickCount()
{
    using namespace std::chrono;
    return uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct FpsWindow
{
    uint32_t start = tickCount();
    int pictures = 0;

    void test(std::atomic<int32_t> &fps)
    {
        const uint32_t now = tickCount();
        if (uint32_t(now - start) >= 1000u) {
            fps.store(pictures);
            pictures = 0;
            start = now;
        }
    }
};
}

int RtspPlayer::Play_ThreadStaticEntryPoint(RtspPlayer *p)
{
    std::unique_ptr<uint8_t[]> chunk(new (std::nothrow) uint8_t[1048576]);
    if (!chunk) {
        p->playRun.store(false);
        return 1;
    }
    Hi264DecAttributes attributes{};
    attributes.pictureFormat = 0;
    attributes.streamInType = 0;
    attributes.picWidthInMb = 120;
    attributes.picHeightInMb = 68;
    attributes.bufferCount = 16;
    attributes.workMode = 48;
    attributes.userData = nullptr;
    Hi264DecHandle decoder = Hi264DecCreate(&attributes);
    if (!decoder)
        rtspDebug("DUZ-RTSP: H.264 decoder cannot be created; the stream is only passed on\n");
    rtspDebug("Play_ThreadStaticEntryPoint in\n");
    FpsWindow window;
    p->fps.store(0);
    std::vector<uint8_t> rgb;
    X11PictureWindow drawer;

    auto handlePicture = [&](Hi264DecPicture &picture) {
        ++window.pictures;
        Hi264DecImageEnhance(decoder, &picture, 50);
        const int w = int(picture.width), h = int(picture.height);
        if (w < 1 || h < 1 || w > 16384 || h > 16384)
            return;
        // Buffers follow the picture size, also when it changes in the middle of a run.
        rgb.resize(size_t(w) * size_t(h) * 3);
        p->width.store(w);
        p->height.store(h);
        const bool redFirst = p->colourOrder.load() != 0;
        yuvToRgb(picture.y, picture.u, picture.v, int(picture.lumaStride), int(picture.chromaStride), w, h,
                 redFirst, rgb.data());
        // The new picture becomes the last one by exchanging buffers, not by copying; while a
        // snapshot encodes, the last picture is left alone. Only this thread changes the last
        // picture, so reading it here outside the lock is safe.
        bool kept = false;
        {
            std::lock_guard<std::mutex> lock(p->pictureLock);
            if (p->snapshotFlag.load() == 0) {
                p->lastPicture.swap(rgb);
                p->lastWidth = w;
                p->lastHeight = h;
                kept = true;
            }
        }
        const uint8_t *shown = kept ? p->lastPicture.data() : rgb.data();
        if (RtspFrameCallback callback = p->frameCallback.load()) {
            // The receiving thread keeps writing the timestamp: the host reads a copy that
            // holds still during the call.
            const uint32_t timestamp = p->lastRtpTimestamp.load();
            callback(p->userData.load(), shown, w, h, w * h * 3, &timestamp);
        }
        if (const unsigned long id = p->window.load())
            drawer.draw(id, shown, w, h, redFirst);
    };

    while (p->playRun.load()) {
        window.test(p->fps);
        const int n = p->packets.read(chunk.get());
        if (n > 0) {
            if (RtspStreamCallback callback = p->streamCallback.load())
                callback(p, chunk.get(), n);
            if (decoder) {
                Hi264DecPicture picture{};
                int result = Hi264DecFrame(decoder, chunk.get(), uint32_t(n), 0, &picture, 0);
                while (result != HI264DEC_NO_PICTURE && p->playRun.load()) {
                    window.test(p->fps);
                    if (result == HI264DEC_NEED_MORE)
                        break;
                    if (result == HI264DEC_OK)
                        handlePicture(picture);
                    else if (result < HI264DEC_NEED_MORE)
                        break; // decoder errors end this chunk
                    result = Hi264DecFrame(decoder, nullptr, 0, 0, &picture, 0);
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    if (decoder)
        Hi264DecDestroy(decoder);
    {
        std::lock_guard<std::mutex> lock(p->pictureLock);
        std::vector<uint8_t>().swap(p->lastPicture);
        p->lastWidth = 0;
        p->lastHeight = 0;
    }
    p->playRun.store(false);
    rtspDebug("Exit Play_ThreadStaticEntryPoint\n");
    return 1;
}
