// Requests of the command channel that set the camera's measurement parameters, its
// measurement objects and their alarms, and the picture settings.
#include "HaiSiTcpThead.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "MtRecords.h"

#include <QDebug>

#include <array>
#include <cmath>
#include <limits>

using namespace LittleEndian;

#define LOG qDebug().noquote()

namespace {

constexpr uint32_t kCodeShowGrayAndPot = 10087; // 0x2767
constexpr uint32_t kCodeSetTempUnit = 10097;    // 0x2771
constexpr int kFallbackRawWidth = 384;
constexpr int kFallbackRawHeight = 288;

// Toward zero, as the camera expects. NaN gives 0 and values beyond the 32-bit ranges the
// nearest bound, where a plain conversion would be undefined; callers keep the low bits.
int64_t truncated(double value)
{
    constexpr double kLow = double(std::numeric_limits<int32_t>::min());
    constexpr double kHigh = double(std::numeric_limits<uint32_t>::max());
    if (std::isnan(value))
        return 0;
    if (value <= kLow)
        return std::numeric_limits<int32_t>::min();
    if (value >= kHigh)
        return std::numeric_limits<uint32_t>::max();
    return int64_t(std::trunc(value));
}

// The payload of an object request: the object's index, then its record.
template <typename Record>
std::array<uint8_t, 1 + Record::kSize> indexedRecord(int index, const Record &record)
{
    std::array<uint8_t, 1 + Record::kSize> payload{};
    payload[0] = uint8_t(index);
    record.toBytes(payload.data() + 1);
    return payload;
}

MtXY clampedPoint(QJ_POINT p, int width, int height)
{
    return MtXY{uint16_t(HaiSiTcpThead::requestClamp(p.x, 0, width)),
                uint16_t(HaiSiTcpThead::requestClamp(p.y, 0, height))};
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

int HaiSiTcpThead::requestClamp(int value, int low, int high)
{
    if (value >= low && value < high)
        return value;
    if (unsigned(value) > 10000u)
        return 0;
    if (value >= high)
        return high - 1;
    return value;
}

// ---------------------------------------------------------------------------------------
// Measurement parameters

void HaiSiTcpThead::Send_SetImageEmissivity(float ftEmissivity)
{
    uint8_t payload[4];
    putF32(payload, ftEmissivity);
    queueRequest(COMMAND_EMISSIVITY, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImageBackGroundTemper(float ftBKTemper)
{
    uint8_t payload[4];
    putF32(payload, ftBKTemper);
    queueRequest(COMMAND_BK_TEMPER, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImageDistant(unsigned int u32Distant)
{
    uint8_t payload[4];
    putU32(payload, u32Distant);
    queueRequest(COMMAND_DISTANT, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetAtmosphereHumidity(unsigned char u8Hum) { queueRequest(COMMAND_HUMIDITY, &u8Hum, 1); }

void HaiSiTcpThead::Send_SetUserTemperRevise(float ftRevisetemper)
{
    uint8_t payload[4];
    putF32(payload, ftRevisetemper);
    queueRequest(COMMAND_SET_USER_TEMPER_REVISE, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetOpticalTransmittance(float value)
{
    uint8_t payload[4];
    putF32(payload, value);
    queueRequest(COMMAND_SET_MT_TRANSMITTANCE_COFF, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetAllMtParms(float ftEmissivity, float ftBKTemper, float ftDistance, float ftHum,
                                       float ftAmbientTemper)
{
    MtMeasureParams params{};
    // The humidity comes as a fraction and goes as percent; the distance in metres goes in
    // tenths.
    params.Hum = uint8_t(truncated((double(ftHum) + 0.005) * 100.0));
    params.Emissivity = ftEmissivity;
    params.AmbientTemper = ftAmbientTemper;
    params.BKTemper = ftBKTemper;
    params.ObjDistX10 = uint32_t(truncated(double(ftDistance) * 10.0 + 0.5));
    uint8_t payload[MtMeasureParams::kSize];
    params.toBytes(payload);
    queueRequest(COMMAND_SET_MT_ALL_PARAMETER, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetStallIndex(int index)
{
    const uint8_t stall = uint8_t(index);
    queueRequest(COMMAND_SET_MT_STALL, &stall, 1);
}

void HaiSiTcpThead::Send_SetHighTempProtectPara(unsigned int u32enable, unsigned int u32stall, float ftTempA,
                                                float ftTempB, unsigned int u32Time)
{
    if (!isRunning() || u32stall > 1)
        return;
    uint8_t payload[21] = {};
    putU32(payload, u32stall);
    putU32(payload + 4, u32enable);
    putU32(payload + 8, uint32_t(int32_t(truncated(double(ftTempA) * 10.0))));
    putU32(payload + 12, uint32_t(int32_t(truncated(double(ftTempB) * 10.0))));
    putU32(payload + 16, u32Time);
    queueRequest(COMMAND_SET_HIGH_TEMPRETURE_PROTECT, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetHighTempretureFreset() { queueRequest(COMMAND_SET_HIGH_TEMPRETURE_FRESET, nullptr, 0); }

void HaiSiTcpThead::Send_SetMtResetAllParameter() { queueRequest(COMMAND_SET_MT_RESET_ALL_PARAMETER, nullptr, 0); }

void HaiSiTcpThead::Send_SetMtParaSave() { queueRequest(COMMAND_SET_MT_PARA_SAVE, nullptr, 0); }

void HaiSiTcpThead::Send_SetTempUnit(char value)
{
    queueRequest(kCodeSetTempUnit, &value, 1, false);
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
    int w, h;
    requestRawSize(&w, &h);
    MT_POINT point{};
    point.CtrlFlag = s16Enable == 1 ? 1 : 0;
    point.stPt = clampedPoint(stZsPt, w, h);
    const auto payload = indexedRecord(u16PtNo, point);
    queueRequest(COMMAND_SET_POINT_POSITION, payload.data(), payload.size());
    LOG << "Reruvere-VID: Set Pt Cmd- Index:" << u16PtNo << " (" << point.stPt.x << "," << point.stPt.y << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetReferenceSourcePoint(unsigned short u16PtNo, QJ_POINT stZsPt, short s16Enable,
                                                 double value)
{
    LOG << "Reruvere-VID: SetReferenceSourcePoint " << stZsPt.x << stZsPt.y << s16Enable << value;
    if (!isRunning())
        return;
    int w, h;
    requestRawSize(&w, &h);
    MtXY pt = clampedPoint(stZsPt, w, h);
    if (pt.x == 0 || pt.y == 0 || pt.x >= w || pt.y >= h)
        pt = MtXY{uint16_t(w * 0.5), uint16_t(h * 0.5)};
    MT_POINT point{};
    point.CtrlFlag = s16Enable == 1 ? 1 : 0;
    point.stPt = pt;
    point.Temper = float(value);
    point.AlarmType.enAlarmType = 4;
    const auto payload = indexedRecord(u16PtNo, point);
    queueRequest(COMMAND_SET_POINT, payload.data(), payload.size());
    LOG << "Reruvere-VID: Set Pt Cmd- Index:" << u16PtNo << " (" << pt.x << "," << pt.y << ")"
        << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetLineInfoPosition(unsigned short u16LineNo, QJ_POINT stStartPt, QJ_POINT stEndPt,
                                             short s16Enable)
{
    if (!isRunning())
        return;
    int w, h;
    requestRawSize(&w, &h);
    MT_LINE line{};
    line.CtrlFlag = s16Enable == 1 ? 1 : 0;
    line.StartPt = clampedPoint(stStartPt, w, h);
    line.EndPt = clampedPoint(stEndPt, w, h);
    const auto payload = indexedRecord(u16LineNo, line);
    queueRequest(COMMAND_SET_LINE_POSITION, payload.data(), payload.size());
    LOG << "Reruvere-VID: Set Line Cmd Index:" << u16LineNo << " (" << line.StartPt.x << "," << line.StartPt.y << ")"
        << " (" << line.EndPt.x << "," << line.EndPt.y << ")" << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetRectInfoPosition(unsigned short u16RectNo, QJ_POINT stTopLeft, QJ_POINT stDownRight,
                                             short s16Enable)
{
    if (!isRunning())
        return;
    int w, h;
    requestRawSize(&w, &h);
    MT_RECT rect{};
    rect.CtrlFlag = s16Enable == 1 ? 1 : 0;
    rect.TopLeft = clampedPoint(stTopLeft, w, h);
    rect.DownRight = clampedPoint(stDownRight, w, h);
    const auto payload = indexedRecord(u16RectNo, rect);
    queueRequest(COMMAND_SET_RECT_POSITION, payload.data(), payload.size());
    LOG << "Reruvere-VID: Set Box Cmd Index:" << u16RectNo << " (" << rect.TopLeft.x << "," << rect.TopLeft.y << ")"
        << " (" << rect.DownRight.x << "," << rect.DownRight.y << ")" << " Enable:" << s16Enable;
}

void HaiSiTcpThead::Send_SetFlagInfoAttribute(int objType, int index, int u16EmissX1000, float ftBKTemper,
                                              int u16DistantX10, int s16Enable)
{
    if (!isRunning())
        return;
    const uint32_t flag = s16Enable == 1 ? 1 : 0;
    auto send = [&](auto record, uint32_t code) {
        record.CtrlFlag = flag;
        record.EmissX1000 = uint16_t(u16EmissX1000);
        record.ObjDistX10 = uint32_t(u16DistantX10);
        record.BKTemper = ftBKTemper;
        const auto payload = indexedRecord(index, record);
        queueRequest(code, payload.data(), payload.size());
    };
    if (objType == 0)
        send(MT_POINT{}, COMMAND_SET_POINT_ATTRIBUTE);
    else if (objType == 1)
        send(MT_LINE{}, COMMAND_SET_LINE_ATTRIBUTE);
    else if (objType == 2)
        send(MT_RECT{}, COMMAND_SET_RECT_ATTRIBUTE);
}

void HaiSiTcpThead::Send_ClearAllObj() { queueRequest(COMMAND_SET_CLEAR_ALL_MT_OBJ, nullptr, 0); }

void HaiSiTcpThead::Send_RequestTransRealtimeObjMtInfo(int bSend)
{
    const uint8_t on = uint8_t(bSend);
    queueRequest(COMMAND_REALTIME_OBJECT_MTINFO, &on, 1);
}

void HaiSiTcpThead::Send_TransMtsFile()
{
    const uint8_t one = 1;
    queueRequest(COMMAND_TRANS_MTSFILE, &one, 1);
}

void HaiSiTcpThead::ShowGrayAndPot() { queueRequest(kCodeShowGrayAndPot, nullptr, 0); }

// ---------------------------------------------------------------------------------------
// Alarms

void HaiSiTcpThead::queueObjectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high,
                                     float low, uint8_t ioOut)
{
    if (!isRunning())
        return;
    uint8_t payload[1 + MtAlarmInfo::kSize] = {};
    payload[0] = uint8_t(index);
    putU32(payload + 1, alarmType);
    putU32(payload + 5, flag);
    putF32(payload + 9, high);
    putF32(payload + 13, low);
    payload[17] = ioOut;
    queueRequest(code, payload, sizeof payload);
}

namespace {
uint32_t alarmShowFlags(bool high, bool low) { return (high ? 0x10u : 0u) + (low ? 0x20u : 0u); }
} // namespace

void HaiSiTcpThead::Send_SetPointAlarmInfo(unsigned short u16PtNo, int enAlarmType, float s16UpperTemper,
                                           float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_POINT_ALARM_INFO, u16PtNo, uint32_t(enAlarmType), alarmShowFlags(bHighShow, bLowShow),
                     s16UpperTemper, s16LowerTemper, 0);
}

void HaiSiTcpThead::Send_SetLineAlarmInfo(unsigned short u16LineNo, int enAlarmType, float s16UpperTemper,
                                          float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_LINE_ALARM_INFO, u16LineNo, uint32_t(enAlarmType),
                     alarmShowFlags(bHighShow, bLowShow), s16UpperTemper, s16LowerTemper, 0);
}

void HaiSiTcpThead::Send_SetRectAlarmInfo(unsigned short u16RectNo, int enAlarmType, float s16UpperTemper,
                                          float s16LowerTemper, bool bHighShow, bool bLowShow)
{
    queueObjectAlarm(COMMAND_SET_RECT_ALARM_INFO, u16RectNo, uint32_t(enAlarmType),
                     alarmShowFlags(bHighShow, bLowShow), s16UpperTemper, s16LowerTemper, 0);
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
    const uint8_t palette = uint8_t(enColorRuler);
    queueRequest(COMMAND_SET_COLORRULE, &palette, 1);
    LOG << "Reruvere-VID: COMMAND_SET_COLORRULE " << enColorRuler;
}

void HaiSiTcpThead::Send_SaveColorRuler() { queueRequest(COMMAND_SET_SAVE_COLOR_RULER, nullptr, 0); }

void HaiSiTcpThead::Send_SetAgcModeAndHistMaxMinTemper(int enAgcMode, float ftHistMaxTemper, float ftHistMinTemper)
{
    uint8_t payload[10] = {};
    payload[0] = uint8_t(enAgcMode);
    putF32(payload + 2, ftHistMaxTemper);
    putF32(payload + 6, ftHistMinTemper);
    queueRequest(COMMAND_AGC_MODE, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImageMode(int imgMode)
{
    const uint8_t mode = uint8_t(imgMode);
    queueRequest(COMMAND_SET_AUTO_IMAGE_MODE, &mode, 1);
}

namespace {
void putWord(uint8_t *p, int value) { putU32(p, uint32_t(value)); }
} // namespace

void HaiSiTcpThead::Send_SetImgMode(int value)
{
    uint8_t payload[4];
    putWord(payload, value);
    queueRequest(COMMAND_SET_IMG_MODE, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImgEffect(int value)
{
    uint8_t payload[4];
    putWord(payload, value);
    queueRequest(COMMAND_SET_IMG_EFFECT, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImgGain(int value)
{
    uint8_t payload[4];
    putWord(payload, value);
    queueRequest(COMMAND_SET_IMG_GAIN, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImgBright(int value)
{
    uint8_t payload[4];
    putWord(payload, value);
    queueRequest(COMMAND_SET_IMG_BRIGHT, payload, sizeof payload);
}

void HaiSiTcpThead::Send_SetImageDDE(bool enable)
{
    const uint8_t on = enable ? 1 : 0;
    queueRequest(COMMAND_SET_IMAGE_DDE, &on, 1);
}

void HaiSiTcpThead::Send_SetIdeValue(int value)
{
    if (!isRunning())
        return;
    const uint8_t v = uint8_t(value);
    queueRequest(COMMAND_SET_IDE_VALUE, &v, 1);
    LOG << "Reruvere-VID: Send_SetIdeValue ";
}

void HaiSiTcpThead::Send_SetMirroring(int index)
{
    if (!isRunning())
        return;
    const uint8_t v = uint8_t(index);
    queueRequest(COMMAND_SET_MIRRORING, &v, 1);
    LOG << "Reruvere-VID: Send_SetMirroring";
}

void HaiSiTcpThead::Send_IsothermSetting(unsigned char u8TempEqualFlag, unsigned char u8TempSectionFlag,
                                         unsigned char u8SectGray1, unsigned char u8SectGray2,
                                         unsigned int u32TempEqColor, float ftTempEqualMax, float ftTempEqualMin)
{
    if (!isRunning())
        return;
    uint8_t payload[16];
    payload[0] = u8TempEqualFlag;
    payload[1] = u8TempSectionFlag;
    payload[2] = u8SectGray1;
    payload[3] = u8SectGray2;
    putU32(payload + 4, u32TempEqColor);
    putF32(payload + 8, ftTempEqualMax);
    putF32(payload + 12, ftTempEqualMin);
    queueRequest(COMMAND_SET_TEMPRETURE_EQUAL, payload, sizeof payload);
    queueRequest(COMMAND_SET_TEMPRETURE_SECTION, payload, sizeof payload);
}

void HaiSiTcpThead::Send_GuiMenuLayout(bool value)
{
    const uint8_t on = value ? 1 : 0;
    queueRequest(COMMAND_GUI_LAYOUT_SET, &on, 1, false);
    LOG << "Reruvere-VID: COMMAND_GUI_LAYOUT_SET " << (value ? "true" : "false");
}

void HaiSiTcpThead::Send_VirtualKey(int virtualKeyBorderValue)
{
    if (!isRunning())
        return;
    const uint8_t key = uint8_t(virtualKeyBorderValue);
    queueRequest(COMMAND_VIRTUAL_KEYBOARD, &key, 1);
    LOG << "Reruvere-VID: Send virtualKey Cmd " << virtualKeyBorderValue;
}
