/*
 * Keeps one session's copy of the camera's measurement block, answers queries from it and frames
 * the requests that change it. Received bytes go to the receiver; qj_MORefresh turns the newest
 * channel 4 message into the block, and object requests and queries run it before looking up a
 * record. Object requests and some image setters edit the held block first and then send, so an
 * edit lasts until the camera's next block replaces it. Queries read nothing from the connection:
 * the caller must keep calling qj_MORecvStream or qj_MORecvPacket. No lock guards the block, so
 * calls on one session must not overlap.
 */
#include "MoSession.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "MoReceiver.h"
#include "PacketProto.h"

#include <algorithm>
#include <cstring>
#include <new>

// Everything one conversation owns. The callbacks and `user` belong to the caller and are only
// stored; openSession sets just one of the two receive callbacks, and the other stays null so that
// the wrong receive call can be refused.
struct qj_MOSession
{
    MoStreamReceive streamReceive = nullptr;
    MoDatagramReceive datagramReceive = nullptr;
    MoSend send = nullptr;
    void *user = nullptr;
    // Each framed request is built here and handed to the send callback by pointer. The next
    // request overwrites it, so a callback that sends later has to copy the bytes.
    uint8_t sendBuffer[1600];
    uint8_t receiveBuffer[4096];
    MoReceiver receiver;
    // Raw little-endian bytes as the camera sent them, not structs. Records are decoded on each
    // read and encoded on each change, and no read may go past blockLength.
    uint8_t block[kMoBlockBytes];
    size_t blockValid = 0; // bytes of `block` that hold the current block
};

