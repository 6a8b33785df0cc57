/* Device channel library DUZ_SDK_CHANNEL: the thermal cameras' command protocol, data links,
 * measurement stream and LAN search as a plain C interface.
 *
 * One channel is one connection to one camera. Typical order: DUZ_ChannelInit once,
 * DUZ_ChannelCreate, DUZ_ChannelSetOpt for the callbacks, DUZ_ChannelOpen, reads, writes and
 * performs while connected, DUZ_ChannelClose, DUZ_ChannelDestory.
 *
 * Exports return 1 for done and 0 for not done. Data handed to callbacks belongs to the
 * library and is valid only during the call; callbacks run on the library's threads.
 * Records that carry no pointer have fixed layouts (little-endian, sizes checked below);
 * records with pointers use the platform's natural pointer size. */
#ifndef DUZ_SDK_CHANNEL_H
#define DUZ_SDK_CHANNEL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(__GNUC__)
#define DUZ_CHANNEL_API __attribute__((visibility("default")))
#else
#define DUZ_CHANNEL_API
#endif

/* The channel record; opaque to the host. */
typedef struct CHANNEL_CONTEXT CHANNEL_CONTEXT;

/* Start argument of a data link: mode bytes {enable (1 start), transport (non-zero TCP,
 * 0 UDP), frame rate (signed), spare} and a port word (stored only). */
typedef struct CHANNEL_LINK_START {
    uint8_t enable;
    uint8_t transport;
    int8_t frameRate;
    uint8_t spare;
    int32_t port;
} CHANNEL_LINK_START;

/* Data-link kinds (link index of DUZ_ChannelPerform and of the start options). */
enum { DATA_LINK_TEMPERATURE = 0, DATA_LINK_RAW_FRAME = 1, DATA_LINK_JPEG = 2 };

/* Open parameters, 116 bytes. */
typedef struct CHANNEL_OPEN_PARAM {
    char deviceAddress[16];     /* dotted IPv4 text */
    int32_t commandPort;        /* TCP port of the camera's command server */
    int32_t reserved3;
    int32_t jpegOnConnect;      /* 1: ask for JPEG encoding at login (no capability set) */
    int32_t reserved5;
    int32_t heartbeatMode;      /* 1 reconnect, 0 stop the channel, other: no time-out */
    int32_t heartbeatTimeout;   /* seconds, at least 10 in effect */
    int32_t reservedWordsFlag;
    int32_t reservedWords[9];
    int32_t colourByteOrder;    /* 0 B,G,R; 1 R,G,B */
    int32_t capabilityMode;     /* 1: data links follow the camera's capability set */
    CHANNEL_LINK_START linkStart[3];
    int32_t connectTimeoutMs;
} CHANNEL_OPEN_PARAM;

/* Measurement objects as the camera reports them (60, 84 and 84 bytes). */
typedef struct DUZ_MT_XY { uint16_t x, y; } DUZ_MT_XY;
typedef struct DUZ_MT_ALARM {
    uint32_t enAlarmType;
    uint32_t AlarmlFlag;
    float HighTemper;
    float LowTemper;
    uint8_t AlarmIoOutSwitch;
    uint8_t reserved[7];
} DUZ_MT_ALARM;
typedef struct DUZ_MT_POINT {
    uint32_t CtrlFlag;          /* bit 0: enabled */
    DUZ_MT_XY stPt;
    uint16_t EmissX1000;
    int16_t Gray;
    uint32_t ObjDistX10;
    float Temper;
    float BKTemper;
    float ReviseTemper;
    DUZ_MT_ALARM AlarmType;
    uint8_t reserved[8];
} DUZ_MT_POINT;
typedef struct DUZ_MT_LINE {
    uint32_t CtrlFlag;
    DUZ_MT_XY StartPt;          /* TopLeft of a rect */
    DUZ_MT_XY EndPt;            /* DownRight of a rect */
    uint16_t EmissX1000;
    int16_t AvgGray, MinGray, MaxGray;
    uint32_t ObjDistX10;
    float AvgTemper, MinTemper, MaxTemper, BKTemper, ReviseTemper;
    DUZ_MT_XY MaxPt, MinPt;
    DUZ_MT_ALARM AlarmType;
    uint8_t reserved[8];
} DUZ_MT_LINE;
typedef DUZ_MT_LINE DUZ_MT_RECT;

