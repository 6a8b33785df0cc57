/*
 * Declares a handle-based interface: open a session with one of the two receive styles, pump it
 * with the matching receive call, send requests or ask queries in between, then close it. Received
 * data moves only when the caller pumps. Calls that return an int report an MoResult, apart from
 * the packet checks, which pass on the receiver's answer; calls that lend data return a null
 * pointer when there is none to give.
 */
#pragma once

#include "MtRecords.h"

#include <cstddef>
#include <cstdint>

// Measurement-object client: one conversation with a camera of the older kind. Requests
// are request frames sent through the caller's send callback; everything the camera sends
// arrives as fragment frames on channels 1..5 (see MoReceiver). The session keeps the
// latest real-time information block and answers queries on it.
// Plain functions returning codes; no logging, no threads, no input or output of its own.

enum MoResult {
    // Zero is a failure here and every other code but MO_OK is non-zero, so compare results with
    // MO_OK instead of testing them for truth.
    MO_REFUSED = 0,
    MO_OK = 1,
    MO_NO_MEMORY = 2,
    MO_NULL_HANDLE = 3,
    MO_SEND_FAILED = 4,
    MO_NO_RECEIVE = 5,
    MO_NO_SEND = 6,
    MO_OUT_OF_RANGE = 7,
    MO_WRONG_KIND = 8,
};

// Stream receive: reads at most `max` bytes into `buffer`; returns the count (<= 0: none).
using MoStreamReceive = int (*)(void *user, uint8_t *buffer, int max);
// Datagram receive: lends one datagram and its channel; negative on failure.
using MoDatagramReceive = int (*)(void *user, const uint8_t **data, int *length, int *channel);
// Send: non-zero on success.
using MoSend = int (*)(void *user, const uint8_t *frame, int length);

// Left incomplete so that callers can hold a pointer but not reach the fields or create a session
// without qj_MOOpen or qj_MOOpenPacket.
struct qj_MOSession;

// The most a session keeps of one block; a longer message is cut to this size, and records beyond
// the cut are then reported as missing.
constexpr size_t kMoBlockBytes = 40960;
// The image record is the last one, from 2380 up to this end, which leaves it 260 bytes.
constexpr size_t kMoDefaultBlockBytes = 2640;
// Where the default block keeps its records.
constexpr size_t kMoDefaultPointAt = 100, kMoDefaultLineAt = 700, kMoDefaultRectAt = 1540,
                 kMoDefaultImageAt = 2380;

// For a byte stream; pump it with qj_MORecvStream. If setup fails *handle is set to null, while a
// null `handle` argument is refused outright. `user` is passed back unchanged to each callback.
int qj_MOOpen(qj_MOSession **handle, MoStreamReceive receive, MoSend send, void *user);
// For datagrams that arrive with their channel number; pump it with qj_MORecvPacket. The other
// receive call returns MO_NO_RECEIVE on such a session.
int qj_MOOpenPacket(qj_MOSession **handle, MoDatagramReceive receive, MoSend send, void *user);
int qj_MOClose(qj_MOSession *handle);
// Calls the receive callback once. Whether it blocks is up to that callback.
int qj_MORecvStream(qj_MOSession *handle);
int qj_MORecvPacket(qj_MOSession *handle);
// Seldom needed directly, as queries and object requests call it; useful before qj_MOMeasureBlock
// and qj_MOCopyParams, which do not.
int qj_MORefresh(qj_MOSession *handle);
// The measurement block as held now (for inspection); its size in *length.
const uint8_t *qj_MOMeasureBlock(qj_MOSession *handle, size_t *length);

