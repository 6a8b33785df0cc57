// Write codes: each builds one request frame from the host's argument and sends it whole on
// the command socket under the send lock. The host's buffers are only read.
#include "ChannelContext.h"
#include "ChannelLog.h"
#include "ChannelPlatform.h"
#include "ChannelTiming.h"
#include "ChannelWrite.h"

#include "DeviceRecords.h"
#include "LittleEndian.h"
#include "PacketProto.h"
#include "qj_IRRawImgProcess.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const char *ok(int r) { return r ? "Success" : "Failure"; }

float readFloat(const void *p)
{
    float f;
    std::memcpy(&f, p, 4);
    return f;
}
int32_t readI32(const void *p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void putFloat(uint8_t *p, float f) { std::memcpy(p, &f, 4); }
void putI32(uint8_t *p, int32_t v) { std::memcpy(p, &v, 4); }

// Copies a host text of at most 31 characters without touching the host's buffer.
size_t boundedText(const void *arg, char out[32])
{
    const char *s = static_cast<const char *>(arg);
    size_t n = strnlen(s, 31);
    std::memcpy(out, s, n);
    out[n] = 0;
    return n;
}

int sendRequest(CHANNEL_CONTEXT *ch, uint32_t command, const void *payload, size_t length)
{
    std::vector<uint8_t> frame;
    size_t n = ChannelPacketMake(payload, command, frame, length);
    if (n == 0)
        return 0;
    std::lock_guard<std::mutex> guard(ch->sendLock);
    long sent = ChannelPlatform::sendAll(ch->commandSocket.load(), frame.data(), long(n));
    return sent == long(n) ? 1 : 0;
}

int sendEmpty(CHANNEL_CONTEXT *ch, uint32_t command) { return sendRequest(ch, command, nullptr, 0); }

int sendByte(CHANNEL_CONTEXT *ch, uint32_t command, uint8_t b) { return sendRequest(ch, command, &b, 1); }

DEVICE_INFO deviceRecord(CHANNEL_CONTEXT *ch, bool *have)
{
    DEVICE_INFO d{};
    std::lock_guard<std::recursive_mutex> guard(ch->lock);
    *have = ch->haveDeviceInfo && ch->deviceInfo.size() >= sizeof d.bytes;
    if (*have)
        std::memcpy(d.bytes, ch->deviceInfo.data(), sizeof d.bytes);
    return d;
}

// The 136-byte OSD record of entry `entry`.
void osdRecord(const DEVICE_INFO &d, int entry, uint8_t out[136])
{
    std::memset(out, 0, 136);
    const uint8_t *osd = d.bytes + DEVICE_INFO::kOffsetOsd;
    std::memcpy(out, kRecordTag, 4);
    putI32(out + 4, entry);
    std::memcpy(out + 8, osd + 4, 12); // dispWeek, timefmt, datefmt
    putI32(out + 20, 4);
    std::memcpy(out + 24, osd + 20 + 112 * size_t(entry), 112);
}

int writeObjectPosition(CHANNEL_CONTEXT *ch, int32_t code, const uint8_t *a)
{
    const int32_t index = readI32(a);
    if (index < 0)
        return 0;
    uint8_t payload[1 + kLineBytes] = {};
    payload[0] = uint8_t(index);
    uint8_t *rec = payload + 1;
    uint16_t p0x, p0y, p1x = 0, p1y = 0, enable;
    std::memcpy(&p0x, a + 4, 2);
    std::memcpy(&p0y, a + 6, 2);
    if (code == 1031) {
        std::memcpy(&enable, a + 8, 2);
    } else {
        std::memcpy(&p1x, a + 8, 2);
        std::memcpy(&p1y, a + 10, 2);
        std::memcpy(&enable, a + 12, 2);
    }
    LittleEndian::putU32(rec, enable == 1 ? 1u : 0u);
    if (code == 1033 && enable == 0) {
        p0x = p0y = 0;
        p1x = p1y = 1;
    }
    LittleEndian::putU16(rec + 4, p0x);
    LittleEndian::putU16(rec + 6, p0y);
    size_t length;
    uint32_t command;
    if (code == 1031) {
        LittleEndian::putU16(rec + 8, 970);
        LittleEndian::putU32(rec + 12, 50);
        length = 1 + kPointBytes;
        command = 10028;
    } else {
        LittleEndian::putU16(rec + 8, p1x);
        LittleEndian::putU16(rec + 10, p1y);
        LittleEndian::putU16(rec + 12, 970);
        LittleEndian::putU32(rec + 20, 50);
        length = 1 + kLineBytes;
        command = code == 1032 ? 10032 : 10030;
    }
    int r = sendRequest(ch, command, payload, length);
    if (code == 1031)
        ChannelLog("DUZ-SDK: ,SetPoint (%d,%d)  , %s", p0x, p0y, ok(r));
    else if (code == 1032)
        ChannelLog("DUZ-SDK: ,SetLine (%d,%d)(%d,%d), %s", p0x, p0y, p1x, p1y, ok(r));
    else
        ChannelLog("DUZ-SDK: ,SetRect (%d,%d)(%d,%d)  , %s", p0x, p0y, p1x, p1y, ok(r));
    return r;
}

int writeObjectAttributes(CHANNEL_CONTEXT *ch, const uint8_t *a)
{
    const int32_t kind = readI32(a);
    if (kind < 0 || kind > 2)
        return 0;
    uint8_t payload[1 + kLineBytes] = {};
    payload[0] = a[4];
    uint8_t *rec = payload + 1;
    const float emiss = readFloat(a + 8), bk = readFloat(a + 12), dist = readFloat(a + 16);
    LittleEndian::putU32(rec, 1);
    const uint16_t e = uint16_t(std::lround(emiss * 1000.f));
    const uint32_t d = uint32_t(std::lround(dist * 10.f));
    static const char *names[] = {"ObjTypePoint", "ObjTypeLine", "ObjTypeRect"};
    size_t length;
    uint32_t command;
    if (kind == 0) {
        LittleEndian::putU16(rec + 8, e);
        LittleEndian::putU32(rec + 12, d);
        putFloat(rec + 20, bk);
        length = 1 + kPointBytes;
        command = 10027;
    } else {
        LittleEndian::putU16(rec + 12, e);
        LittleEndian::putU32(rec + 20, d);
        putFloat(rec + 36, bk);
        length = 1 + kLineBytes;
        command = kind == 1 ? 10031 : 10029;
    }
    int r = sendRequest(ch, command, payload, length);
    ChannelLog("DUZ-SDK: ,RTW_SetObjAttributes %s , %s", names[kind], ok(r));
    return r;
}

void alarmPart(uint8_t out[24], const uint8_t *a, uint32_t flag, uint8_t ioSwitch)
{
    std::memset(out, 0, 24);
    std::memcpy(out, a + 8, 4);         // alarm type
    LittleEndian::putU32(out + 4, flag);
    std::memcpy(out + 8, a + 12, 4);    // high
    std::memcpy(out + 12, a + 16, 4);   // low
    out[16] = ioSwitch;
}

int writeGrayAlarm(CHANNEL_CONTEXT *ch, const uint8_t *a)
{
    uint8_t payload[64] = {};
    payload[12] = a[0];
    payload[13] = a[1];
    std::memcpy(payload + 16, a + 8, 4);
    int32_t count = readI32(a + 12);
    if (count < 1 || count > 4)
        count = 1;
    putI32(payload + 20, count);
    std::memcpy(payload + 48, a + 4, 4);
    int r = sendRequest(ch, 10064, payload, sizeof payload);
    ChannelLog("DUZ-SDK: RTW_SetGrayAlarm  || RTW_SetGrayAlarmMultiObjects, %s", ok(r));
    return r;
}

int writeUart(CHANNEL_CONTEXT *ch, int32_t code, int32_t baud)
{
    bool have = false;
    DEVICE_INFO d = deviceRecord(ch, &have);
    if (!have)
        return 0;
    const size_t off = code == 1037 ? DEVICE_INFO::kOffsetRs485 : DEVICE_INFO::kOffsetRs232;
    PORT_CONFIG port = PORT_CONFIG::fromBytes(d.bytes + off);
    uint8_t payload[25] = {};
    payload[0] = code == 1037 ? 1 : 3;
    LittleEndian::putU32(payload + 1, port.protocol);
    putI32(payload + 5, baud);
    LittleEndian::putU32(payload + 9, port.databits);
    LittleEndian::putU32(payload + 13, port.stopbits);
    LittleEndian::putU32(payload + 17, uint32_t(uint8_t(port.parity)));
    LittleEndian::putU32(payload + 21, port.address);
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (ch->deviceInfo.size() >= off + 8)
            putI32(ch->deviceInfo.data() + off + 4, baud);
    }
    int r = sendRequest(ch, 0x80000028, payload, sizeof payload);
    ChannelLog(code == 1037 ? "DUZ-SDK: , RTW_SetBuadRS485 , %s" : "DUZ-SDK: , RTW_SetBaudRS232 , %s", ok(r));
    return r;
}