namespace {

// With the 1600-byte send buffer this leaves 10 bytes for what qj_PacketMake puts around the
// payload. Raise one and the other has to follow.
constexpr size_t kMaxRequestPayload = 1590;
constexpr size_t kStreamRead = 1500;
constexpr size_t kMaxRaw = 256;

// Gives a new session a filled block, so that setters have an image record to edit before the
// camera has sent anything. Queries still fail at this stage, because the directory is zero and
// leads to no record.
void writeDefaultBlock(qj_MOSession *h)
{
    // Clears the whole 40960 bytes, not just the default part: the arrays of a new session start
    // with undefined contents, and the zero directory depends on this.
    std::memset(h->block, 0, sizeof h->block);
    uint8_t *b = h->block;
    LittleEndian::putU32(b + 0, RealInfoHead::kDefaultTag);
    // The length field at offset 4 is what blockLength reads, so it has to agree with blockValid,
    // set at the end.
    LittleEndian::putU32(b + 4, kMoDefaultBlockBytes);
    LittleEndian::putU32(b + 8, RealInfoHead::kDefaultVersion);
    // The number of directory entries, used as a bound by qj_MOGetObjectCount. Seven entries of 12
    // bytes after the first 16 bytes end at 16 + 84 = 100, exactly where the default points begin.
    LittleEndian::putU32(b + 12, 7);
    // The directory stays zero until the camera's first block arrives.
    MtAlarmInfo alarm{};
    alarm.enAlarmType = 4;
    alarm.HighTemper = 1000.0f;
    // This lies below absolute zero (-273.15 in Celsius), so no real temperature can fall under
    // the low limit.
    alarm.LowTemper = -273.5f;
    // Ten records of each kind fill the gaps between the default offsets: (700 - 100) / 10 leaves
    // 60 bytes for a point, and (1540 - 700) / 10 leaves 84 for a line.
    for (int i = 0; i < 10; ++i) {
        MT_POINT p{};
        p.stPt = {320, 240};
        p.EmissX1000 = 990;
        // Distances are held in tenths, as qj_MOSetAllMtParameter stores them, so 50 means 5
        // metres.
        p.ObjDistX10 = 50;
        p.Temper = p.BKTemper = 30.0f;
        p.AlarmType = alarm;
        p.toBytes(b + kMoDefaultPointAt + size_t(i) * MT_POINT::kSize);
        MT_LINE l{};
        l.StartPt = {300, 220};
        l.EndPt = {340, 260};
        l.EmissX1000 = 990;
        l.ObjDistX10 = 50;
        l.AvgTemper = l.MinTemper = l.MaxTemper = l.BKTemper = 30.0f;
        l.AlarmType = alarm;
        l.toBytes(b + kMoDefaultLineAt + size_t(i) * MT_LINE::kSize);
        l.toBytes(b + kMoDefaultRectAt + size_t(i) * MT_RECT::kSize); // same layout
    }
    MT_IMG_INFO info{};
    info.InstrumentType = 10600;
    info.InstrumentID = 10000001;
    info.stResolution[RESOLUTION_TYPE_DIGITAL] = {384, 288};
    info.stResolution[RESOLUTION_TYPE_SIMULATE] = {720, 576};
    info.stResolution[RESOLUTION_TYPE_ORIGINAL] = {360, 288};
    info.HistMaxTemper = 500.0f;
    info.HistMinTemper = -600.0f;
    info.AvgTemper = 30.0f;
    info.HistMaxGray = 500;
    info.HistMinGray = -600;
    info.enColorRule = 1;
    info.OriTransRatex10 = 10;
    info.stMtPara.StallNo = 0;
    info.stMtPara.StallNum = 2;
    info.stMtPara.LensType = 0;
    info.stMtPara.Hum = 80;
    info.stMtPara.StallMaxTemper = info.stMtPara.StallMinTemper = 30.0f;
    info.stMtPara.AmbientTemper = info.stMtPara.BKTemper = 30.0f;
    // An emissivity is a fraction; 0.99 matches the records' 990 (x 1000).
    info.stMtPara.Emissivity = 0.99f;
    info.stMtPara.ObjDistX10 = 50;
    info.AlarmType = alarm;
    for (float &t : info.SensorTemper)
        t = 30.0f;
    info.ftTransCoff = 0.9f;
    info.toBytes(b + kMoDefaultImageAt);
    // Only now does the block count as holding data; blockLength would give 0 before this.
    h->blockValid = kMoDefaultBlockBytes;
}

// The usable length is the smaller of what the header claims and what really arrived. A header
// that says 3000 over 2800 received bytes gives 2800, so offsets checked against this never reach
// stale bytes left by an earlier, longer block.
size_t blockLength(const qj_MOSession *h)
{
    return std::min<size_t>(LittleEndian::u32(h->block + 4), h->blockValid);
}

// Reads directory entry i: type, offset and length, 12 bytes each from offset 16, so entry 2
// starts at 40. The index is not checked here; callers pass an object type, which doubles as the
// entry's position.
RealInfoEntry entry(const qj_MOSession *h, int i)
{
    const uint8_t *e = h->block + 16 + 12 * i;
    return {LittleEndian::u32(e), LittleEndian::u32(e + 4), LittleEndian::u32(e + 8)};
}

// Offset of record i of the given type, bounded by the block; 7 or 8 when there is none.
int locate(const qj_MOSession *h, uint32_t type, size_t size, uint32_t i, size_t *offset)
{
    // Type n must sit in entry n. With the zero directory of a new session, type 0 matches but has
    // length 0 and ends as out of range, while other types end as wrong kind.
    const RealInfoEntry e = entry(h, int(type));
    if (e.type != type)
        return MO_WRONG_KIND;
    // Dividing avoids the overflow that i * size could have. A length of 600 with 60-byte records
    // holds 10, so index 9 passes and 10 is refused; a partial record at the end does not count.
    if (i >= e.length / size)
        return MO_OUT_OF_RANGE;
    // The sum is done in 64 bits because offset and length come from the camera: an offset near
    // 4294967295 would wrap in 32 bits and seem to lie inside the block.
    const uint64_t at = uint64_t(e.offset) + uint64_t(i) * size;
    if (at + size > blockLength(h))
        return MO_WRONG_KIND; // the directory points outside the block
    *offset = size_t(at);
    return MO_OK;
}

// There is a single image record, so no index is needed; its entry must have the right type, be
// long enough and end inside the block. On failure *offset is left alone, which imageForUpdate
// relies on.
int locateImage(const qj_MOSession *h, size_t *offset)
{
    const RealInfoEntry e = entry(h, MT_OBJ_TYPE_IMG_INFO);
    if (e.type != MT_OBJ_TYPE_IMG_INFO || e.length < MT_IMG_INFO::kSize
        || uint64_t(e.offset) + MT_IMG_INFO::kSize > blockLength(h))
        return MO_WRONG_KIND;
    *offset = e.offset;
    return MO_OK;
}

// Where the setters write MT_IMG_INFO: the camera's record when the block has one, else
// the default position (before the first block arrives).
size_t imageForUpdate(const qj_MOSession *h)
{
    size_t offset = kMoDefaultImageAt;
    // The result is ignored on purpose: on failure the offset keeps the default position set
    // above.
    locateImage(h, &offset);
    return offset;
}

// The one route for framed requests. It tests the handle, then the send callback, then the size,
// so callers that touch nothing in the session may pass a null handle straight through. A zero
// length from qj_PacketMake counts as a refusal, and nothing is sent.
int sendFrame(qj_MOSession *h, uint32_t code, const void *payload, size_t length)
{
    if (!h)
        return MO_NULL_HANDLE;
    if (!h->send)
        return MO_NO_SEND;
    if (length > kMaxRequestPayload)
        return MO_REFUSED;
    const size_t n = qj_PacketMake(h->sendBuffer, payload, code, 0, length);
    if (!n)
        return MO_REFUSED;
    return h->send(h->user, h->sendBuffer, int(n)) ? MO_OK : MO_SEND_FAILED;
}

int sendByte(qj_MOSession *h, uint32_t code, uint8_t value) { return sendFrame(h, code, &value, 1); }

int sendFloat(qj_MOSession *h, uint32_t code, float value)
{
    uint8_t b[4];
    LittleEndian::putF32(b, value);
    return sendFrame(h, code, b, 4);
}

// Shared by both ways of opening. A missing send callback is accepted here and shows up later as
// MO_NO_SEND from the requests.
int openSession(qj_MOSession **handle, MoStreamReceive stream, MoDatagramReceive datagram, MoSend send, void *user)
{
    if (!handle)
        return MO_REFUSED;
    auto *h = new (std::nothrow) qj_MOSession;
    // A failed receiver setup is reported as lack of memory too. Deleting a null pointer does
    // nothing, so one path serves both failures, and the caller's handle is null afterwards.
    if (!h || !h->receiver.init()) {
        delete h;
        *handle = nullptr;
        return MO_NO_MEMORY;
    }
    h->streamReceive = stream;
    h->datagramReceive = datagram;
    h->send = send;
    h->user = user;
    // Has to run before the handle is given out, since `block` holds undefined bytes until then.
    writeDefaultBlock(h);
    *handle = h;
    return MO_OK;
}

// Changes bit 0 alone and keeps the other control bits. Only the value 1 enables: 2 or -1 clears
// the bit, just as 0 does.
void setEnable(uint32_t &flag, int enable)
{
    if (enable == 1)
        flag |= 1u;
    else
        flag &= ~1u;
}

// Sends byte i followed by the record's bytes.
template <class R>
int sendRecord(qj_MOSession *h, uint32_t code, uint32_t i, const R &record, size_t offset)
{
    // The block is updated before sending, and the payload is then copied from it, so both hold
    // the same bytes. If the send fails the block keeps the change; it is not rolled back.
    record.toBytes(h->block + offset);
    uint8_t payload[1 + R::kSize];
    payload[0] = uint8_t(i);
    std::memcpy(payload + 1, h->block + offset, R::kSize);
    return sendFrame(h, code, payload, sizeof payload);
}

// Reads record i, lets `change` alter it, then stores and sends it. Fields that `change` leaves
// alone go back to the camera with the values it last reported, which is why the refresh comes
// first. `args` is used before the call returns, so it may live on the caller's stack.
template <class R>
int updatePoint(qj_MOSession *h, uint32_t code, uint32_t i, void (*change)(R &, const void *), const void *args)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    size_t offset = 0;
    const int found = locate(h, MT_OBJ_TYPE_POINT, R::kSize, i, &offset);
    if (found != MO_OK)
        return found;
    R r = R::fromBytes(h->block + offset);
    change(r, args);
    return sendRecord(h, code, i, r, offset);
}

