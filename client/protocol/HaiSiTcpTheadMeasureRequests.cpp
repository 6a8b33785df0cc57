// Requests of the command channel that set the camera's measurement parameters, its
// measurement objects and their alarms, and the picture settings. The bytes come from
// MeasureRequests; the channel adds the raw size, the reference spot and the palette cache.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "MeasureRequests.h"

#include <QDebug>

#define LOG qDebug().noquote()

namespace {

constexpr int kFallbackRawWidth = 384;
constexpr int kFallbackRawHeight = 288;

// A coordinate of an object request, for the log: the index byte and the 32-bit flag come
// first.
unsigned u16At(const ChannelRequest &r, int at)
{
    return unsigned(uint8_t(r.payload[at])) | unsigned(uint8_t(r.payload[at + 1])) << 8;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Caches

void HaiSiTcpThead::resetRequestCaches()
{
    m_lastColorRule.store(-1);
    m_rawWidth.store(0);
    m_rawHeight.store(0);
}

void HaiSiTcpThead::requestRawSize(int *width, int *height)
{
    int w = m_rawWidth.load();
    int h = m_rawHeight.load();
    if (w == 0 || h == 0) {
        // A size outside 1 .. 10,000 is no size (the clamp treats larger values as lost).
        const RAW_FRAME_CONFIG raw = deviceInfo().rawFrame();
        const bool knownW = raw.RawDataWidth >= 1 && raw.RawDataWidth <= 10000;
        const bool knownH = raw.RawDataHeight >= 1 && raw.RawDataHeight <= 10000;
        w = knownW ? int(raw.RawDataWidth) : kFallbackRawWidth;
        h = knownH ? int(raw.RawDataHeight) : kFallbackRawHeight;
        // Only the camera's own size is kept; the fallback would otherwise outlive the
        // record that arrives later.
        if (knownW && knownH) {
            m_rawWidth.store(w);
            m_rawHeight.store(h);
        }
        LOG << "Reruvere-VID: Send_SetPointInfoPosition Raw " << w << h;
    }
    *width = w;
    *height = h;
}

int HaiSiTcpThead::requestClamp(int value, int low, int high) { return MeasureRequests::clamp(value, low, high); }

RawSize HaiSiTcpThead::requestRawSize()
{
    RawSize raw{};
    requestRawSize(&raw.width, &raw.height);
    return raw;
}

// ---------------------------------------------------------------------------------------
// Measurement parameters

void HaiSiTcpThead::Send_SetImageEmissivity(float ftEmissivity) { queue(MeasureRequests::emissivity(ftEmissivity)); }

void HaiSiTcpThead::Send_SetImageBackGroundTemper(float ftBKTemper)
{
    queue(MeasureRequests::backgroundTemperature(ftBKTemper));
}

void HaiSiTcpThead::Send_SetImageDistant(unsigned int u32Distant) { queue(MeasureRequests::distance(u32Distant)); }

void HaiSiTcpThead::Send_SetAtmosphereHumidity(unsigned char u8Hum) { queue(MeasureRequests::humidity(u8Hum)); }

void HaiSiTcpThead::Send_SetUserTemperRevise(float ftRevisetemper)
{
    queue(MeasureRequests::userTemperatureRevise(ftRevisetemper));
}

void HaiSiTcpThead::Send_SetOpticalTransmittance(float value) { queue(MeasureRequests::opticalTransmittance(value)); }

void HaiSiTcpThead::Send_SetAllMtParms(float ftEmissivity, float ftBKTemper, float ftDistance, float ftHum,
                                       float ftAmbientTemper)
{
    queue(MeasureRequests::allParameters(ftEmissivity, ftBKTemper, ftDistance, ftHum, ftAmbientTemper));
}

void HaiSiTcpThead::Send_SetStallIndex(int index) { queue(MeasureRequests::stallIndex(index)); }

void HaiSiTcpThead::Send_SetHighTempProtectPara(unsigned int u32enable, unsigned int u32stall, float ftTempA,
                                                float ftTempB, unsigned int u32Time)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::highTemperatureProtection(u32enable, u32stall, ftTempA, ftTempB, u32Time));
}

void HaiSiTcpThead::Send_SetHighTempretureFreset() { queue(MeasureRequests::highTemperatureReset()); }

void HaiSiTcpThead::Send_SetMtResetAllParameter() { queue(MeasureRequests::resetAllParameters()); }

void HaiSiTcpThead::Send_SetMtParaSave() { queue(MeasureRequests::saveParameters()); }

