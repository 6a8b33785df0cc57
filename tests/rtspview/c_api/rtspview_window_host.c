/* A host with an X11 window of its own: the player draws into it; the program takes a
 * screenshot of the window with ImageMagick's import, keeps the callback's picture next to
 * it, then destroys the window and checks that decoding goes on. */
#define _POSIX_C_SOURCE 200809L
#include "rtspview.h"

#include <xcb/xcb.h>

#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static long frames;
/* The last few callback pictures: the window may show one of them when it is captured. */
#define KEPT 8
static unsigned char *kept[KEPT];
static size_t keptBytes;

static void onFrame(intptr_t user, const unsigned char *rgb, int32_t w, int32_t h, int32_t bytes, const uint32_t *ts)
{
    (void)user, (void)ts, (void)w, (void)h;
    pthread_mutex_lock(&lock);
    ++frames;
    if (keptBytes != (size_t)bytes) {
        for (int i = 0; i < KEPT; ++i) {
            free(kept[i]);
            kept[i] = calloc(1, (size_t)bytes);
        }
        keptBytes = (size_t)bytes;
    }
    memcpy(kept[frames % KEPT], rgb, keptBytes);
    pthread_mutex_unlock(&lock);
}

static long frameCount(void)
{
    pthread_mutex_lock(&lock);
    long n = frames;
    pthread_mutex_unlock(&lock);
    return n;
}

static void sleepMs(int ms)
{
    struct timespec ts = {ms / 1000, (long)(ms % 1000) * 1000000L};
    nanosleep(&ts, NULL);
}

int main(int argc, char **argv)
{
    if (argc < 7)
        return 2;
    const char *url = argv[1];
    const int ww = atoi(argv[2]), wh = atoi(argv[3]), colour = atoi(argv[4]);
    const char *shot = argv[5], *framePath = argv[6];

    xcb_connection_t *c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c))
        return 3;
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_window_t win = xcb_generate_id(c);
    uint32_t values[1] = {screen->black_pixel};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, win, screen->root, 0, 0, (uint16_t)ww, (uint16_t)wh, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, values);
    xcb_map_window(c, win);
    xcb_flush(c);

    RtspPlayerHandle h = DUZ_RtspCreate();
    DUZ_RtspOpen(h, win, url, 3, "admin", "secret", 1, colour, onFrame, NULL);
    for (int i = 0; i < 300 && frameCount() < 15; ++i)
        sleepMs(50);
    if (frameCount() < 15) {
        printf("no pictures\n");
        return 4;
    }
    char cmd[512];
    snprintf(cmd, sizeof cmd, "import -window 0x%x -depth 8 ppm:%s", (unsigned)win, shot);
    const int rc = system(cmd);
    pthread_mutex_lock(&lock);
    FILE *f = fopen(framePath, "wb");
    for (int i = 0; i < KEPT; ++i)
        fwrite(kept[i], 1, keptBytes, f);
    fclose(f);
    pthread_mutex_unlock(&lock);
    int32_t w = 0, hh = 0;
    DUZ_RtspGetSize(h, &w, &hh);
    printf("picture %d %d import %d\n", w, hh, rc);

    /* A destroyed window: nothing more is drawn, decoding and callbacks go on. */
    xcb_destroy_window(c, win);
    xcb_flush(c);
    const long before = frameCount();
    for (int i = 0; i < 200 && frameCount() < before + 10; ++i)
        sleepMs(50);
    printf("after-destroy %ld connected %d\n", frameCount() - before, DUZ_RtspIsConnected(h));
    DUZ_RtspDestory(h);
    xcb_disconnect(c);
    for (int i = 0; i < KEPT; ++i)
        free(kept[i]);
    return 0;
}