// The same steps as updatePoint, with the object type passed in because lines and rectangles share
// this path.
template <class R>
int updateLineOrRect(qj_MOSession *h, uint32_t type, uint32_t code, uint32_t i, void (*change)(R &, const void *),
                     const void *args)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    size_t offset = 0;
    const int found = locate(h, type, R::kSize, i, &offset);
    if (found != MO_OK)
        return found;
    R r = R::fromBytes(h->block + offset);
    change(r, args);
    return sendRecord(h, code, i, r, offset);
}

void applyAlarm(MtAlarmInfo &a, uint32_t type, float high, float low, bool switch4, bool switch5)
{
    a.enAlarmType = type;
    a.HighTemper = high;
    a.LowTemper = low;
    // Replaces bits 4 and 5 and keeps the rest. A flag of 0x11 with switch4 off and switch5 on
    // becomes 0x01 and then 0x21.
    a.AlarmlFlag = (a.AlarmlFlag & ~0x30u) | (switch4 ? 0x10u : 0u) | (switch5 ? 0x20u : 0u);
}

// Object alarm requests find record i through the directory, like the other object requests.
int objectAlarm(qj_MOSession *h, uint32_t type, size_t size, size_t alarmAt, uint32_t code, uint32_t i,
                uint32_t alarmType, float high, float low, bool switch4, bool switch5)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    size_t offset = 0;
    const int found = locate(h, type, size, i, &offset);
    if (found != MO_OK)
        return found;
    // `alarmAt` comes from offsetof on the record struct but is used on encoded bytes, so the
    // struct's memory layout has to match the one toBytes writes.
    uint8_t *a = h->block + offset + alarmAt;
    // Just the flag word has to be read back, for the bits applyAlarm keeps; type and both limits
    // are replaced. The rest of the record is neither decoded nor sent, only the alarm part behind
    // its index byte.
    MtAlarmInfo alarm{};
    alarm.enAlarmType = LittleEndian::u32(a);
    alarm.AlarmlFlag = LittleEndian::u32(a + 4);
    applyAlarm(alarm, alarmType, high, low, switch4, switch5);
    LittleEndian::putU32(a, alarm.enAlarmType);
    LittleEndian::putU32(a + 4, alarm.AlarmlFlag);
    LittleEndian::putF32(a + 8, alarm.HighTemper);
    LittleEndian::putF32(a + 12, alarm.LowTemper);
    uint8_t payload[1 + MtAlarmInfo::kSize];
    payload[0] = uint8_t(i);
    std::memcpy(payload + 1, a, MtAlarmInfo::kSize);
    return sendFrame(h, code, payload, sizeof payload);
}

// Stores a value the caller asked for; a null pointer means it is not wanted.
template <class T, class V>
void give(T *out, const V &value)
{
    if (out)
        *out = value;
}

// Common body of the image queries. `get` runs only when an image record was found, so on an error
// the caller's outputs stay untouched. The decoded record is a temporary: copy out of it, never
// keep a reference.
template <class Get>
int withImage(qj_MOSession *h, Get get)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    size_t offset = 0;
    const int found = locateImage(h, &offset);
    if (found != MO_OK)
        return found;
    get(MT_IMG_INFO::fromBytes(h->block + offset));
    return MO_OK;
}

// The counterpart of withImage for numbered records, with the same promise that outputs are left
// alone on error.
template <class R, class Out>
int getRecord(qj_MOSession *h, uint32_t type, uint32_t i, Out get)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    size_t offset = 0;
    const int found = locate(h, type, R::kSize, i, &offset);
    if (found != MO_OK)
        return found;
    get(R::fromBytes(h->block + offset));
    return MO_OK;
}

// With a null handle the result is null and *length is not written.
const uint8_t *takeNewest(qj_MOSession *h, int channel, size_t *length)
{
    return h ? h->receiver.takeNewest(channel, length) : nullptr;
}

