/* Creates, opens and destroys a player again and again, the destroy landing anywhere in the
 * start-up of RTP over UDP (port choice, RTSP dialogue, first packets). */
#define _POSIX_C_SOURCE 200809L
#include "rtspview.h"

#include <stdio.h>
#include <stdlib.h>
#include <time.h>

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const int rounds = atoi(argv[2]);
    for (int i = 0; i < rounds; ++i) {
        RtspPlayerHandle h = DUZ_RtspCreate();
        DUZ_RtspOpen(h, 0, argv[1], 2, "admin", "secret", 0, i & 1, NULL, NULL);
        struct timespec ts = {0, (long)(i % 25) * 4000000L};
        nanosleep(&ts, NULL);
        DUZ_RtspDestory(h);
    }
    printf("%d rounds\n", rounds);
    return 0;
}