/* Image measurement summary, 128 bytes (read code 3, measurement-data callback). */
typedef struct CHANNEL_IMG_SUMMARY {
    int32_t zero0;
    float maxTemper, minTemper, avgTemper;
    int16_t maxGray, minGray, avgGray, pad22;
    float emissivity, info96, bkTemper;
    int32_t objDistX10;
    float reviseTemper;
    uint8_t humidity, pad45[3];
    float transCoff;
    int32_t colorRule;
    uint8_t rangeNo, rangeCount, pad58[2];
    float info84;
    float info88, info156, info160, info164, info168;
    DUZ_MT_XY maxPt, minPt;
    float info132;
    uint32_t instrumentId;
    uint16_t digitalWidth, digitalHeight;
    int32_t three;
    int32_t zero108;
    int32_t alarmType;
    float alarmHigh, alarmLow;
    int32_t alarmState;
} CHANNEL_IMG_SUMMARY;

/* All markers, 10,944 bytes (read codes 23 and 24). */
typedef struct CHANNEL_MARKERS {
    DUZ_MT_POINT points[48];
    DUZ_MT_LINE lines[48];
    DUZ_MT_RECT rects[48];
} CHANNEL_MARKERS;

/* Digest of a rect alarm, 12 bytes. */
typedef struct RECT_ALARM_INFO {
    int16_t temper;
    int16_t centreX;
    int16_t centreY;
    int16_t maxTemper;
    uint32_t maxPoint;
} RECT_ALARM_INFO;

/* Argument of read codes 1, 2, 12, 17 and 18: the host's buffer in, the item's size out. */
typedef struct CHANNEL_FRAME_BUFFER {
    void *buffer;
    int32_t length;
    int32_t width;
    int32_t height;
} CHANNEL_FRAME_BUFFER;

/* Argument of read code 11. */
typedef struct CHANNEL_OBJ_ALARM {
    int32_t kind;               /* 0 point, 1 line, 2 rect, 3 image */
    int32_t index;
    int32_t alarmType;
    float high;
    float low;
    int32_t enabled;
} CHANNEL_OBJ_ALARM;

/* Callbacks, registered with DUZ_ChannelSetOpt (option number in brackets). */
typedef void (*CHANNEL_LOG_CB)(CHANNEL_CONTEXT *, const char *address, const char *text);            /* 3 */
typedef void (*CHANNEL_RAW_CB)(CHANNEL_CONTEXT *, const uint16_t *frame, int32_t length,
                               int32_t width, int32_t height);                                       /* 4 */
typedef void (*CHANNEL_PICTURE_CB)(CHANNEL_CONTEXT *, const uint8_t *picture, int32_t length,
                                   int32_t width, int32_t height);                                   /* 5, 6 */
typedef void (*CHANNEL_JPEG_CB)(CHANNEL_CONTEXT *, const uint8_t *jpeg, int32_t length);             /* 7 */
typedef void (*CHANNEL_CMD_CB)(CHANNEL_CONTEXT *, int32_t writeCode, int32_t success);               /* 8 */
typedef void (*CHANNEL_MTDATA_CB)(CHANNEL_CONTEXT *, const DUZ_MT_POINT *points, int32_t pointCount,
                                  const DUZ_MT_LINE *lines, int32_t lineCount,
                                  const DUZ_MT_RECT *rects, int32_t rectCount,
                                  const CHANNEL_IMG_SUMMARY *summary);                               /* 9 */
typedef void (*CHANNEL_EVENT_CB)(CHANNEL_CONTEXT *, const uint8_t *alarm, const uint8_t *areas);     /* 10 */
typedef void (*CHANNEL_MARKER_CB)(CHANNEL_CONTEXT *, const char *text, int32_t length);              /* 11 */
typedef void (*CHANNEL_MTPARA_CB)(CHANNEL_CONTEXT *, const uint8_t *block, int32_t length);          /* 12 */
typedef void (*CHANNEL_SERIAL_CB)(CHANNEL_CONTEXT *, const uint8_t *byte, int32_t one, int32_t one2);/* 13 */
typedef void (*CHANNEL_HEARTBEAT_CB)(CHANNEL_CONTEXT *);                                             /* 14 */
typedef void (*CHANNEL_GRAY_HIGH_CB)(CHANNEL_CONTEXT *, const uint8_t *record28);                    /* 21 */
typedef void (*CHANNEL_GRAY_ALARM_CB)(CHANNEL_CONTEXT *, const uint8_t *high28, const uint8_t *alarm36,
                                      const uint8_t *multi);                                         /* 22 */