int release(qj_MOSession *h, int channel, const uint8_t *data)
{
    if (!h)
        return MO_NULL_HANDLE;
    h->receiver.release(channel, data);
    return MO_OK;
}

} // namespace

int qj_MOOpen(qj_MOSession **handle, MoStreamReceive receive, MoSend send, void *user)
{
    return openSession(handle, receive, nullptr, send, user);
}

int qj_MOOpenPacket(qj_MOSession **handle, MoDatagramReceive receive, MoSend send, void *user)
{
    return openSession(handle, nullptr, receive, send, user);
}

int qj_MOClose(qj_MOSession *handle)
{
    if (!handle)
        return MO_NULL_HANDLE;
    // Also ends the life of the block, so a pointer from qj_MOMeasureBlock must not be used after
    // this.
    delete handle;
    return MO_OK;
}

// Makes one read and passes the bytes to the receiver, which has to piece frames together across
// calls. A read of zero or less still returns MO_OK, so the result does not tell whether data
// came.
int qj_MORecvStream(qj_MOSession *h)
{
    if (!h)
        return MO_NULL_HANDLE;
    if (!h->streamReceive)
        return MO_NO_RECEIVE;
    const int n = h->streamReceive(h->user, h->receiveBuffer, int(kStreamRead));
    // The count is capped at the 1500 bytes asked for, so a callback that reports more cannot make
    // the receiver take bytes that were never read.
    if (n > 0)
        h->receiver.pushStream(h->receiveBuffer, size_t(std::min<int>(n, int(kStreamRead))));
    return MO_OK;
}

int qj_MORecvPacket(qj_MOSession *h)
{
    if (!h)
        return MO_NULL_HANDLE;
    if (!h->datagramReceive)
        return MO_NO_RECEIVE;
    const uint8_t *data = nullptr;
    int length = 0, channel = 0;
    // A negative length must be caught here, because the cast to size_t below would turn it into a
    // huge one.
    if (h->datagramReceive(h->user, &data, &length, &channel) < 0 || length < 0)
        return MO_REFUSED;
    h->receiver.fileDatagram(channel, data, size_t(length));
    return MO_OK;
}

// Replaces the block with the newest channel 4 message. With nothing new it returns MO_OK and the
// old block stays, so success does not mean fresh data.
int qj_MORefresh(qj_MOSession *h)
{
    if (!h)
        return MO_NULL_HANDLE;
    size_t length = 0;
    const uint8_t *message = h->receiver.takeNewest(4, &length);
    if (!message)
        return MO_OK;
    // The first directory entry, at offset 16, has to be the point entry; other messages on this
    // channel leave the block as it was. The length test comes first so that the reads at 4 and 16
    // stay inside the message.
    if (length >= RealInfoHead::kSize && LittleEndian::u32(message + 16) == MT_OBJ_TYPE_POINT) {
        // The smallest of three: the length the message claims, the bytes received and the room in
        // the block. A claim of 3000 with 2800 received copies 2800.
        const size_t n = std::min<size_t>({LittleEndian::u32(message + 4), length, kMoBlockBytes});
        std::memcpy(h->block, message, n);
        h->blockValid = n;
    }
    // Runs for rejected messages as well, since the message was taken from the receiver either
    // way. It must follow the copy, which still reads from it.
    h->receiver.consume(4, message);
    return MO_OK;
}

// Lends the session's own block without refreshing it. Its contents change with the next refresh,
// setter or qj_MOCopyParams into this session.
const uint8_t *qj_MOMeasureBlock(qj_MOSession *h, size_t *length)
{
    if (!h)
        return nullptr;
    if (length)
        *length = blockLength(h);
    return h->block;
}

int qj_MOSendCommand(qj_MOSession *h, uint32_t code) { return sendFrame(h, code, nullptr, 0); }

int qj_MOSendRequest(qj_MOSession *h, const void *payload, uint32_t code, size_t length)
{
    return sendFrame(h, code, payload, length);
}

// Sends the bytes exactly as given, with no frame around them, so it repeats the checks that
// sendFrame would make. The limit is 256 bytes, not 1590.
int qj_MOSendRaw(qj_MOSession *h, const void *bytes, size_t length)
{
    if (!h)
        return MO_NULL_HANDLE;
    if (!h->send)
        return MO_NO_SEND;
    if (!bytes || length > kMaxRaw)
        return MO_REFUSED;
    return h->send(h->user, static_cast<const uint8_t *>(bytes), int(length)) ? MO_OK : MO_SEND_FAILED;
}

int qj_MOTransOriData(qj_MOSession *h, uint8_t value) { return sendByte(h, COMMAND_TRANS_ORIDATA, value); }
int qj_MOTransMtsFile(qj_MOSession *h) { return sendByte(h, COMMAND_TRANS_MTSFILE, 1); }
int qj_MORealtimeStart(qj_MOSession *h) { return sendFrame(h, COMMAND_TRANS_REALTIME_MTINFO_START, nullptr, 0); }
int qj_MORealtimeStop(qj_MOSession *h) { return sendFrame(h, COMMAND_TRANS_REALTIME_MTINFO_STOP, nullptr, 0); }
int qj_MOVirtualKeyboard(qj_MOSession *h, uint8_t key) { return sendByte(h, COMMAND_VIRTUAL_KEYBOARD, key); }
int qj_MOSnapAllMtData(qj_MOSession *h) { return sendFrame(h, COMMAND_SNAP_ALL_MTDATA, nullptr, 0); }
int qj_MORealtimeObjectMtInfo(qj_MOSession *h, bool on) { return sendByte(h, COMMAND_REALTIME_OBJECT_MTINFO, on ? 1 : 0); }
int qj_MOSetColorRule(qj_MOSession *h, uint8_t palette) { return sendByte(h, COMMAND_SET_COLORRULE, palette); }

