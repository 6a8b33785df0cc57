/*
 * Builds the requests for event analysis, alarm outputs, sensing areas and the DSP settings as
 * ChannelRequest values for a caller to queue. Three helpers cover most payloads: one byte, one
 * 32-bit word, or one record serialised by its own toBytes. Blobs supplied by the caller are
 * checked for null and length and passed on without being parsed, and a refused input yields an
 * empty optional. The functions keep no state between calls.
 */
#include "EventRequests.h"

#include "CommandCodes.h"
#include "LittleEndian.h"

using namespace LittleEndian;

namespace {

constexpr uint32_t kCodeSetDspLanguage = 10078;         // 0x275E
constexpr uint32_t kCodeSetDspAccuracy = 10079;         // 0x275F
constexpr uint32_t kCodeSetDspImage = 10080;            // 0x2760
constexpr uint32_t kCodeSetDspFocusLens = 10081;        // 0x2761
constexpr uint32_t kCodeSetDspZoomLens = 10082;         // 0x2762
constexpr uint32_t kCodeSetDspHtProtect = 10083;        // 0x2763
constexpr uint32_t kCodeSetDspPreset = 10084;           // 0x2764
constexpr uint32_t kCodeGotoDspPreset = 10085;          // 0x2765
constexpr uint32_t kCodeRemoveDspPreset = 10086;        // 0x2766
constexpr uint32_t kCodeSetDspCrossInfo = 10088;        // 0x2768
constexpr uint32_t kCodeSetDspHtAlarm = 10090;          // 0x276A
constexpr uint32_t kCodeEnableGlobalPolyMotion = 10095; // 0x276F
constexpr uint32_t kCodeSetEventManualAlarmOut = 10096; // 0x2770
constexpr uint32_t kCodeSetEventSensitivity = 10098;    // 0x2772
constexpr uint32_t kCodeSaveIntelligentNames = 10104;   // 0x2778
constexpr uint32_t kCodeLimitPoly = 10112;              // 0x2780
constexpr uint32_t kCodeClearPolyLimit = 10113;         // 0x2781
constexpr uint32_t kCodeSetDspSenseRect = 10115;        // 0x2783
constexpr uint32_t kCodeSetDspSenseRectRatio = 10116;   // 0x2784
constexpr uint32_t kCodeSetDspAlarmIO = 10117;          // 0x2785

// Always four bytes, low byte first, even for an on/off switch: true is sent as 01 00 00 00. The
// width belongs to the command, so this cannot be swapped for byteRequest to save space.
ChannelRequest u32Request(uint32_t code, uint32_t value)
{
    uint8_t payload[4];
    putU32(payload, value);
    return ChannelRequest(code, payload, sizeof payload);
}

ChannelRequest byteRequest(uint32_t code, uint8_t value) { return ChannelRequest(code, &value, 1); }

// A request whose payload is one record, written by its toBytes.
template <typename Record>
ChannelRequest recordRequest(uint32_t code, const Record &record)
{
    // Record must offer a constant kSize and a toBytes that fills exactly that many bytes. Going
    // through toBytes keeps the layout in memory, padding included, out of the packet.
    uint8_t payload[Record::kSize];
    record.toBytes(payload);
    return ChannelRequest(code, payload, Record::kSize);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Intelligent events

std::optional<ChannelRequest> EventRequests::setIntelligentAnalysis(const char *data, int length)
{
    // The limit is inclusive: 246 bytes pass and 247 are refused. Zero length is refused too, so
    // this request never goes out without a payload.
    if (!data || length <= 0 || length > kMaxIntelligentAnalysis)
        return std::nullopt;
    return ChannelRequest(COMMAND_SET_INTELLIGENT_ANALYSIS, data, size_t(length));
}

ChannelRequest EventRequests::enableEvent(bool enable)
{
    return u32Request(COMMAND_ENABLE_INTELLIGENT_ANALYSIS, enable ? 1 : 0);
}

ChannelRequest EventRequests::saveEventToFlash() { return ChannelRequest(COMMAND_SAVE_INTELLIGENT_ANALYSIS); }

ChannelRequest EventRequests::getIntelligentAnalysis() { return ChannelRequest(COMMAND_GET_INTELLIGENT_ANALYSIS); }

ChannelRequest EventRequests::showEventMarkers(bool show)
{
    return u32Request(COMMAND_INTELLIGENT_ANALYSIS_AREA_SHOW, show ? 1 : 0);
}

std::optional<ChannelRequest> EventRequests::saveIntelligentNames(const char *names, int length)
{
    // Same rule as for setIntelligentAnalysis with a larger limit: 1 to 502 bytes pass.
    if (!names || length <= 0 || length > kMaxIntelligentNames)
        return std::nullopt;
    return ChannelRequest(kCodeSaveIntelligentNames, names, size_t(length));
}

ChannelRequest EventRequests::enableGlobalPolyMotion(bool enable)
{
    return u32Request(kCodeEnableGlobalPolyMotion, enable ? 1 : 0);
}

ChannelRequest EventRequests::eventSensitivity(int sensitivity)
{
    // The conversion keeps the 32 bits of the int, and no range is checked here, so a negative
    // value would reach the camera as a large unsigned one.
    return u32Request(kCodeSetEventSensitivity, uint32_t(sensitivity));
}

// ---------------------------------------------------------------------------------------
// Alarm outputs

ChannelRequest EventRequests::manualAlarmOut(int value)
{
    // This output command takes a single byte, while eventManualAlarmOut sends its value as a
    // 32-bit word under another code. A value above 255 loses its upper bits here and not there.
    return byteRequest(COMMAND_SET_ALARM_IO_OUT_SWITCH, uint8_t(value));
}

ChannelRequest EventRequests::eventManualAlarmOut(int value)
{
    return u32Request(kCodeSetEventManualAlarmOut, uint32_t(value));
}

ChannelRequest EventRequests::dspAlarmIo(char value) { return byteRequest(kCodeSetDspAlarmIO, uint8_t(value)); }

// ---------------------------------------------------------------------------------------
// Measurement limits and sensing rectangles

ChannelRequest EventRequests::limitPoly(uint8_t index, const MT_POLYGON &polygon)
{
    // One index byte comes first and the polygon follows directly at offset 1, hence the extra
    // byte in the size.
    uint8_t payload[1 + MT_POLYGON::kSize];
    payload[0] = index;
    polygon.toBytes(payload + 1);
    return ChannelRequest(kCodeLimitPoly, payload, sizeof payload);
}

ChannelRequest EventRequests::clearPolyLimit() { return ChannelRequest(kCodeClearPolyLimit); }

// Four 4-byte floats at offsets 0, 4, 8 and 12, in parameter order: a1, b1, a2, b2.
ChannelRequest EventRequests::senseRectRatio(float a1, float b1, float a2, float b2)
{
    uint8_t payload[16];
    putF32(payload, a1);
    putF32(payload + 4, b1);
    putF32(payload + 8, a2);
    putF32(payload + 12, b2);
    return ChannelRequest(kCodeSetDspSenseRectRatio, payload, sizeof payload);
}

std::optional<ChannelRequest> EventRequests::senseRects(const QJ_SENSE_RECT *rects, int count)
{
    // A count of 0 is valid, even with a null pointer, and gives a request with an empty payload.
    // The upper bound must be checked before the loop, since the array below has room for
    // kMaxSenseRects records and no more.
    if (count < 0 || count > kMaxSenseRects || (count > 0 && !rects))
        return std::nullopt;
    // Sized for the largest count and left uninitialised. With three rectangles the loop fills the
    // first 3 * kSize bytes and just those are handed on, so the unset rest never leaves this
    // function.
    uint8_t payload[kMaxSenseRects * QJ_SENSE_RECT::kSize];
    for (int i = 0; i < count; ++i)
        rects[i].toBytes(payload + QJ_SENSE_RECT::kSize * size_t(i));
    return ChannelRequest(kCodeSetDspSenseRect, payload, QJ_SENSE_RECT::kSize * size_t(count));
}

// ---------------------------------------------------------------------------------------
// DSP configuration

ChannelRequest EventRequests::dspLanguage(char language) { return byteRequest(kCodeSetDspLanguage, uint8_t(language)); }

ChannelRequest EventRequests::dspAccuracy(float accuracy)
{
    uint8_t payload[4];
    putF32(payload, accuracy);
    return ChannelRequest(kCodeSetDspAccuracy, payload, sizeof payload);
}

ChannelRequest EventRequests::dspImage(const DSP_CONFIG_PARA_IMAGE &section)
{
    return recordRequest(kCodeSetDspImage, section);
}

ChannelRequest EventRequests::dspFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS &section)
{
    return recordRequest(kCodeSetDspFocusLens, section);
}

ChannelRequest EventRequests::dspZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS &section)
{
    return recordRequest(kCodeSetDspZoomLens, section);
}

ChannelRequest EventRequests::dspHtProtect(const DSP_CONFIG_PARA_HT_PROTECT &section)
{
    return recordRequest(kCodeSetDspHtProtect, section);
}

// Setting, going to and removing a preset carry the same record; the command code alone tells them
// apart.
ChannelRequest EventRequests::setDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeSetDspPreset, preset);
}

ChannelRequest EventRequests::gotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeGotoDspPreset, preset);
}

ChannelRequest EventRequests::removeDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeRemoveDspPreset, preset);
}

ChannelRequest EventRequests::dspCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO &section)
{
    return recordRequest(kCodeSetDspCrossInfo, section);
}

ChannelRequest EventRequests::dspHtAlarm(const DSP_CONFIG_PARA_HT_ALARM &section)
{
    return recordRequest(kCodeSetDspHtAlarm, section);
}

// Unlike the DSP sections, this type already holds its wire form in bytes, so no toBytes step is
// needed.
ChannelRequest EventRequests::specialGrayAlarm(const QJ_PACKET_CMD_PARA &para)
{
    return ChannelRequest(COMMAND_SET_FUNCTION_HT_ALARM_PARA, para.bytes, QJ_PACKET_CMD_PARA::kSize);
}