int writePresetMarker(CHANNEL_CONTEXT *ch, const uint8_t *a)
{
    const int32_t check = readI32(a), length = readI32(a + 4);
    if (check != 68 || length < 1 || length > 64511) {
        ChannelLog("DUZ-SDK: , RTW_SetPresetMarker , Check Failure");
        return 0;
    }
    ChannelLog("DUZ-SDK: , RTW_SetPresetMarker, jsonLen=%d, presetIndex=%d", length, a[11]);
    int r = sendRequest(ch, 0x80000036, a + 11, size_t(length) + 1);
    ChannelLog("DUZ-SDK: , RTW_SetPresetMarker ,COMMAND_SET_PRESET_MARKER = 0x%x, %s, len=%d", 0x80000036u,
               ok(r), length + 1);
    return r;
}

struct Simple
{
    int32_t code;
    uint32_t command;
    int argBytes;       // -1: no argument; else bytes taken from the argument
    const char *line;   // format with one %s
};

// Codes that forward a fixed number of the host's bytes (or none).
const Simple kSimple[] = {
    {1003, 0x80000102, -1, "DUZ-SDK: , RTW_TransJpgFrame , %s"},
    {1010, 10022, -1, "DUZ-SDK: , RTW_SaveColorRule , %s"},
    {1011, 10009, -1, "DUZ-SDK: , RTW_DoZero , %s"},
    {1012, 0x8000000F, -1, "DUZ-SDK: , RTW_RefreshDeviceInfo , %s"},
    {1069, 0x80000018, -1, "DUZ-SDK: , RTW_RefreshFirmwareInfo , %s"},
    {1070, 10097, 1, "DUZ-SDK: , RTW_SetTempUnit , %s"},
    {1024, 10020, 4, "DUZ-SDK: ,RTW_SetReviseTemper , %s"},
    {1025, 10041, 4, "DUZ-SDK: ,RTW_SetTransmission , %s"},
    {1015, 10016, -1, "DUZ-SDK: ,RTW_AutoFocus , %s"},
    {1016, 10024, -1, "DUZ-SDK: ,RTW_SetFocusNear , %s"},
    {1017, 10025, -1, "DUZ-SDK: ,RTW_SetFocusFar , %s"},
    {1018, 0x80000005, 13, "DUZ-SDK: ,RTW_SetIpAddr , %s"},
    {1019, 10039, 1, "DUZ-SDK: ,RTW_SetMtStall , %s"},
    {1079, 20019, 1, "DUZ-SDK:  RTW_SetMtLens , %s"},
    {1026, 10026, -1, "DUZ-SDK: ,RTW_SaveAllMtParaToFlash , %s"},
    {1027, 10040, -1, "DUZ-SDK: ,RTW_ResetAllMtPara  , %s"},
    {1029, 0x8000001A, -1, "DUZ-SDK: ,RTW_ResetDevicePara , %s"},
    {1034, 10021, -1, "DUZ-SDK: ,RTW_ClearAllMtObj , %s"},
    {4000, 10105, 1, "DUZ-SDK: ,RTW_SetObserveMode , %s"},
    {1039, 0x8000002B, 1, "DUZ-SDK: ,RTW_DoTour , %s"},
    {1008, 0x80000103, -1, "DUZ-SDK: ,RTW_SendHeartBeat , %s"},
    {1041, 10057, 192, "DUZ-SDK: ,RTW_SetIntelligentAnalysis , %s"},
    {1043, 10059, -1, "DUZ-SDK: ,RTW_SaveIntelligentAnalysis , %s"},
    {1045, 10061, 4, "DUZ-SDK: ,RTW_ShowIntelligentAnalysis , %s"},
    {1046, 0x8000000A, 1, "DUZ-SDK: ,RTW_SetVideoFrameRate , %s"},
    {1047, 0x80000008, 2, "DUZ-SDK: ,RTW_SetEncodePerformance , %s"},
    {1049, 0x80000009, 2, "DUZ-SDK: ,RTW_SetMaxBitrate , %s"},
    {1100, 10, 4, "DUZ-SDK: ,RTW_SetImageGain , %s"},
    {5000, 14, -1, "DUZ-SDK: ,RTW_DSP_ConnectInit , %s"},
    {5003, 10044, -1, "DUZ-SDK: ,RTW_DSP_SetStallShutterUp , %s"},
    {1055, 10089, -1, "DUZ-SDK: ,RTW_RefreshDspSettings , %s"},
    {1056, 10078, 1, "DUZ-SDK: ,RTW_SetDspLanguage , %s"},
    {1057, 10079, 4, "DUZ-SDK: ,RTW_SetDspTempAccuracy , %s"},
    {1058, 10080, 36, "DUZ-SDK: ,RTW_SetDspImageSettings , %s"},
    {1059, 10081, 16, "DUZ-SDK: ,RTW_SetLensFocusSettings , %s"},
    {1060, 10082, 12, "DUZ-SDK: ,RTW_SetLensZoomSettings , %s"},
    {1061, 10090, 12, "DUZ-SDK: ,RTW_SetDspHighTempAlarm , %s"},
    {1062, 10083, 12, "DUZ-SDK: ,RTW_SetDspHighTempProtect , %s"},
    {1063, 10088, 8, "DUZ-SDK: ,RTW_SetDspCrossCursor , %s"},
    {1064, 10085, 4, "DUZ-SDK: ,RTW_GotoDspPreset , %s"},
    {1065, 10084, 4, "DUZ-SDK: ,RTW_SetDspPreset , %s"},
    {1066, 10086, 4, "DUZ-SDK: ,RTW_RemoveDspPreset , %s"},
    {1103, 0x8000003A, 6, nullptr},
};

} // namespace