int qj_MOSetAgcMode(qj_MOSession *h, uint8_t mode, float displayMax, float displayMin)
{
    // Byte 1 stays zero and the floats start at 2 and 6, which are not aligned for a float; they
    // are therefore written through putF32 rather than a struct.
    uint8_t p[10] = {mode, 0};
    LittleEndian::putF32(p + 2, displayMax);
    LittleEndian::putF32(p + 6, displayMin);
    return sendFrame(h, COMMAND_AGC_MODE, p, sizeof p);
}

int qj_MOSetSCMode(qj_MOSession *h, uint8_t mode)
{
    const uint8_t p[2] = {mode, 0};
    return sendFrame(h, COMMAND_SC_MODE, p, sizeof p);
}

int qj_MODoZero(qj_MOSession *h) { return sendFrame(h, COMMAND_DOZERO, nullptr, 0); }
int qj_MOSetEmissivity(qj_MOSession *h, float e) { return sendFloat(h, COMMAND_EMISSIVITY, e); }
int qj_MOSetBackgroundTemper(qj_MOSession *h, float c) { return sendFloat(h, COMMAND_BK_TEMPER, c); }
int qj_MOSetAmbientTemper(qj_MOSession *h, float c) { return sendFloat(h, COMMAND_AMBIENT_TEMPER, c); }

int qj_MOSetDistant(qj_MOSession *h, uint32_t distance)
{
    uint8_t p[4];
    LittleEndian::putU32(p, distance);
    return sendFrame(h, COMMAND_DISTANT, p, 4);
}

int qj_MOSetHumidity(qj_MOSession *h, uint8_t percent) { return sendByte(h, COMMAND_HUMIDITY, percent); }

int qj_MOSetUserTemperRevise(qj_MOSession *h, float correction)
{
    // The check cannot be left to sendFloat, because the block is written before that call.
    if (!h)
        return MO_NULL_HANDLE;
    LittleEndian::putF32(h->block + imageForUpdate(h) + offsetof(MT_IMG_INFO, ReviseTemper), correction);
    return sendFloat(h, COMMAND_SET_USER_TEMPER_REVISE, correction);
}

int qj_MOSetImageAlarm(qj_MOSession *h, uint32_t alarmType, float high, float low, bool switch4, bool switch5)
{
    if (!h)
        return MO_NULL_HANDLE;
    // Unlike the object requests, this edits the block as held, without a refresh first. A block
    // still waiting in the receiver will replace the edit at the next refresh.
    const size_t at = imageForUpdate(h);
    MT_IMG_INFO info = MT_IMG_INFO::fromBytes(h->block + at);
    applyAlarm(info.AlarmType, alarmType, high, low, switch4, switch5);
    info.toBytes(h->block + at);
    return sendFrame(h, COMMAND_SET_IMAGE_ALARM_INFO, h->block + at + offsetof(MT_IMG_INFO, AlarmType),
                     MtAlarmInfo::kSize);
}

int qj_MOSetAllMtParameter(qj_MOSession *h, float background, float ambient, float distanceMetres, float emissivity,
                           uint8_t humidity)
{
    if (!h)
        return MO_NULL_HANDLE;
    const size_t at = imageForUpdate(h);
    MT_IMG_INFO info = MT_IMG_INFO::fromBytes(h->block + at);
    info.stMtPara.BKTemper = background;
    info.stMtPara.AmbientTemper = ambient;
    // Metres become whole tenths, cut rather than rounded: 12.5 gives 125 and 1.26 gives 12. Zero,
    // negative and NaN inputs give 0, as the comparison fails for them. The cap at 4.0e9 keeps the
    // value below the uint32_t maximum of 4294967295, since converting a larger float is
    // undefined.
    info.stMtPara.ObjDistX10 = distanceMetres > 0 ? uint32_t(std::min(distanceMetres * 10.0f, 4.0e9f)) : 0;
    info.stMtPara.Emissivity = emissivity;
    info.stMtPara.Hum = humidity;
    info.toBytes(h->block + at);
    // The whole parameter group is sent from the block, so the fields not set here, such as the
    // stall values, go out as currently held.
    return sendFrame(h, COMMAND_SET_MT_ALL_PARAMETER, h->block + at + offsetof(MT_IMG_INFO, stMtPara),
                     MtMeasureParams::kSize);
}

int qj_MOSetHighTempProtect(qj_MOSession *h, uint32_t range, uint32_t enabled, int32_t thresholdAX10,
                            int32_t thresholdBX10, uint32_t protectTime)
{
    if (!h)
        return MO_NULL_HANDLE;
    if (range > 1)
        return MO_OK; // only ranges 0 and 1 exist; nothing is sent
    const size_t at = imageForUpdate(h);
    MT_IMG_INFO info = MT_IMG_INFO::fromBytes(h->block + at);
    info.HighTempProtectEnable = enabled;
    // The range check above also keeps this index inside the two entries in use.
    info.HighTempProtect[range] = {thresholdAX10, thresholdBX10, protectTime};
    info.stMtPara.StallNo = uint8_t(range);
    info.toBytes(h->block + at);
    uint8_t p[20];
    LittleEndian::putU32(p, range);
    LittleEndian::putU32(p + 4, enabled);
    // The cast keeps the two's complement bits, so -5 travels as 0xFFFFFFFB.
    LittleEndian::putU32(p + 8, uint32_t(thresholdAX10));
    LittleEndian::putU32(p + 12, uint32_t(thresholdBX10));
    LittleEndian::putU32(p + 16, protectTime);
    return sendFrame(h, COMMAND_SET_HIGH_TEMPRETURE_PROTECT, p, sizeof p);
}

