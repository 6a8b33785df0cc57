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

Request u32Request(uint32_t code, uint32_t value)
{
    uint8_t payload[4];
    putU32(payload, value);
    return Request(code, payload, sizeof payload);
}

Request byteRequest(uint32_t code, uint8_t value) { return Request(code, &value, 1); }

// A request whose payload is one record, written by its toBytes.
template <typename Record>
Request recordRequest(uint32_t code, const Record &record)
{
    uint8_t payload[Record::kSize];
    record.toBytes(payload);
    return Request(code, payload, Record::kSize);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Intelligent events

std::optional<Request> EventRequests::setIntelligentAnalysis(const char *data, int length)
{
    if (!data || length <= 0 || length > kMaxIntelligentAnalysis)
        return std::nullopt;
    return Request(COMMAND_SET_INTELLIGENT_ANALYSIS, data, size_t(length));
}

Request EventRequests::enableEvent(bool enable)
{
    return u32Request(COMMAND_ENABLE_INTELLIGENT_ANALYSIS, enable ? 1 : 0);
}

Request EventRequests::saveEventToFlash() { return Request(COMMAND_SAVE_INTELLIGENT_ANALYSIS); }

Request EventRequests::getIntelligentAnalysis() { return Request(COMMAND_GET_INTELLIGENT_ANALYSIS); }

Request EventRequests::showEventMarkers(bool show)
{
    return u32Request(COMMAND_INTELLIGENT_ANALYSIS_AREA_SHOW, show ? 1 : 0);
}

std::optional<Request> EventRequests::saveIntelligentNames(const char *names, int length)
{
    if (!names || length <= 0 || length > kMaxIntelligentNames)
        return std::nullopt;
    return Request(kCodeSaveIntelligentNames, names, size_t(length));
}

Request EventRequests::enableGlobalPolyMotion(bool enable)
{
    return u32Request(kCodeEnableGlobalPolyMotion, enable ? 1 : 0);
}

Request EventRequests::eventSensitivity(int sensitivity)
{
    return u32Request(kCodeSetEventSensitivity, uint32_t(sensitivity));
}

// ---------------------------------------------------------------------------------------
// Alarm outputs

Request EventRequests::manualAlarmOut(int value)
{
    return byteRequest(COMMAND_SET_ALARM_IO_OUT_SWITCH, uint8_t(value));
}

Request EventRequests::eventManualAlarmOut(int value)
{
    return u32Request(kCodeSetEventManualAlarmOut, uint32_t(value));
}

Request EventRequests::dspAlarmIo(char value) { return byteRequest(kCodeSetDspAlarmIO, uint8_t(value)); }

// ---------------------------------------------------------------------------------------
// Measurement limits and sensing rectangles

Request EventRequests::limitPoly(uint8_t index, const MT_POLYGON &polygon)
{
    uint8_t payload[1 + MT_POLYGON::kSize];
    payload[0] = index;
    polygon.toBytes(payload + 1);
    return Request(kCodeLimitPoly, payload, sizeof payload);
}

Request EventRequests::clearPolyLimit() { return Request(kCodeClearPolyLimit); }

Request EventRequests::senseRectRatio(float a1, float b1, float a2, float b2)
{
    uint8_t payload[16];
    putF32(payload, a1);
    putF32(payload + 4, b1);
    putF32(payload + 8, a2);
    putF32(payload + 12, b2);
    return Request(kCodeSetDspSenseRectRatio, payload, sizeof payload);
}

std::optional<Request> EventRequests::senseRects(const QJ_SENSE_RECT *rects, int count)
{
    if (count < 0 || count > kMaxSenseRects || (count > 0 && !rects))
        return std::nullopt;
    uint8_t payload[kMaxSenseRects * QJ_SENSE_RECT::kSize];
    for (int i = 0; i < count; ++i)
        rects[i].toBytes(payload + QJ_SENSE_RECT::kSize * size_t(i));
    return Request(kCodeSetDspSenseRect, payload, QJ_SENSE_RECT::kSize * size_t(count));
}

// ---------------------------------------------------------------------------------------
// DSP configuration

Request EventRequests::dspLanguage(char language) { return byteRequest(kCodeSetDspLanguage, uint8_t(language)); }

Request EventRequests::dspAccuracy(float accuracy)
{
    uint8_t payload[4];
    putF32(payload, accuracy);
    return Request(kCodeSetDspAccuracy, payload, sizeof payload);
}

Request EventRequests::dspImage(const DSP_CONFIG_PARA_IMAGE &section)
{
    return recordRequest(kCodeSetDspImage, section);
}

Request EventRequests::dspFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS &section)
{
    return recordRequest(kCodeSetDspFocusLens, section);
}

Request EventRequests::dspZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS &section)
{
    return recordRequest(kCodeSetDspZoomLens, section);
}

Request EventRequests::dspHtProtect(const DSP_CONFIG_PARA_HT_PROTECT &section)
{
    return recordRequest(kCodeSetDspHtProtect, section);
}

Request EventRequests::setDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeSetDspPreset, preset);
}

Request EventRequests::gotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeGotoDspPreset, preset);
}

Request EventRequests::removeDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET &preset)
{
    return recordRequest(kCodeRemoveDspPreset, preset);
}

Request EventRequests::dspCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO &section)
{
    return recordRequest(kCodeSetDspCrossInfo, section);
}

Request EventRequests::dspHtAlarm(const DSP_CONFIG_PARA_HT_ALARM &section)
{
    return recordRequest(kCodeSetDspHtAlarm, section);
}

Request EventRequests::specialGrayAlarm(const QJ_PACKET_CMD_PARA &para)
{
    return Request(COMMAND_SET_FUNCTION_HT_ALARM_PARA, para.bytes, QJ_PACKET_CMD_PARA::kSize);
}