size_t ChannelPacketMake(const void *payload, uint32_t command, std::vector<uint8_t> &out, size_t length)
{
    if (length > kPacketSplitMaxPayload)
        return 0;
    if (!payload)
        length = 0;
    out.assign(length + kPacketOverhead, 0);
    return qj_PacketPack(out.data(), payload, command, 0, length);
}

void RTW_ShowOsd(CHANNEL_CONTEXT *ch)
{
    int32_t code;
    uint8_t enables[4];
    {
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        code = ch->pendingCode;
        std::memcpy(enables, ch->pendingBytes, 4);
        ch->pendingCode = 0;
    }
    if (code != 1073)
        return;
    bool have = false;
    DEVICE_INFO d = deviceRecord(ch, &have);
    if (!have)
        return;
    for (int entry = 0; entry < 4; ++entry) {
        uint8_t rec[136];
        osdRecord(d, entry, rec);
        putI32(rec + 24, int32_t(int8_t(enables[entry])));
        int r = sendRequest(ch, 0x80000017, rec, sizeof rec);
        ChannelLog("DUZ-SDK: , RTW_ShowOsd %d, %d, %s", entry, int(int8_t(enables[entry])), ok(r));
    }
}

int32_t ChannelWriteCode(CHANNEL_CONTEXT *ch, int32_t code, const void *argument)
{
    if (!ch || ch->commandSocket.load() == 0)
        return 0;
    const uint8_t *a = static_cast<const uint8_t *>(argument);

    for (const Simple &s : kSimple) {
        if (s.code != code)
            continue;
        if (s.argBytes >= 0 && !a)
            return 0;
        int r = s.argBytes < 0 ? sendEmpty(ch, s.command) : sendRequest(ch, s.command, a, size_t(s.argBytes));
        if (code == 1103)
            ChannelLog("DUZ-SDK: , RTW_SetDataStreamAttr , %s (Open %d)", ok(r), a[1]);
        else
            ChannelLog(s.line, ok(r));
        return r;
    }

    switch (code) {
    case 1000: {
        if (!a)
            return 0;
        int r = sendByte(ch, 0x80000007, a[0]);
        ChannelLog("DUZ-SDK: , RTW_SetRawFrameRate = %d, %s", a[0], ok(r));
        return r;
    }
    case 1001: {
        if (!a)
            return 0;
        int r = sendRequest(ch, 0x80000012, a, 2);
        ChannelLog("DUZ-SDK: , RTW_SetUdpPort, %s", ok(r));
        return r;
    }
    case 1002: {
        if (!a)
            return 0;
        uint8_t p[2] = {a[0], 0};
        printf("COMMAND_SET_RAW_DATA_SPEED = %d\n", a[0]);
        int r = sendRequest(ch, 0x80000013, p, 2);
        ChannelLog("DUZ-SDK: , RTW_SetRawDataSpeed , %s", ok(r));
        return r;
    }
    case 1004:
    case 1053: {
        uint8_t p[2] = {uint8_t(code == 1004 ? 2 : 0), 1};
        int r = sendRequest(ch, 0x80000101, p, 2);
        ChannelLog(code == 1004 ? "DUZ-SDK: , RTW_SetEncodeJpg , %s" : "DUZ-SDK: , RTW_StopEncodeJpg , %s", ok(r));
        return r;
    }
    case 1005:
        return 0;
    case 1006: {
        if (!a)
            return 0;
        int r = sendByte(ch, 5, a[0]);
        ChannelLog("DUZ-SDK: , RTW_SendVirtualKey ,%d", a[0]);
        return r;
    }
    case 1052: {
        int r = sendByte(ch, 5, 10);
        ChannelLog("DUZ-SDK: , RTW_SetFocusStop , %s", ok(r));
        return r;
    }
    case 1007: {
        if (!a)
            return 0;
        int r = sendByte(ch, 10015, a[0] == 0 ? 1 : 0);
        ChannelLog("DUZ-SDK: , RTW_EnableDrawingMarkersInDsp , %s", ok(r));
        return r;
    }
    case 1009: {
        if (!a)
            return 0;
        bool have = false;
        DEVICE_INFO d = deviceRecord(ch, &have);
        if (have && d.devType() == 7) {
            if (a[0] <= 8) {
                std::lock_guard<std::recursive_mutex> guard(ch->lock);
                LittleEndian::putU32(ch->imgInfo + 72, a[0]);
            }
            ChannelLog("DUZ-SDK: , RTW_SetColorRule 50FPS ");
            return 0;
        }
        int r = sendByte(ch, 10004, a[0]);
        ChannelLog("DUZ-SDK: , RTW_SetColorRule , %s", ok(r));
        return r;
    }
    case 1013: {
        if (!a)
            return 0;
        char name[32];
        size_t n = boundedText(a, name);
        int r = sendRequest(ch, 0x8000002F, name, n);
        ChannelLog("DUZ-SDK: RTW_SetDeviceName %s ,%s", name, ok(r));
        return r;
    }
    case 1071: {
        if (!a)
            return 0;
        bool have = false;
        DEVICE_INFO d = deviceRecord(ch, &have);
        if (!have || d.devType() == 0)
            return 0;
        char name[32];
        size_t n = boundedText(a, name);
        uint8_t *text = d.bytes + DEVICE_INFO::kOffsetOsd + 20 + 112 + 12;
        std::memset(text, 0, 96);
        std::memcpy(text, name, n);
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            std::memcpy(ch->deviceInfo.data() + (text - d.bytes), text, 96);
        }
        uint8_t rec[136];
        osdRecord(d, 1, rec);
        int r = sendRequest(ch, 0x80000017, rec, sizeof rec);
        ChannelLog("DUZ-SDK: RTW_SetChannelName %s ,%s", name, ok(r));
        return r;
    }
    case 1073: {
        if (!a)
            return 0;
        // Stored before the request goes, so a quick answer cannot pass it by.
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            ch->pendingCode = 1073;
            std::memcpy(ch->pendingBytes, a, 4);
        }
        ChannelWriteCode(ch, 1012, nullptr);
        return 1;
    }
    case 1020: {
        if (!a)
            return 0;
        int r = sendRequest(ch, 10010, a, 4);
        ChannelLog("DUZ-SDK: ,  RTW_SetEmissivity %.2f, %s", double(readFloat(a)), ok(r));
        return r;
    }
    case 1021: {
        if (!a)
            return 0;
        int r = sendRequest(ch, 10011, a, 4);
        ChannelLog("DUZ-SDK: ,RTW_SetBKTemp %.1f , %s", double(readFloat(a)), ok(r));
        return r;
    }
    case 1022: {
        if (!a)
            return 0;
        int r = sendRequest(ch, 10013, a, 4);
        ChannelLog("DUZ-SDK: , RTW_SetDistance %d (dm), %s", readI32(a), ok(r));
        return r;
    }
    case 1023: {
        if (!a)
            return 0;
        int r = sendByte(ch, 10014, a[0]);
        ChannelLog("DUZ-SDK: ,RTW_SetHumidity %.2f , %s", double(a[0]) / 100.0, ok(r));
        return r;
    }
    case 1028: {
        if (!a)
            return 0;
        uint8_t p[28];
        {
            std::lock_guard<std::recursive_mutex> guard(ch->lock);
            std::memcpy(p, ch->imgInfo + 80, 28);
        }
        std::memcpy(p + 12, a, 4);
        std::memcpy(p + 20, a + 4, 4);
        putI32(p + 24, int32_t(std::lround(readFloat(a + 8) * 10.f)));
        int r = sendRequest(ch, 10042, p, sizeof p);
        ChannelLog("DUZ-SDK: ,RTW_SetAllMtPara , %s", ok(r));
        return r;
    }
    case 1014: {
        int first = sendByte(ch, 10052, 1);
        ChannelLog("DUZ-SDK: ,RTW_RebootDevice , %s", ok(first));
        ChannelPlatform::sleepMs(channelTiming().rebootPauseMs);
        int second = sendByte(ch, 0x8000000C, 1);
        // Reports success only when both requests went out whole.
        int r = first && second;
        ChannelLog("DUZ-SDK: ,RTW_RebootDevice , %s", ok(r));
        return r;
    }
    case 1031:
    case 1032:
    case 1033:
        return a ? writeObjectPosition(ch, code, a) : 0;
    case 1030:
        return a ? writeObjectAttributes(ch, a) : 0;
    case 1035: {
        if (!a)
            return 0;
        const int32_t kind = readI32(a);
        if (kind < 0 || kind > 2)
            return 0;
        uint8_t p[25];
        p[0] = a[4];
        alarmPart(p + 1, a, 0x30, 1);
        static const uint32_t commands[] = {10017, 10018, 10019};
        int r = sendRequest(ch, commands[kind], p, sizeof p);
        ChannelLog("DUZ-SDK: ,RTW_SetObjAlarmInfo , %s", ok(r));
        return r;
    }
    case 1036: {
        if (!a || readI32(a) != 3)
            return 0;
        uint8_t p[24];
        alarmPart(p, a, 0x30, 0);
        int r = sendRequest(ch, 10038, p, sizeof p);
        ChannelLog("DUZ-SDK: ,RTW_SetImgAlarmInfo , %s", ok(r));
        return r;
    }
    case 1037:
    case 1101:
        return a ? writeUart(ch, code, readI32(a)) : 0;
    case 1038:
    case 1102: {
        if (!a)
            return 0;
        const uint8_t *data;
        std::memcpy(&data, a, sizeof data);
        uint16_t length;
        std::memcpy(&length, a + sizeof data, 2);
        if (!data || length < 1)
            return 0;
        int r = sendRequest(ch, code == 1038 ? 0x8000001D : 0x80000039, data, length);
        ChannelLog(code == 1038 ? "DUZ-SDK: ,RTW_SendDataRS485 , %s" : "DUZ-SDK: ,RTW_SendDataRS232 , %s", ok(r));
        return r;
    }
    case 1040:
        return a ? writePresetMarker(ch, a) : 0;
    case 1042: {
        if (!a)
            return 0;
        int r = sendRequest(ch, 10058, a, 4);
        ChannelLog("DUZ-SDK: ,RTW_EnableIntelligentAnalysis , %s  Enable:%d", ok(r), readI32(a));
        return r;
    }
    case 1044: {
        int r = sendEmpty(ch, 10060);
        ChannelLog("DUZ-SDK: ,RTW_TransIntelligentAnalysis , %s cmdLength = %d", ok(r), int(kPacketOverhead));
        return r;
    }
    case 1048: {
        if (!a)
            return 0;
        static const char letters[] = {'c', 'v', 'f'};
        uint8_t p[2] = {uint8_t(a[0] <= 2 ? letters[a[0]] : 'v'), a[1]};
        int r = sendRequest(ch, 0x80000025, p, 2);
        ChannelLog("DUZ-SDK: ,RTW_SetBitrateType , %s", ok(r));
        return r;
    }
    case 1050: {
        if (!a)
            return 0;
        uint8_t p[3] = {a[0], a[4], a[8]};
        int r = sendRequest(ch, 0x8000001B, p, 3);
        ChannelLog("DUZ-SDK: ,RTW_SetImageSettings , %s", ok(r));
        return r;
    }
    case 1051:
    case 1072:
        return a ? writeGrayAlarm(ch, a) : 0;
    case 5001:
    case 5002: {
        if (!a || !ch->pipeline)
            return 0;
        const int32_t v = readI32(a);
        if (code == 5001 ? (v < 0 || v > 2) : (v < 0 || v > 16))
            return 0;
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        if (code == 5001)
            ch->pipeline->SetAgcMode(v);
        else
            ch->pipeline->SetDetailStrength(v);
        return 1;
    }
    case 1067: {
        if (!a)
            return 0;
        uint8_t p[4] = {uint8_t(a[0] ? 1 : 0), 0, 0, 0};
        int r = sendRequest(ch, 10095, p, 4);
        ChannelLog("DUZ-SDK : RTW_EnableFullScreenMotionDetection , %s", ok(r));
        return r;
    }
    case 1054: {
        if (!a)
            return 0;
        int r = sendByte(ch, 10050, a[0] ? 1 : 0);
        ChannelLog("DUZ-SDK: ,RTW_EnableAutoZeroing , %s", ok(r));
        return r;
    }
    case 1074: {
        if (!a)
            return 0;
        uint8_t p[10] = {};
        p[0] = uint8_t(readI32(a));
        std::memcpy(p + 2, a + 4, 8);
        int r = sendRequest(ch, 10005, p, sizeof p);
        ChannelLog("DUZ-SDK : RTW_SetAgc , %s\n ,%d ,%.1f , %.1f", ok(r), readI32(a), double(readFloat(a + 4)),
                   double(readFloat(a + 8)));
        return r;
    }
    case 1075:
    case 1076: {
        if (!a)
            return 0;
        const int32_t v = readI32(a);
        if (v < -256 || v > 256)
            return 0;
        std::lock_guard<std::recursive_mutex> guard(ch->lock);
        (code == 1075 ? ch->converter.brightness : ch->converter.contrast) = v;
        return 1;
    }
    case 1077:
    case 1078: {
        if (!a)
            return 0;
        uint16_t pos;
        std::memcpy(&pos, a, 2);
        int r = sendRequest(ch, code == 1077 ? 10101 : 10110, a, 2);
        ChannelLog(code == 1077 ? "DUZ-SDK : RTW_SetAbsFocusLensPos  %d , %s" : "DUZ-SDK : RTW_SetAbsZoomLensPos  %d , %s",
                   pos, ok(r));
        return r;
    }
    default:
        return 0;
    }
}