int qj_MOSetMac(qj_MOSession *h, const uint8_t mac[6]) { return sendFrame(h, COMMAND_SET_MAC_VALUE, mac, 6); }

int qj_MOSetIpAddr(qj_MOSession *h, const uint8_t address[4], const uint8_t mask[4], const uint8_t gateway[4],
                   uint8_t dhcp)
{
    // Address, mask and gateway take four bytes each in the order given, with the dhcp byte at 12.
    // Each pointer must have four readable bytes, as none is checked.
    uint8_t p[13];
    std::memcpy(p, address, 4);
    std::memcpy(p + 4, mask, 4);
    std::memcpy(p + 8, gateway, 4);
    p[12] = dhcp;
    return sendFrame(h, COMMAND_SET_IP_ADDR, p, sizeof p);
}

namespace {

// Carries the arguments of a point request through the untyped `args` pointer to the change
// functions. The compiler cannot check that cast, so point functions must get this struct and line
// functions LineArgs.
struct PointArgs
{
    MtXY position;
    uint16_t emiss;
    uint32_t dist;
    int enable;
    float background;
};
struct LineArgs
{
    MtXY first, second;
    uint16_t emiss;
    uint32_t dist;
    int enable;
    float background;
};

// Has no general body: lines and rectangles name their two corners differently, and using another
// record type fails at link time.
template <class R>
void setLineGeometry(R &r, const MtXY &a, const MtXY &b);
template <>
void setLineGeometry<MT_LINE>(MT_LINE &r, const MtXY &a, const MtXY &b)
{
    r.StartPt = a;
    r.EndPt = b;
}
template <>
void setLineGeometry<MT_RECT>(MT_RECT &r, const MtXY &a, const MtXY &b)
{
    r.TopLeft = a;
    r.DownRight = b;
}

// Works for both record types because they share the field names used here. The background
// temperature is not touched, so the plain set requests keep the one in the block.
template <class R>
void lineSet(R &r, const void *p)
{
    const auto &a = *static_cast<const LineArgs *>(p);
    setLineGeometry(r, a.first, a.second);
    r.EmissX1000 = a.emiss;
    r.ObjDistX10 = a.dist;
    setEnable(r.CtrlFlag, a.enable);
}

template <class R>
void lineAttribute(R &r, const void *p)
{
    lineSet(r, p);
    r.BKTemper = static_cast<const LineArgs *>(p)->background;
}

// Sends zero for emissivity and distance whatever the arguments hold. The zeros have to come after
// lineSet, which writes both fields.
template <class R>
void linePosition(R &r, const void *p)
{
    lineSet(r, p);
    r.EmissX1000 = 0;
    r.ObjDistX10 = 0;
}

void pointSet(MT_POINT &r, const void *p)
{
    const auto &a = *static_cast<const PointArgs *>(p);
    r.stPt = a.position;
    r.EmissX1000 = a.emiss;
    r.ObjDistX10 = a.dist;
    setEnable(r.CtrlFlag, a.enable);
}

// Sets the background on top of pointSet, so the position from the arguments is stored as well;
// qj_MOSetPointAttribute passes (0, 0) for it.
void pointAttribute(MT_POINT &r, const void *p)
{
    pointSet(r, p);
    r.BKTemper = static_cast<const PointArgs *>(p)->background;
}

void pointPosition(MT_POINT &r, const void *p)
{
    pointSet(r, p);
    r.EmissX1000 = 0;
    r.ObjDistX10 = 0;
}

} // namespace

int qj_MOSetPoint(qj_MOSession *h, uint32_t i, MtXY position, uint16_t emissX1000, uint32_t distX10, int enable)
{
    const PointArgs a{position, emissX1000, distX10, enable, 0};
    return updatePoint<MT_POINT>(h, COMMAND_SET_POINT, i, pointSet, &a);
}

int qj_MOSetPointAttribute(qj_MOSession *h, uint32_t i, uint16_t emissX1000, uint16_t distX10, int enable,
                           float background)
{
    const PointArgs a{{0, 0}, emissX1000, distX10, enable, background};
    return updatePoint<MT_POINT>(h, COMMAND_SET_POINT_ATTRIBUTE, i, pointAttribute, &a);
}

int qj_MOSetPointPosition(qj_MOSession *h, uint32_t i, MtXY position, int enable)
{
    const PointArgs a{position, 0, 0, enable, 0};
    return updatePoint<MT_POINT>(h, COMMAND_SET_POINT_POSITION, i, pointPosition, &a);
}

int qj_MOSetLine(qj_MOSession *h, uint32_t i, MtXY start, MtXY end, uint16_t emissX1000, uint32_t distX10, int enable)
{
    const LineArgs a{start, end, emissX1000, distX10, enable, 0};
    return updateLineOrRect<MT_LINE>(h, MT_OBJ_TYPE_LINE, COMMAND_SET_LINE, i, lineSet<MT_LINE>, &a);
}

