/* A host program of the player library in plain C11, on the exported header alone. The
 * tests drive it with options and read what it saw from its standard output, one event
 * per line. */
#define _POSIX_C_SOURCE 200809L
#include "rtspview.h"

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static FILE *chunkFile;
static FILE *frameFile;
static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static long frames;
static int firstPixel[3] = {-1, -1, -1};
static int lastWidth, lastHeight;
static unsigned char *lastFrame;
static size_t lastFrameBytes;

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

static void sleepMs(int ms)
{
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}

static void onFrame(intptr_t user, const unsigned char *rgb, int32_t width, int32_t height, int32_t bytes,
                    const uint32_t *timestamp)
{
    (void)timestamp;
    if (user != 0x5eed)
        abort();
    if (bytes != width * height * 3)
        abort();
    pthread_mutex_lock(&lock);
    ++frames;
    firstPixel[0] = rgb[0];
    firstPixel[1] = rgb[1];
    firstPixel[2] = rgb[2];
    lastWidth = width;
    lastHeight = height;
    if (lastFrameBytes != (size_t)bytes) {
        free(lastFrame);
        lastFrame = malloc((size_t)bytes);
        lastFrameBytes = lastFrame ? (size_t)bytes : 0;
    }
    if (lastFrame)
        memcpy(lastFrame, rgb, lastFrameBytes);
    pthread_mutex_unlock(&lock);
}

static void onChunk(void *player, const unsigned char *chunk, int32_t length)
{
    (void)player;
    if (length < 1 || length > 4096)
        abort();
    if (chunkFile)
        fwrite(chunk, 1, (size_t)length, chunkFile);
}

int main(int argc, char **argv)
{
    const char *url = NULL, *user = "admin", *password = "secret", *jpgPath = NULL;
    int transport = 0, colour = 1, seconds = 5, timeout = 3, waitFrames = 0, closeAfterMs = -1, reopenAfterMs = -1;
    unsigned long window = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        const char *k = argv[i], *v = argv[i + 1];
        if (!strcmp(k, "--url")) url = v;
        else if (!strcmp(k, "--user")) user = v;
        else if (!strcmp(k, "--password")) password = v;
        else if (!strcmp(k, "--transport")) transport = atoi(v);
        else if (!strcmp(k, "--colour")) colour = atoi(v);
        else if (!strcmp(k, "--seconds")) seconds = atoi(v);
        else if (!strcmp(k, "--timeout")) timeout = atoi(v);
        else if (!strcmp(k, "--frames")) waitFrames = atoi(v);
        else if (!strcmp(k, "--close-after-ms")) closeAfterMs = atoi(v);
        else if (!strcmp(k, "--reopen-after-ms")) reopenAfterMs = atoi(v);
        else if (!strcmp(k, "--window")) window = strtoul(v, NULL, 0);
        else if (!strcmp(k, "--chunks")) chunkFile = fopen(v, "wb");
        else if (!strcmp(k, "--frame-out")) frameFile = fopen(v, "wb");
        else if (!strcmp(k, "--jpg")) jpgPath = v;
    }
    if (!url)
        return 2;
    DUZ_RtspIni();
    RtspPlayerHandle h = DUZ_RtspCreate();
    DUZ_RtspSetUserData(h, 0x5eed);
    const double t0 = now();
    DUZ_RtspOpen(h, window, url, timeout, user, password, transport, colour, onFrame, onChunk);
    printf("opened %.3f connected %d\n", now() - t0, DUZ_RtspIsConnected(h));
    fflush(stdout);

    if (reopenAfterMs >= 0) {
        /* Opened again without a close: the running session is replaced. */
        sleepMs(reopenAfterMs);
        pthread_mutex_lock(&lock);
        printf("before-reopen %ld\n", frames);
        frames = 0;
        pthread_mutex_unlock(&lock);
        DUZ_RtspOpen(h, window, url, timeout, user, password, transport, colour, onFrame, onChunk);
        printf("reopened\n");
    }
    if (closeAfterMs >= 0) {
        sleepMs(closeAfterMs);
        const double c0 = now();
        DUZ_RtspClose(h);
        printf("closed %.3f\n", now() - c0);
    }
    const double end = now() + seconds;
    int lastFps = -1;
    while (now() < end) {
        sleepMs(100);
        int fps = DUZ_RtspGetFps(h);
        if (fps != lastFps) {
            printf("fps %d\n", fps);
            lastFps = fps;
        }
        if (!DUZ_RtspIsConnected(h)) {
            printf("disconnected %.3f\n", now() - t0);
            break;
        }
        pthread_mutex_lock(&lock);
        long f = frames;
        pthread_mutex_unlock(&lock);
        if (waitFrames > 0 && f >= waitFrames)
            break;
    }
    int32_t w = 0, hgt = 0;
    const int sized = DUZ_RtspGetSize(h, &w, &hgt);
    printf("size %d %d %d\n", sized, w, hgt);
    pthread_mutex_lock(&lock);
    printf("frames %ld first %d %d %d\n", frames, firstPixel[0], firstPixel[1], firstPixel[2]);
    pthread_mutex_unlock(&lock);
    if (jpgPath && sized && w > 0 && hgt > 0) {
        long bound = RTSPVIEW_JPEG_BOUND(w, hgt);
        unsigned char *buffer = malloc((size_t)bound);
        int32_t size = 0;
        /* The callback's picture of the same moment, for comparison. */
        pthread_mutex_lock(&lock);
        const int ok = DUZ_GetJPG(h, buffer, &size);
        if (frameFile && lastFrame) {
            fwrite(lastFrame, 1, lastFrameBytes, frameFile);
            printf("frame %d %d\n", lastWidth, lastHeight);
        }
        pthread_mutex_unlock(&lock);
        printf("jpg %d %d %ld\n", ok, size, bound);
        if (ok) {
            FILE *f = fopen(jpgPath, "wb");
            fwrite(buffer, 1, (size_t)size, f);
            fclose(f);
        }
        free(buffer);
    }
    const double d0 = now();
    DUZ_RtspDestory(h);
    printf("destroyed %.3f\n", now() - d0);
    DUZ_RtspQuit();
    if (chunkFile)
        fclose(chunkFile);
    if (frameFile)
        fclose(frameFile);
    free(lastFrame);
    return 0;
}
