// Requests of the command channel for intelligent events, alarm outputs, measurement-limit
// polygons, face sensing rectangles and the parts of the DSP configuration.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "PacketProto.h"

#include <QDebug>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr uint32_t kCodeSetDspLanguage = 10078;              // 0x275E
constexpr uint32_t kCodeSetDspAccuracy = 10079;              // 0x275F
constexpr uint32_t kCodeSetDspImage = 10080;                 // 0x2760
constexpr uint32_t kCodeSetDspFocusLens = 10081;             // 0x2761
constexpr uint32_t kCodeSetDspZoomLens = 10082;              // 0x2762
constexpr uint32_t kCodeSetDspHtProtect = 10083;             // 0x2763
constexpr uint32_t kCodeSetDspPreset = 10084;                // 0x2764
constexpr uint32_t kCodeGotoDspPreset = 10085;               // 0x2765
constexpr uint32_t kCodeRemoveDspPreset = 10086;             // 0x2766
constexpr uint32_t kCodeSetDspCrossInfo = 10088;             // 0x2768
constexpr uint32_t kCodeSetDspHtAlarm = 10090;               // 0x276A
constexpr uint32_t kCodeEnableGlobalPolyMotion = 10095;      // 0x276F
constexpr uint32_t kCodeSetEventManualAlarmOut = 10096;      // 0x2770
constexpr uint32_t kCodeSetEventSensitivity = 10098;         // 0x2772
constexpr uint32_t kCodeSaveIntelligentNames = 10104;        // 0x2778
constexpr uint32_t kCodeLimitPoly = 10112;                   // 0x2780
constexpr uint32_t kCodeClearPolyLimit = 10113;              // 0x2781
constexpr uint32_t kCodeSetDspSenseRect = 10115;             // 0x2783
constexpr uint32_t kCodeSetDspSenseRectRatio = 10116;        // 0x2784
constexpr uint32_t kCodeSetDspAlarmIO = 10117;               // 0x2785

constexpr int kMaxIntelligentAnalysis = 246;
constexpr int kMaxIntelligentNames = 502;
constexpr int kMaxSenseRects = 30;

} // namespace

// ---------------------------------------------------------------------------------------
// Intelligent events

void HaiSiTcpThead::Send_SetIntelliigentAnalysis(char *pData, int len)
{
    if (!isRunning()) {
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS Not Running " << len;
        return;
    }
    if (!pData || len <= 0 || len > kMaxIntelligentAnalysis) {
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS refused, length" << len;
        return;
    }
    if (queueRequest(COMMAND_SET_INTELLIGENT_ANALYSIS, pData, size_t(len)))
        LOG << "Reruvere-VID: COMMAND_SET_INTELLIGENT_ANALYSIS " << int(size_t(len) + kPacketOverhead);
}