int qj_MOSetRect(qj_MOSession *h, uint32_t i, MtXY topLeft, MtXY downRight, uint16_t emissX1000, uint32_t distX10,
                 int enable)
{
    const LineArgs a{topLeft, downRight, emissX1000, distX10, enable, 0};
    return updateLineOrRect<MT_RECT>(h, MT_OBJ_TYPE_RECT, COMMAND_SET_RECT, i, lineSet<MT_RECT>, &a);
}

int qj_MOSetLineAttribute(qj_MOSession *h, uint32_t i, uint16_t emissX1000, uint32_t distX10, int enable,
                          float background)
{
    const LineArgs a{{0, 0}, {0, 0}, emissX1000, distX10, enable, background};
    return updateLineOrRect<MT_LINE>(h, MT_OBJ_TYPE_LINE, COMMAND_SET_LINE_ATTRIBUTE, i, lineAttribute<MT_LINE>, &a);
}

int qj_MOSetLinePosition(qj_MOSession *h, uint32_t i, MtXY start, MtXY end, int enable)
{
    const LineArgs a{start, end, 0, 0, enable, 0};
    return updateLineOrRect<MT_LINE>(h, MT_OBJ_TYPE_LINE, COMMAND_SET_LINE_POSITION, i, linePosition<MT_LINE>, &a);
}

int qj_MOSetRectAttribute(qj_MOSession *h, uint32_t i, uint16_t emissX1000, uint32_t distX10, int enable,
                          float background)
{
    const LineArgs a{{0, 0}, {0, 0}, emissX1000, distX10, enable, background};
    return updateLineOrRect<MT_RECT>(h, MT_OBJ_TYPE_RECT, COMMAND_SET_RECT_ATTRIBUTE, i, lineAttribute<MT_RECT>, &a);
}

int qj_MOSetRectPosition(qj_MOSession *h, uint32_t i, MtXY topLeft, MtXY downRight, int enable)
{
    const LineArgs a{topLeft, downRight, 0, 0, enable, 0};
    return updateLineOrRect<MT_RECT>(h, MT_OBJ_TYPE_RECT, COMMAND_SET_RECT_POSITION, i, linePosition<MT_RECT>, &a);
}

int qj_MOSetPointAlarm(qj_MOSession *h, uint32_t i, uint32_t type, float high, float low, bool s4, bool s5)
{
    return objectAlarm(h, MT_OBJ_TYPE_POINT, MT_POINT::kSize, offsetof(MT_POINT, AlarmType),
                       COMMAND_SET_POINT_ALARM_INFO, i, type, high, low, s4, s5);
}

int qj_MOSetLineAlarm(qj_MOSession *h, uint32_t i, uint32_t type, float high, float low, bool s4, bool s5)
{
    return objectAlarm(h, MT_OBJ_TYPE_LINE, MT_LINE::kSize, offsetof(MT_LINE, AlarmType),
                       COMMAND_SET_LINE_ALARM_INFO, i, type, high, low, s4, s5);
}

int qj_MOSetRectAlarm(qj_MOSession *h, uint32_t i, uint32_t type, float high, float low, bool s4, bool s5)
{
    return objectAlarm(h, MT_OBJ_TYPE_RECT, MT_RECT::kSize, offsetof(MT_RECT, AlarmType),
                       COMMAND_SET_RECT_ALARM_INFO, i, type, high, low, s4, s5);
}

int qj_MOGetImageParams(qj_MOSession *h, MT_IMG_INFO *out)
{
    return withImage(h, [&](const MT_IMG_INFO &i) { give(out, i); });
}

int qj_MOGetGlobalInfo1(qj_MOSession *h, uint32_t i, uint16_t *width, uint16_t *height)
{
    // The handle test lets a null handle fall through to withImage and be reported as such. For a
    // real session the index is checked here, before the lambda uses it on stResolution.
    if (h && i > 2)
        return MO_OUT_OF_RANGE;
    return withImage(h, [&](const MT_IMG_INFO &info) {
        give(width, info.stResolution[i].x);
        give(height, info.stResolution[i].y);
    });
}

int qj_MOGetGlobalInfo2(qj_MOSession *h, uint16_t *agcMode, float *histMax, float *histMin)
{
    return withImage(h, [&](const MT_IMG_INFO &info) {
        give(agcMode, info.AgcMode);
        give(histMax, info.HistMaxTemper);
        give(histMin, info.HistMinTemper);
    });
}

int qj_MOGetGlobalInfo3(qj_MOSession *h, float *max, MtXY *maxAt, float *min, MtXY *minAt)
{
    return withImage(h, [&](const MT_IMG_INFO &info) {
        give(max, info.MaxTemper);
        give(maxAt, info.stMaxPt);
        give(min, info.MinTemper);
        give(minAt, info.stMinPt);
    });
}

int qj_MOGetMtParams(qj_MOSession *h, MtMeasureParams *out)
{
    return withImage(h, [&](const MT_IMG_INFO &info) { give(out, info.stMtPara); });
}

int qj_MOGetStall(qj_MOSession *h, uint8_t *stallNo, float *stallMax, float *stallMin)
{
    return withImage(h, [&](const MT_IMG_INFO &info) {
        give(stallNo, info.stMtPara.StallNo);
        give(stallMax, info.stMtPara.StallMaxTemper);
        give(stallMin, info.stMtPara.StallMinTemper);
    });
}

int qj_MOGetSCMode(qj_MOSession *h, uint16_t *mode)
{
    return withImage(h, [&](const MT_IMG_INFO &info) { give(mode, info.SCMode); });
}

