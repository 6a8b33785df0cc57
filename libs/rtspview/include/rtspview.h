/* rtspview: plays the H.264 stream of one RTSP camera per handle, hands decoded RGB
 * pictures to a callback and/or draws them into a host window, and encodes the last
 * picture as a JPEG file image. Plain C; every export returns 1 for done, 0 for not done
 * unless stated. */
#ifndef RTSPVIEW_H
#define RTSPVIEW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opaque player handle: made by DUZ_RtspCreate, freed by DUZ_RtspDestory. */
typedef struct RtspPlayerCell *RtspPlayerHandle;

/* The host's window: an X11 window id (a Qt host passes winId()); 0 draws nothing. */
typedef unsigned long RtspWindow;

/* Decoded picture, on the play thread: user data, width x height x 3 bytes (rows top to
 * bottom, in the colour order given to DUZ_RtspOpen), width, height, byte count and the
 * address of the last RTP timestamp. The bytes are valid only during the call. */
typedef void (*RtspFrameCallback)(intptr_t userData, const unsigned char *rgb, int32_t width, int32_t height,
                                  int32_t byteCount, const uint32_t *rtpTimestamp);

/* Every undecoded Annex-B chunk (at most 4096 bytes) before it is decoded, on the play
 * thread; the first argument is the player. */
typedef void (*RtspStreamCallback)(void *player, const unsigned char *chunk, int32_t length);

/* Largest JPEG image DUZ_GetJPG writes for a picture of width x height: the host's
 * buffer for DUZ_GetJPG must hold this many bytes for the size DUZ_RtspGetSize gave. */
#define RTSPVIEW_JPEG_BOUND(width, height) \
    (2048L + (((long)(width) + 7) / 8) * (((long)(height) + 7) / 8) * 1260L)

int32_t DUZ_RtspIni(void);
int32_t DUZ_RtspQuit(void);
RtspPlayerHandle DUZ_RtspCreate(void);
void DUZ_RtspDestory(RtspPlayerHandle handle);
/* transport: 0 RTP over UDP, any other value RTP interleaved in the RTSP connection;
 * colourOrder: 0 blue-green-red, any other value red-green-blue; timeoutSeconds: the
 * reachability probe's connect time-out. URLs are "rtsp://a.b.c.d:port/path". */
void DUZ_RtspOpen(RtspPlayerHandle handle, RtspWindow window, const char *url, int32_t timeoutSeconds,
                  const char *user, const char *password, int32_t transport, int32_t colourOrder,
                  RtspFrameCallback frameCallback, RtspStreamCallback streamCallback);
void DUZ_RtspClose(RtspPlayerHandle handle);
int32_t DUZ_RtspGetSize(RtspPlayerHandle handle, int32_t *width, int32_t *height);
void DUZ_RtspSetUserData(RtspPlayerHandle handle, intptr_t userData);
intptr_t DUZ_RtspGetUserData(RtspPlayerHandle handle);
/* Encodes the last picture into `buffer` (RTSPVIEW_JPEG_BOUND bytes of room). */
int32_t DUZ_GetJPG(RtspPlayerHandle handle, unsigned char *buffer, int32_t *size);
int32_t DUZ_RtspGetFps(RtspPlayerHandle handle);
int32_t DUZ_RtspIsConnected(RtspPlayerHandle handle);

#ifdef __cplusplus
}
#endif

#endif