void HaiSiTcpThead::Send_EnableEvent(bool bEnable)
{
    uint8_t payload[4];
    putU32(payload, bEnable ? 1 : 0);
    queueRequest(COMMAND_ENABLE_INTELLIGENT_ANALYSIS, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SaveEventToFlash() { queueRequest(COMMAND_SAVE_INTELLIGENT_ANALYSIS, nullptr, 0); }

void HaiSiTcpThead::Send_GetIntelligentAnalysis()
{
    if (!isRunning())
        return;
    queueRequest(COMMAND_GET_INTELLIGENT_ANALYSIS, nullptr, 0);
    LOG << "Reruvere-VID: Send_GetIntelligentAnalysis";
}

void HaiSiTcpThead::Send_ShowEventMarkers(bool bShow)
{
    uint8_t payload[4];
    putU32(payload, bShow ? 1 : 0);
    queueRequest(COMMAND_INTELLIGENT_ANALYSIS_AREA_SHOW, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SaveIntelligentNames(char *name, int len)
{
    if (!isRunning())
        return;
    if (!name || len <= 0 || len > kMaxIntelligentNames) {
        LOG << "Reruvere-VID: Send_SaveIntelligentNames refused, length" << len;
        return;
    }
    if (queueRequest(kCodeSaveIntelligentNames, name, size_t(len)))
        LOG << "Reruvere-VID: Send_SaveIntelligentNames" << kCodeSaveIntelligentNames << len
            << int(size_t(len) + kPacketOverhead);
}

void HaiSiTcpThead::Send_EnableGlobalPolyMotionDetection(bool bEnable)
{
    if (!isRunning())
        return;
    uint8_t payload[4];
    putU32(payload, bEnable ? 1 : 0);
    queueRequest(kCodeEnableGlobalPolyMotion, payload, sizeof payload);
    LOG << "Reruvere-VID: Send_EnableGlobalPolyMotionDetection";
}

void HaiSiTcpThead::SetEventSensitivity(int nSensitivity)
{
    if (!isRunning())
        return;
    uint8_t payload[4];
    putU32(payload, uint32_t(nSensitivity));
    queueRequest(kCodeSetEventSensitivity, payload, sizeof payload);
    LOG << "Reruvere-VID: SetEventSensitivity " << nSensitivity;
}

// ---------------------------------------------------------------------------------------
// Alarm outputs

void HaiSiTcpThead::Send_SetManualAlarmOut(int value)
{
    const uint8_t byte = uint8_t(value);
    queueRequest(COMMAND_SET_ALARM_IO_OUT_SWITCH, &byte, 1);
}

void HaiSiTcpThead::Send_SetEventManualAlarmOut(int value)
{
    if (!isRunning())
        return;
    uint8_t payload[4];
    putU32(payload, uint32_t(value));
    queueRequest(kCodeSetEventManualAlarmOut, payload, sizeof payload);
    LOG << "Reruvere-VID: Event IO Alarm " << value;
}

void HaiSiTcpThead::Send_SetDspAlarmIO(char data)
{
    if (!isRunning())
        return;
    queueRequest(kCodeSetDspAlarmIO, &data, 1);
    LOG << "Reruvere-VID: Send_SetDspAlarmIO " << int(data);
}

// ---------------------------------------------------------------------------------------
// Measurement limits and sensing rectangles

void HaiSiTcpThead::Send_LimitPoly(unsigned char index, const MT_POLYGON *pMT_POLYGON)
{
    if (!pMT_POLYGON)
        return;
    uint8_t payload[1 + MT_POLYGON::kSize];
    payload[0] = index;
    pMT_POLYGON->toBytes(payload + 1);
    queueRequest(kCodeLimitPoly, payload, sizeof payload);
}

void HaiSiTcpThead::Send_ClearPolyLimit() { queueRequest(kCodeClearPolyLimit, nullptr, 0); }

void HaiSiTcpThead::Send_SetDspSenseRectRatio(float a1, float b1, float a2, float b2)
{
    if (!isRunning())
        return;
    uint8_t payload[16];
    putF32(payload, a1);
    putF32(payload + 4, b1);
    putF32(payload + 8, a2);
    putF32(payload + 12, b2);
    queueRequest(kCodeSetDspSenseRectRatio, payload, sizeof payload);
    LOG << "Reruvere-VID: SetDspSenseRectRatio " << a1 << b1 << a2 << b2;
}

void HaiSiTcpThead::Send_SetDspSenseRect(const QJ_SENSE_RECT *rect, int szCount)
{
    if (!isRunning())
        return;
    LOG << "Reruvere-VID: Send_SetDspSenseRect " << szCount;
    if (szCount < 0 || szCount > kMaxSenseRects || (szCount > 0 && !rect)) {
        LOG << "Reruvere-VID: Send_SetDspSenseRect refused, count" << szCount;
        return;
    }
    uint8_t payload[kMaxSenseRects * QJ_SENSE_RECT::kSize];
    for (int i = 0; i < szCount; ++i)
        rect[i].toBytes(payload + QJ_SENSE_RECT::kSize * size_t(i));
    queueRequest(kCodeSetDspSenseRect, payload, QJ_SENSE_RECT::kSize * size_t(szCount));
}

// ---------------------------------------------------------------------------------------
// DSP configuration

void HaiSiTcpThead::Send_SetDspLanguage(char language) { queueRequest(kCodeSetDspLanguage, &language, 1); }

void HaiSiTcpThead::Send_SetDspAccuracy(float ftAccuracy)
{
    uint8_t payload[4];
    putF32(payload, ftAccuracy);
    queueRequest(kCodeSetDspAccuracy, payload, sizeof payload);
}

void HaiSiTcpThead::SetDspConfigParaImage(const DSP_CONFIG_PARA_IMAGE *part) { queuePart(kCodeSetDspImage, part); }

void HaiSiTcpThead::SetDspConfigParaFocusLens(const DSP_CONFIG_PARA_FOCUS_LENS *part)
{
    queuePart(kCodeSetDspFocusLens, part);
}

void HaiSiTcpThead::SetDspConfigParaZoomLens(const DSP_CONFIG_PARA_ZOOM_LENS *part)
{
    queuePart(kCodeSetDspZoomLens, part);
}

void HaiSiTcpThead::SetDspConfigPataHtProtect(const DSP_CONFIG_PARA_HT_PROTECT *part)
{
    queuePart(kCodeSetDspHtProtect, part);
}

void HaiSiTcpThead::SetDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset) { queuePart(kCodeSetDspPreset, preset); }

void HaiSiTcpThead::GotoDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset) { queuePart(kCodeGotoDspPreset, preset); }

void HaiSiTcpThead::RemoveDspPreset(const DSP_CONFIG_PARA_MOTO_PRESET *preset)
{
    queuePart(kCodeRemoveDspPreset, preset);
}

void HaiSiTcpThead::SetDspConfigParaCrossInfo(const DSP_CONFIG_PARA_CROSS_INFO *part)
{
    queuePart(kCodeSetDspCrossInfo, part);
}

void HaiSiTcpThead::SetDspConfigParaHtAlarm(const DSP_CONFIG_PARA_HT_ALARM *part) { queuePart(kCodeSetDspHtAlarm, part); }

void HaiSiTcpThead::SetSpecialDspGrayAlaram(const QJ_PACKET_CMD_PARA *pPara)
{
    if (!pPara)
        return;
    queueRequest(COMMAND_SET_FUNCTION_HT_ALARM_PARA, pPara->bytes, QJ_PACKET_CMD_PARA::kSize);
}
