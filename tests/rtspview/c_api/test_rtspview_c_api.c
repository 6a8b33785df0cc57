/* The exported interface from a plain C11 program on the header alone: null handles,
 * create and destroy without threads, URLs that do nothing, an unreachable camera. */
#define _POSIX_C_SOURCE 200809L
#include "rtspview.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int failures;
#define CHECK(cond)                                                                                \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            fprintf(stdout, "FAILED %s:%d: %s\n", __FILE__, __LINE__, #cond);                      \
            ++failures;                                                                            \
        }                                                                                          \
    } while (0)

static int threadCount(void)
{
    DIR *d = opendir("/proc/self/task");
    int n = 0;
    struct dirent *e;
    while (d && (e = readdir(d)))
        if (e->d_name[0] != '.')
            ++n;
    if (d)
        closedir(d);
    return n;
}

static double now(void)
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (double)ts.tv_sec + (double)ts.tv_nsec / 1e9;
}

/* Runs DUZ_RtspOpen with standard error caught in a file; returns the text written. */
static char *openCaught(RtspPlayerHandle h, const char *url, int timeout, double *seconds)
{
    static char text[8192];
    char path[] = "/tmp/rtspview_c_api_XXXXXX";
    const int fd = mkstemp(path);
    fflush(stderr);
    const int saved = dup(2);
    dup2(fd, 2);
    const double t0 = now();
    DUZ_RtspOpen(h, 0, url, timeout, "admin", "secret", 0, 1, NULL, NULL);
    *seconds = now() - t0;
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    lseek(fd, 0, SEEK_SET);
    const ssize_t n = read(fd, text, sizeof text - 1);
    text[n > 0 ? n : 0] = 0;
    close(fd);
    unlink(path);
    return text;
}

int main(void)
{
    /* Null handles: nothing happens, 0 where a value comes back. */
    int32_t w = 7, h = 7, size = 7;
    unsigned char buffer[16];
    DUZ_RtspDestory(NULL);
    DUZ_RtspOpen(NULL, 0, "rtsp://127.0.0.1:554/x", 1, "u", "p", 0, 0, NULL, NULL);
    DUZ_RtspClose(NULL);
    DUZ_RtspSetUserData(NULL, 5);
    CHECK(DUZ_RtspGetSize(NULL, &w, &h) == 0 && w == 7 && h == 7);
    CHECK(DUZ_RtspGetUserData(NULL) == 0);
    CHECK(DUZ_GetJPG(NULL, buffer, &size) == 0 && size == 7);
    CHECK(DUZ_RtspGetFps(NULL) == 0);
    CHECK(DUZ_RtspIsConnected(NULL) == 0);
    CHECK(DUZ_RtspIni() == 0);

    /* Create then destroy starts no thread. */
    const int before = threadCount();
    RtspPlayerHandle p = DUZ_RtspCreate();
    CHECK(p != NULL);
    CHECK(threadCount() == before);
    CHECK(DUZ_RtspGetUserData(p) == 0);
    DUZ_RtspSetUserData(p, (intptr_t)0x1234);
    CHECK(DUZ_RtspGetUserData(p) == 0x1234);
    CHECK(DUZ_RtspIsConnected(p) == 0);
    CHECK(DUZ_RtspGetSize(p, &w, &h) == 0);
    CHECK(DUZ_GetJPG(p, buffer, &size) == 0); /* not connected, no picture */
    DUZ_RtspClose(p);                          /* idle: nothing */
    CHECK(threadCount() == before);
    DUZ_RtspDestory(p);

    /* URLs that do not parse do nothing: no probe, no thread, no text. */
    const char *bad[] = {"rtsp://127.0.0.1/stream", "rtsp://localhost:554/x", "http://127.0.0.1:554/x", "", NULL};
    for (int i = 0; i < 5; ++i) {
        p = DUZ_RtspCreate();
        double seconds = 0;
        const char *text = openCaught(p, bad[i], 5, &seconds);
        CHECK(strstr(text, "Socket Connect") == NULL);
        CHECK(strstr(text, "secret") == NULL);
        CHECK(threadCount() == before);
        CHECK(DUZ_RtspIsConnected(p) == 0);
        DUZ_RtspDestory(p);
    }

    /* Unreachable: a closed local port refuses at once, an address nobody answers waits the
     * time-out; either way the call returns within the time-out plus 100 ms. */
    const char *unreachable[] = {"rtsp://127.0.0.1:1/x", "rtsp://192.0.2.1:554/x"};
    for (int i = 0; i < 2; ++i) {
        p = DUZ_RtspCreate();
        double seconds = 0;
        const char *text = openCaught(p, unreachable[i], 1, &seconds);
        CHECK(strstr(text, "DUZ-RTSP:  Socket Connect  failure\n") != NULL);
        CHECK(strstr(text, "secret") == NULL);
        CHECK(seconds < 1.1);
        CHECK(threadCount() == before);
        CHECK(DUZ_RtspIsConnected(p) == 0);
        CHECK(DUZ_GetJPG(p, buffer, &size) == 0);
        DUZ_RtspDestory(p);
    }
    CHECK(DUZ_RtspQuit() == 0);
    printf(failures ? "%d failures\n" : "all passed\n", failures);
    return failures ? 1 : 0;
}