// Sending
int qj_MOSendCommand(qj_MOSession *handle, uint32_t code);
// Takes at most 1590 payload bytes; more gives MO_REFUSED. Note the order: the code comes between
// the payload and its length.
int qj_MOSendRequest(qj_MOSession *handle, const void *payload, uint32_t code, size_t length);
// For bytes that are already complete, up to 256 of them.
int qj_MOSendRaw(qj_MOSession *handle, const void *bytes, size_t length);
int qj_MOTransOriData(qj_MOSession *handle, uint8_t value);
int qj_MOTransMtsFile(qj_MOSession *handle);
int qj_MORealtimeStart(qj_MOSession *handle);
int qj_MORealtimeStop(qj_MOSession *handle);
int qj_MOVirtualKeyboard(qj_MOSession *handle, uint8_t key);
int qj_MOSnapAllMtData(qj_MOSession *handle);
int qj_MORealtimeObjectMtInfo(qj_MOSession *handle, bool on);
int qj_MOSetColorRule(qj_MOSession *handle, uint8_t palette);
int qj_MOSetAgcMode(qj_MOSession *handle, uint8_t mode, float displayMax, float displayMin);
int qj_MOSetSCMode(qj_MOSession *handle, uint8_t mode);
int qj_MODoZero(qj_MOSession *handle);
int qj_MOSetEmissivity(qj_MOSession *handle, float emissivity);
int qj_MOSetBackgroundTemper(qj_MOSession *handle, float celsius);
int qj_MOSetAmbientTemper(qj_MOSession *handle, float celsius);
int qj_MOSetDistant(qj_MOSession *handle, uint32_t distance);
int qj_MOSetHumidity(qj_MOSession *handle, uint8_t percent);
int qj_MOSetUserTemperRevise(qj_MOSession *handle, float correction);
int qj_MOSetImageAlarm(qj_MOSession *handle, uint32_t alarmType, float high, float low, bool switch4, bool switch5);
// Distance is in metres here, while the object requests below take tenths in distX10. Emissivity
// is a fraction such as 0.99, where theirs is scaled by 1000 to 990.
int qj_MOSetAllMtParameter(qj_MOSession *handle, float background, float ambient, float distanceMetres,
                           float emissivity, uint8_t humidity);
// A range above 1 returns MO_OK although nothing is sent, so success does not prove that the
// camera got a request.
int qj_MOSetHighTempProtect(qj_MOSession *handle, uint32_t range, uint32_t enabled, int32_t thresholdAX10,
                            int32_t thresholdBX10, uint32_t protectTime);
int qj_MOSetMac(qj_MOSession *handle, const uint8_t mac[6]);
int qj_MOSetIpAddr(qj_MOSession *handle, const uint8_t address[4], const uint8_t mask[4], const uint8_t gateway[4],
                   uint8_t dhcp);

// Object requests on record i of the block
int qj_MOSetPoint(qj_MOSession *handle, uint32_t i, MtXY position, uint16_t emissX1000, uint32_t distX10, int enable);
// As with the other object requests, record i must exist in the block the camera sent. Before the
// first block these calls return an error and send nothing.
int qj_MOSetLine(qj_MOSession *handle, uint32_t i, MtXY start, MtXY end, uint16_t emissX1000, uint32_t distX10,
                 int enable);
int qj_MOSetRect(qj_MOSession *handle, uint32_t i, MtXY topLeft, MtXY downRight, uint16_t emissX1000,
                 uint32_t distX10, int enable);
// Stores (0, 0) as the position in the held record and in the request; qj_MOSetPointPosition in
// turn stores zero emissivity and distance.
int qj_MOSetPointAttribute(qj_MOSession *handle, uint32_t i, uint16_t emissX1000, uint16_t distX10, int enable,
                           float background);
int qj_MOSetPointPosition(qj_MOSession *handle, uint32_t i, MtXY position, int enable);
int qj_MOSetLineAttribute(qj_MOSession *handle, uint32_t i, uint16_t emissX1000, uint32_t distX10, int enable,
                          float background);
int qj_MOSetLinePosition(qj_MOSession *handle, uint32_t i, MtXY start, MtXY end, int enable);
int qj_MOSetRectAttribute(qj_MOSession *handle, uint32_t i, uint16_t emissX1000, uint32_t distX10, int enable,
                          float background);