void HaiSiTcpThead::Send_SetTempUnit(char value)
{
    queue(MeasureRequests::temperatureUnit(value), false);
    LOG << "Reruvere-VID: Send_SetTempUnit " << value;
}

// ---------------------------------------------------------------------------------------
// Measurement objects

void HaiSiTcpThead::Send_SetPointInfoPosition(unsigned short u16PtNo, QJ_POINT stZsPt, short s16Enable)
{
    // The camera's last spot is its reference source: it carries the reference temperature.
    if (ChannelOwnerSession *owner = m_ownerSession.load()) {
        if (int(u16PtNo) + 1 == int(owner->GetDevicePointCount())) {
            Send_SetReferenceSourcePoint(u16PtNo, stZsPt, s16Enable, owner->GetReferenceTemp());
            return;
        }
    }
    if (!isRunning())
        return;
    const ChannelRequest r = MeasureRequests::spotPosition(u16PtNo, stZsPt, s16Enable, requestRawSize());
    queue(r);
    LOG << "Reruvere-VID: Set Pt Cmd- Index:" << u16PtNo << " (" << u16At(r, 5) << "," << u16At(r, 7) << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetReferenceSourcePoint(unsigned short u16PtNo, QJ_POINT stZsPt, short s16Enable,
                                                 double value)
{
    LOG << "Reruvere-VID: SetReferenceSourcePoint " << stZsPt.x << stZsPt.y << s16Enable << value;
    if (!isRunning())
        return;
    const ChannelRequest r = MeasureRequests::referenceSpot(u16PtNo, stZsPt, s16Enable, value, requestRawSize());
    queue(r);
    LOG << "Reruvere-VID: Set Pt Cmd- Index:" << u16PtNo << " (" << u16At(r, 5) << "," << u16At(r, 7) << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetLineInfoPosition(unsigned short u16LineNo, QJ_POINT stStartPt, QJ_POINT stEndPt,
                                             short s16Enable)
{
    if (!isRunning())
        return;
    const ChannelRequest r = MeasureRequests::linePosition(u16LineNo, stStartPt, stEndPt, s16Enable, requestRawSize());
    queue(r);
    LOG << "Reruvere-VID: Set Line Cmd Index:" << u16LineNo << " (" << u16At(r, 5) << "," << u16At(r, 7) << ")"
        << " (" << u16At(r, 9) << "," << u16At(r, 11) << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetRectInfoPosition(unsigned short u16RectNo, QJ_POINT stTopLeft, QJ_POINT stDownRight,
                                             short s16Enable)
{
    if (!isRunning())
        return;
    const ChannelRequest r =
        MeasureRequests::boxPosition(u16RectNo, stTopLeft, stDownRight, s16Enable, requestRawSize());
    queue(r);
    LOG << "Reruvere-VID: Set Box Cmd Index:" << u16RectNo << " (" << u16At(r, 5) << "," << u16At(r, 7) << ")"
        << " (" << u16At(r, 9) << "," << u16At(r, 11) << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetFlagInfoAttribute(int objType, int index, int u16EmissX1000, float ftBKTemper,
                                              int u16DistantX10, int s16Enable)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::objectAttributes(objType, index, u16EmissX1000, ftBKTemper, u16DistantX10, s16Enable));
}

void HaiSiTcpThead::Send_ClearAllObj() { queue(MeasureRequests::clearObjects()); }

void HaiSiTcpThead::Send_RequestTransRealtimeObjMtInfo(int bSend) { queue(MeasureRequests::realtimeObjectInfo(bSend)); }

void HaiSiTcpThead::Send_TransMtsFile() { queue(MeasureRequests::measurementFile()); }

void HaiSiTcpThead::ShowGrayAndPot() { queue(MeasureRequests::showGrayAndSpot()); }

// ---------------------------------------------------------------------------------------
// Alarms

void HaiSiTcpThead::queueObjectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high,
                                     float low, uint8_t ioOut)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::objectAlarm(code, index, alarmType, flag, high, low, ioOut));
}

void HaiSiTcpThead::Send_SetPointAlarmInfo(unsigned short u16PtNo, int enAlarmType, float s16UpperTemper,
                                           float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_POINT_ALARM_INFO, u16PtNo, uint32_t(enAlarmType),
                     MeasureRequests::alarmShowFlags(bHighShow, bLowShow), s16UpperTemper, s16LowerTemper, 0);
}

void HaiSiTcpThead::Send_SetLineAlarmInfo(unsigned short u16LineNo, int enAlarmType, float s16UpperTemper,
                                          float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_LINE_ALARM_INFO, u16LineNo, uint32_t(enAlarmType),
                     MeasureRequests::alarmShowFlags(bHighShow, bLowShow), s16UpperTemper, s16LowerTemper, 0);
}