typedef void (*CHANNEL_INFRARED_CB)(CHANNEL_CONTEXT *, const uint8_t *rgb, int32_t rgbLength,
                                    const float *temperatures, const uint16_t *raw,
                                    int32_t width, int32_t height);                                  /* 23 */
typedef void (*CHANNEL_RECT_ALARM_CB)(CHANNEL_CONTEXT *, const RECT_ALARM_INFO *info, int32_t zero); /* 24 */

/* LAN search answer: the camera's device record (at least 220 bytes). */
typedef void (*CHANNEL_SEARCH_CB)(const uint8_t *payload);

DUZ_CHANNEL_API const char *DUZ_ChannelVersion(void);
DUZ_CHANNEL_API int32_t DUZ_ChannelInit(void);
DUZ_CHANNEL_API void DUZ_ChannelQuit(void);
DUZ_CHANNEL_API CHANNEL_CONTEXT *DUZ_ChannelCreate(void);
DUZ_CHANNEL_API void DUZ_ChannelDestory(CHANNEL_CONTEXT *channel);
DUZ_CHANNEL_API int32_t DUZ_ChannelOpen(CHANNEL_CONTEXT *channel, CHANNEL_OPEN_PARAM *param);
DUZ_CHANNEL_API int32_t DUZ_ChannelClose(CHANNEL_CONTEXT *channel);
DUZ_CHANNEL_API int32_t DUZ_ChannelRead(CHANNEL_CONTEXT *channel, int32_t code, void *argument);
DUZ_CHANNEL_API int32_t DUZ_ChannelWrite(CHANNEL_CONTEXT *channel, int32_t code, void *argument);
DUZ_CHANNEL_API int32_t DUZ_ChannelSetOpt(CHANNEL_CONTEXT *channel, int32_t option, void *argument);
DUZ_CHANNEL_API int32_t DUZ_ChannelGetOpt(CHANNEL_CONTEXT *channel, int32_t option, void *output);
DUZ_CHANNEL_API int32_t DUZ_ChannelQuery(CHANNEL_CONTEXT *channel, int32_t code, void *output);
DUZ_CHANNEL_API int32_t DUZ_ChannelPerform(CHANNEL_CONTEXT *channel, int32_t action, void *argument);
DUZ_CHANNEL_API int32_t DUZ_SearchDevice(CHANNEL_SEARCH_CB callback);

#ifdef __cplusplus
}
/* Exported under their C++ names (no arguments, no result); they do nothing. */
DUZ_CHANNEL_API void DUZ_GetDeviceList();
DUZ_CHANNEL_API void DUZ_SearchDeviceList();
#endif

#ifdef __cplusplus
#define DUZ_CHANNEL_STATIC_ASSERT static_assert
#else
#define DUZ_CHANNEL_STATIC_ASSERT _Static_assert
#endif
DUZ_CHANNEL_STATIC_ASSERT(sizeof(CHANNEL_OPEN_PARAM) == 116, "open parameters are 116 bytes");
DUZ_CHANNEL_STATIC_ASSERT(sizeof(CHANNEL_IMG_SUMMARY) == 128, "image summary is 128 bytes");
DUZ_CHANNEL_STATIC_ASSERT(sizeof(CHANNEL_MARKERS) == 10944, "markers are 10,944 bytes");
DUZ_CHANNEL_STATIC_ASSERT(sizeof(DUZ_MT_POINT) == 60, "point record is 60 bytes");
DUZ_CHANNEL_STATIC_ASSERT(sizeof(DUZ_MT_LINE) == 84, "line record is 84 bytes");
DUZ_CHANNEL_STATIC_ASSERT(sizeof(RECT_ALARM_INFO) == 12, "rect alarm digest is 12 bytes");
#undef DUZ_CHANNEL_STATIC_ASSERT

#endif