int qj_MOSetRectPosition(qj_MOSession *handle, uint32_t i, MtXY topLeft, MtXY downRight, int enable);
int qj_MOSetPointAlarm(qj_MOSession *handle, uint32_t i, uint32_t alarmType, float high, float low, bool switch4,
                       bool switch5);
int qj_MOSetLineAlarm(qj_MOSession *handle, uint32_t i, uint32_t alarmType, float high, float low, bool switch4,
                      bool switch5);
int qj_MOSetRectAlarm(qj_MOSession *handle, uint32_t i, uint32_t alarmType, float high, float low, bool switch4,
                      bool switch5);

// Queries (each refreshes first)
int qj_MOGetImageParams(qj_MOSession *handle, MT_IMG_INFO *out);
// Index i picks one of three resolutions, 0 to 2. Either output may be null if it is not wanted.
int qj_MOGetGlobalInfo1(qj_MOSession *handle, uint32_t i, uint16_t *width, uint16_t *height);
int qj_MOGetGlobalInfo2(qj_MOSession *handle, uint16_t *agcMode, float *histMax, float *histMin);
int qj_MOGetGlobalInfo3(qj_MOSession *handle, float *max, MtXY *maxAt, float *min, MtXY *minAt);
int qj_MOGetMtParams(qj_MOSession *handle, MtMeasureParams *out);
int qj_MOGetStall(qj_MOSession *handle, uint8_t *stallNo, float *stallMax, float *stallMin);
int qj_MOGetSCMode(qj_MOSession *handle, uint16_t *mode);
int qj_MOGetImageAlarm(qj_MOSession *handle, MtAlarmInfo *out);
// Takes types 0 to 2. Use the count as the bound for i in the record queries and requests of that
// type.
int qj_MOGetObjectCount(qj_MOSession *handle, uint32_t type, uint32_t *count);
int qj_MOGetPoint(qj_MOSession *handle, uint32_t i, MT_POINT *out);
int qj_MOGetLine(qj_MOSession *handle, uint32_t i, MT_LINE *out);
int qj_MOGetRect(qj_MOSession *handle, uint32_t i, MT_RECT *out);
// Gives only the alarm part of the point record; qj_MOGetPoint returns the whole record.
int qj_MOGetPointResult(qj_MOSession *handle, uint32_t i, MtAlarmInfo *out);
int qj_MOGetLineResult(qj_MOSession *handle, uint32_t i, MtAlarmInfo *out);
int qj_MOGetRectResult(qj_MOSession *handle, uint32_t i, MtAlarmInfo *out);
// The destination comes first, as in memcpy.
int qj_MOCopyParams(qj_MOSession *destination, qj_MOSession *source);

// Channel queues
const uint8_t *qj_MOGetPacketCh1(qj_MOSession *handle, size_t *length = nullptr);
// Channel 4 has no call of this kind because qj_MORefresh consumes it for the measurement block.
const uint8_t *qj_MOGetPacketCh2(qj_MOSession *handle, size_t *length);
const uint8_t *qj_MOGetPacketCh5(qj_MOSession *handle, size_t *length = nullptr);
// Pass the pointer that the get call for the same channel returned. MO_OK means only that the
// handle was not null.
int qj_MOFreePacketCh1(qj_MOSession *handle, const uint8_t *data);
int qj_MOFreePacketCh2(qj_MOSession *handle, const uint8_t *data);
int qj_MOFreePacketCh5(qj_MOSession *handle, const uint8_t *data);
int qj_MOHasPacketCh1(qj_MOSession *handle);
int qj_MOHasPacketCh2(qj_MOSession *handle);
int qj_MOHasPacketCh5(qj_MOSession *handle);
const uint8_t *qj_MOGetPacketCh3(qj_MOSession *handle, size_t *length);
int qj_MOResetChannel(qj_MOSession *handle, int channel);
int qj_MOIsValid(int flag);