void HaiSiTcpThead::Send_SetRectAlarmInfo(unsigned short u16RectNo, int enAlarmType, float s16UpperTemper,
                                          float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_RECT_ALARM_INFO, u16RectNo, uint32_t(enAlarmType),
                     MeasureRequests::alarmShowFlags(bHighShow, bLowShow), s16UpperTemper, s16LowerTemper, 0);
}

void HaiSiTcpThead::Send_SetAlarmPoint(int index, ALARM_TYPE alarmType, float max, float min)
{
    queueObjectAlarm(COMMAND_SET_POINT_ALARM_INFO, index, alarmType, 0x30, max, min, 1);
}

void HaiSiTcpThead::Send_SetAlarmLine(int index, ALARM_TYPE alarmType, float max, float min)
{
    queueObjectAlarm(COMMAND_SET_LINE_ALARM_INFO, index, alarmType, 0x30, max, min, 1);
}

void HaiSiTcpThead::Send_SetAlarmRect(int index, ALARM_TYPE alarmType, float max, float min)
{
    queueObjectAlarm(COMMAND_SET_RECT_ALARM_INFO, index, alarmType, 0x30, max, min, 1);
}

// ---------------------------------------------------------------------------------------
// Picture settings

void HaiSiTcpThead::Send_SetColorRuler(int enColorRuler)
{
    if (!isRunning())
        return;
    // One atomic step, so two threads asking for the same palette send it once.
    if (m_lastColorRule.exchange(enColorRuler) == enColorRuler)
        return;
    queue(MeasureRequests::palette(enColorRuler));
    LOG << "Reruvere-VID: COMMAND_SET_COLORRULE " << enColorRuler;
}

void HaiSiTcpThead::Send_SaveColorRuler() { queue(MeasureRequests::savePalette()); }

void HaiSiTcpThead::Send_SetAgcModeAndHistMaxMinTemper(int enAgcMode, float ftHistMaxTemper, float ftHistMinTemper)
{
    queue(MeasureRequests::agc(enAgcMode, ftHistMaxTemper, ftHistMinTemper));
}

void HaiSiTcpThead::Send_SetImageMode(int imgMode) { queue(MeasureRequests::autoImageMode(imgMode)); }

void HaiSiTcpThead::Send_SetImgMode(int value) { queue(MeasureRequests::imgMode(value)); }

void HaiSiTcpThead::Send_SetImgEffect(int value) { queue(MeasureRequests::imgEffect(value)); }

void HaiSiTcpThead::Send_SetImgGain(int value) { queue(MeasureRequests::imgGain(value)); }

void HaiSiTcpThead::Send_SetImgBright(int value) { queue(MeasureRequests::imgBright(value)); }

void HaiSiTcpThead::Send_SetImageDDE(bool enable) { queue(MeasureRequests::dde(enable)); }

void HaiSiTcpThead::Send_SetIdeValue(int value)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::ideValue(value));
    LOG << "Reruvere-VID: Send_SetIdeValue ";
}

void HaiSiTcpThead::Send_SetMirroring(int index)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::mirroring(index));
    LOG << "Reruvere-VID: Send_SetMirroring";
}

void HaiSiTcpThead::Send_IsothermSetting(unsigned char u8TempEqualFlag, unsigned char u8TempSectionFlag,
                                         unsigned char u8SectGray1, unsigned char u8SectGray2,
                                         unsigned int u32TempEqColor, float ftTempEqualMax, float ftTempEqualMin)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::isothermEqual(u8TempEqualFlag, u8TempSectionFlag, u8SectGray1, u8SectGray2, u32TempEqColor,
                                         ftTempEqualMax, ftTempEqualMin));
    queue(MeasureRequests::isothermSection(u8TempEqualFlag, u8TempSectionFlag, u8SectGray1, u8SectGray2,
                                           u32TempEqColor, ftTempEqualMax, ftTempEqualMin));
}

void HaiSiTcpThead::Send_GuiMenuLayout(bool value)
{
    queue(MeasureRequests::menuLayout(value), false);
    LOG << "Reruvere-VID: COMMAND_GUI_LAYOUT_SET " << (value ? "true" : "false");
}

void HaiSiTcpThead::Send_VirtualKey(int virtualKeyBorderValue)
{
    if (!isRunning())
        return;
    queue(MeasureRequests::virtualKey(virtualKeyBorderValue));
    LOG << "Reruvere-VID: Send virtualKey Cmd " << virtualKeyBorderValue;
}