int qj_MOGetImageAlarm(qj_MOSession *h, MtAlarmInfo *out)
{
    return withImage(h, [&](const MT_IMG_INFO &info) { give(out, info.AlarmType); });
}

int qj_MOGetObjectCount(qj_MOSession *h, uint32_t type, uint32_t *count)
{
    if (!h)
        return MO_NULL_HANDLE;
    qj_MORefresh(h);
    // Types above 2 are not counted as lists of records, and the directory must be long enough to
    // have the entry at all.
    if (type > 2 || type >= LittleEndian::u32(h->block + 12))
        return MO_OUT_OF_RANGE;
    const RealInfoEntry e = entry(h, int(type));
    if (e.type != type)
        return MO_WRONG_KIND;
    const size_t size = type == MT_OBJ_TYPE_POINT ? MT_POINT::kSize : MT_LINE::kSize;
    // Only records that lie inside the block count.
    const size_t length = blockLength(h);
    // The offset is compared first so that the subtraction cannot go below zero. An entry at 2500
    // with length 600 in a 2640-byte block has 140 bytes inside, which is two whole records of 60.
    const size_t inside = e.offset >= length ? 0 : std::min<size_t>(e.length, length - e.offset);
    give(count, uint32_t(inside / size));
    return MO_OK;
}

int qj_MOGetPoint(qj_MOSession *h, uint32_t i, MT_POINT *out)
{
    return getRecord<MT_POINT>(h, MT_OBJ_TYPE_POINT, i, [&](const MT_POINT &r) { give(out, r); });
}

int qj_MOGetLine(qj_MOSession *h, uint32_t i, MT_LINE *out)
{
    return getRecord<MT_LINE>(h, MT_OBJ_TYPE_LINE, i, [&](const MT_LINE &r) { give(out, r); });
}

int qj_MOGetRect(qj_MOSession *h, uint32_t i, MT_RECT *out)
{
    return getRecord<MT_RECT>(h, MT_OBJ_TYPE_RECT, i, [&](const MT_RECT &r) { give(out, r); });
}

int qj_MOGetPointResult(qj_MOSession *h, uint32_t i, MtAlarmInfo *out)
{
    return getRecord<MT_POINT>(h, MT_OBJ_TYPE_POINT, i, [&](const MT_POINT &r) { give(out, r.AlarmType); });
}

int qj_MOGetLineResult(qj_MOSession *h, uint32_t i, MtAlarmInfo *out)
{
    return getRecord<MT_LINE>(h, MT_OBJ_TYPE_LINE, i, [&](const MT_LINE &r) { give(out, r.AlarmType); });
}

int qj_MOGetRectResult(qj_MOSession *h, uint32_t i, MtAlarmInfo *out)
{
    return getRecord<MT_RECT>(h, MT_OBJ_TYPE_RECT, i, [&](const MT_RECT &r) { give(out, r.AlarmType); });
}

// Copies the source's block as held, refreshing neither session. A source without a usable image
// record is refused, so the default block of a new session cannot be copied. The destination's
// next camera block replaces the copy.
int qj_MOCopyParams(qj_MOSession *destination, qj_MOSession *source)
{
    if (!destination || !source)
        return MO_NULL_HANDLE;
    size_t offset = 0;
    if (locateImage(source, &offset) != MO_OK)
        return MO_WRONG_KIND;
    const size_t n = blockLength(source);
    std::memcpy(destination->block, source->block, n);
    destination->blockValid = n;
    return MO_OK;
}

const uint8_t *qj_MOGetPacketCh1(qj_MOSession *h, size_t *length) { return takeNewest(h, 1, length); }
const uint8_t *qj_MOGetPacketCh2(qj_MOSession *h, size_t *length) { return takeNewest(h, 2, length); }
const uint8_t *qj_MOGetPacketCh5(qj_MOSession *h, size_t *length) { return takeNewest(h, 5, length); }
int qj_MOFreePacketCh1(qj_MOSession *h, const uint8_t *data) { return release(h, 1, data); }
int qj_MOFreePacketCh2(qj_MOSession *h, const uint8_t *data) { return release(h, 2, data); }
int qj_MOFreePacketCh5(qj_MOSession *h, const uint8_t *data) { return release(h, 5, data); }
// A null handle gives MO_NULL_HANDLE, which is 3, so a non-zero result does not by itself mean
// that a packet is waiting.
int qj_MOHasPacketCh1(qj_MOSession *h) { return h ? h->receiver.hasNew(1) : MO_NULL_HANDLE; }
int qj_MOHasPacketCh2(qj_MOSession *h) { return h ? h->receiver.hasNew(2) : MO_NULL_HANDLE; }
int qj_MOHasPacketCh5(qj_MOSession *h) { return h ? h->receiver.hasNew(5) : MO_NULL_HANDLE; }

// Uses the receiver's rotating take instead of takeNewest, and this channel has no matching free
// call.
const uint8_t *qj_MOGetPacketCh3(qj_MOSession *h, size_t *length)
{
    return h ? h->receiver.takeRotating(3, length) : nullptr;
}

int qj_MOResetChannel(qj_MOSession *h, int channel)
{
    if (!h)
        return MO_NULL_HANDLE;
    h->receiver.reset(channel);
    return MO_OK;
}

// Looks only at the number passed in; it does not examine a session.
int qj_MOIsValid(int flag) { return flag ? MO_OK : MO_NULL_HANDLE; }
