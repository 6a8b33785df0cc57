#include "MeasureRequests.h"

#include "CommandCodes.h"
#include "LittleEndian.h"
#include "MtRecords.h"

#include <array>
#include <cmath>
#include <limits>

using namespace LittleEndian;

namespace {

constexpr uint32_t kCodeShowGrayAndPot = 10087; // 0x2767
constexpr uint32_t kCodeSetTempUnit = 10097;    // 0x2771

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
ChannelRequest indexedRecord(uint32_t code, unsigned index, const Record &record)
{
    std::array<uint8_t, 1 + Record::kSize> payload{};
    payload[0] = uint8_t(index);
    record.toBytes(payload.data() + 1);
    return ChannelRequest(code, payload.data(), payload.size());
}

MtXY clampedPoint(QJ_POINT p, RawSize raw)
{
    return MtXY{uint16_t(MeasureRequests::clamp(p.x, 0, raw.width)),
                uint16_t(MeasureRequests::clamp(p.y, 0, raw.height))};
}

ChannelRequest f32Request(uint32_t code, float value)
{
    uint8_t payload[4];
    putF32(payload, value);
    return ChannelRequest(code, payload, sizeof payload);
}

ChannelRequest u32Request(uint32_t code, uint32_t value)
{
    uint8_t payload[4];
    putU32(payload, value);
    return ChannelRequest(code, payload, sizeof payload);
}

ChannelRequest byteRequest(uint32_t code, uint8_t value) { return ChannelRequest(code, &value, 1); }

ChannelRequest isotherm(uint32_t code, uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                        uint32_t color, float max, float min)
{
    uint8_t payload[16];
    payload[0] = equalFlag;
    payload[1] = sectionFlag;
    payload[2] = gray1;
    payload[3] = gray2;
    putU32(payload + 4, color);
    putF32(payload + 8, max);
    putF32(payload + 12, min);
    return ChannelRequest(code, payload, sizeof payload);
}

} // namespace

int MeasureRequests::clamp(int value, int low, int high)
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

ChannelRequest MeasureRequests::emissivity(float value) { return f32Request(COMMAND_EMISSIVITY, value); }

ChannelRequest MeasureRequests::backgroundTemperature(float value) { return f32Request(COMMAND_BK_TEMPER, value); }

ChannelRequest MeasureRequests::distance(uint32_t tenthsOfMetre) { return u32Request(COMMAND_DISTANT, tenthsOfMetre); }

ChannelRequest MeasureRequests::humidity(uint8_t percent) { return byteRequest(COMMAND_HUMIDITY, percent); }

ChannelRequest MeasureRequests::userTemperatureRevise(float value)
{
    return f32Request(COMMAND_SET_USER_TEMPER_REVISE, value);
}

ChannelRequest MeasureRequests::opticalTransmittance(float value)
{
    return f32Request(COMMAND_SET_MT_TRANSMITTANCE_COFF, value);
}

ChannelRequest MeasureRequests::allParameters(float emissivity, float background, float distance, float humidity,
                                       float ambient)
{
    MtMeasureParams params{};
    // The humidity comes as a fraction and goes as percent; the distance in metres goes in
    // tenths.
    params.Hum = uint8_t(truncated((double(humidity) + 0.005) * 100.0));
    params.Emissivity = emissivity;
    params.AmbientTemper = ambient;
    params.BKTemper = background;
    params.ObjDistX10 = uint32_t(truncated(double(distance) * 10.0 + 0.5));
    uint8_t payload[MtMeasureParams::kSize];
    params.toBytes(payload);
    return ChannelRequest(COMMAND_SET_MT_ALL_PARAMETER, payload, sizeof payload);
}

ChannelRequest MeasureRequests::stallIndex(int index) { return byteRequest(COMMAND_SET_MT_STALL, uint8_t(index)); }

std::optional<ChannelRequest> MeasureRequests::highTemperatureProtection(uint32_t enable, uint32_t stall, float tempA,
                                                                  float tempB, uint32_t time)
{
    if (stall > 1)
        return std::nullopt;
    uint8_t payload[21] = {};
    putU32(payload, stall);
    putU32(payload + 4, enable);
    putU32(payload + 8, uint32_t(int32_t(truncated(double(tempA) * 10.0))));
    putU32(payload + 12, uint32_t(int32_t(truncated(double(tempB) * 10.0))));
    putU32(payload + 16, time);
    return ChannelRequest(COMMAND_SET_HIGH_TEMPRETURE_PROTECT, payload, sizeof payload);
}

ChannelRequest MeasureRequests::highTemperatureReset() { return ChannelRequest(COMMAND_SET_HIGH_TEMPRETURE_FRESET); }

ChannelRequest MeasureRequests::resetAllParameters() { return ChannelRequest(COMMAND_SET_MT_RESET_ALL_PARAMETER); }

ChannelRequest MeasureRequests::saveParameters() { return ChannelRequest(COMMAND_SET_MT_PARA_SAVE); }

ChannelRequest MeasureRequests::temperatureUnit(char unit) { return byteRequest(kCodeSetTempUnit, uint8_t(unit)); }

// ---------------------------------------------------------------------------------------
// Measurement objects

ChannelRequest MeasureRequests::spotPosition(unsigned index, QJ_POINT point, int enable, RawSize raw)
{
    MT_POINT spot{};
    spot.CtrlFlag = enable == 1 ? 1 : 0;
    spot.stPt = clampedPoint(point, raw);
    return indexedRecord(COMMAND_SET_POINT_POSITION, index, spot);
}

ChannelRequest MeasureRequests::referenceSpot(unsigned index, QJ_POINT point, int enable, double temperature,
                                              RawSize raw)
{
    MtXY pt = clampedPoint(point, raw);
    if (pt.x == 0 || pt.y == 0 || pt.x >= raw.width || pt.y >= raw.height)
        pt = MtXY{uint16_t(raw.width * 0.5), uint16_t(raw.height * 0.5)};
    MT_POINT spot{};
    spot.CtrlFlag = enable == 1 ? 1 : 0;
    spot.stPt = pt;
    spot.Temper = float(temperature);
    spot.AlarmType.enAlarmType = 4;
    return indexedRecord(COMMAND_SET_POINT, index, spot);
}

ChannelRequest MeasureRequests::linePosition(unsigned index, QJ_POINT start, QJ_POINT end, int enable, RawSize raw)
{
    MT_LINE line{};
    line.CtrlFlag = enable == 1 ? 1 : 0;
    line.StartPt = clampedPoint(start, raw);
    line.EndPt = clampedPoint(end, raw);
    return indexedRecord(COMMAND_SET_LINE_POSITION, index, line);
}

ChannelRequest MeasureRequests::boxPosition(unsigned index, QJ_POINT topLeft, QJ_POINT bottomRight, int enable,
                                            RawSize raw)
{
    MT_RECT rect{};
    rect.CtrlFlag = enable == 1 ? 1 : 0;
    rect.TopLeft = clampedPoint(topLeft, raw);
    rect.DownRight = clampedPoint(bottomRight, raw);
    return indexedRecord(COMMAND_SET_RECT_POSITION, index, rect);
}

std::optional<ChannelRequest> MeasureRequests::objectAttributes(int objType, int index, int emissX1000,
                                                                float background, int distanceX10, int enable)
{
    const uint32_t flag = enable == 1 ? 1 : 0;
    auto build = [&](auto record, uint32_t code) {
        record.CtrlFlag = flag;
        record.EmissX1000 = uint16_t(emissX1000);
        record.ObjDistX10 = uint32_t(distanceX10);
        record.BKTemper = background;
        return indexedRecord(code, unsigned(index), record);
    };
    if (objType == 0)
        return build(MT_POINT{}, COMMAND_SET_POINT_ATTRIBUTE);
    if (objType == 1)
        return build(MT_LINE{}, COMMAND_SET_LINE_ATTRIBUTE);
    if (objType == 2)
        return build(MT_RECT{}, COMMAND_SET_RECT_ATTRIBUTE);
    return std::nullopt;
}

ChannelRequest MeasureRequests::clearObjects() { return ChannelRequest(COMMAND_SET_CLEAR_ALL_MT_OBJ); }

ChannelRequest MeasureRequests::realtimeObjectInfo(int send)
{
    return byteRequest(COMMAND_REALTIME_OBJECT_MTINFO, uint8_t(send));
}

ChannelRequest MeasureRequests::measurementFile() { return byteRequest(COMMAND_TRANS_MTSFILE, 1); }

ChannelRequest MeasureRequests::showGrayAndSpot() { return ChannelRequest(kCodeShowGrayAndPot); }

// ---------------------------------------------------------------------------------------
// Alarms

ChannelRequest MeasureRequests::objectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high,
                                     float low, uint8_t ioOut)
{
    uint8_t payload[1 + MtAlarmInfo::kSize] = {};
    payload[0] = uint8_t(index);
    putU32(payload + 1, alarmType);
    putU32(payload + 5, flag);
    putF32(payload + 9, high);
    putF32(payload + 13, low);
    payload[17] = ioOut;
    return ChannelRequest(code, payload, sizeof payload);
}

uint32_t MeasureRequests::alarmShowFlags(bool high, bool low) { return (high ? 0x10u : 0u) + (low ? 0x20u : 0u); }

ChannelRequest MeasureRequests::imageAlarm(uint32_t alarmType, float max, float min)
{
    uint8_t block[MtAlarmInfo::kSize] = {};
    putU32(block, alarmType);
    putU32(block + 4, 0x30);
    putF32(block + 8, max);
    putF32(block + 12, min);
    return ChannelRequest(COMMAND_SET_IMAGE_ALARM_INFO, block, sizeof block);
}

// ---------------------------------------------------------------------------------------
// Picture settings

ChannelRequest MeasureRequests::palette(int palette) { return byteRequest(COMMAND_SET_COLORRULE, uint8_t(palette)); }

ChannelRequest MeasureRequests::savePalette() { return ChannelRequest(COMMAND_SET_SAVE_COLOR_RULER); }

ChannelRequest MeasureRequests::agc(int mode, float histMax, float histMin)
{
    uint8_t payload[10] = {};
    payload[0] = uint8_t(mode);
    putF32(payload + 2, histMax);
    putF32(payload + 6, histMin);
    return ChannelRequest(COMMAND_AGC_MODE, payload, sizeof payload);
}

ChannelRequest MeasureRequests::autoImageMode(int mode)
{
    return byteRequest(COMMAND_SET_AUTO_IMAGE_MODE, uint8_t(mode));
}

ChannelRequest MeasureRequests::imgMode(int value) { return u32Request(COMMAND_SET_IMG_MODE, uint32_t(value)); }

ChannelRequest MeasureRequests::imgEffect(int value) { return u32Request(COMMAND_SET_IMG_EFFECT, uint32_t(value)); }

ChannelRequest MeasureRequests::imgGain(int value) { return u32Request(COMMAND_SET_IMG_GAIN, uint32_t(value)); }

ChannelRequest MeasureRequests::imgBright(int value) { return u32Request(COMMAND_SET_IMG_BRIGHT, uint32_t(value)); }

ChannelRequest MeasureRequests::dde(bool enable) { return byteRequest(COMMAND_SET_IMAGE_DDE, enable ? 1 : 0); }

ChannelRequest MeasureRequests::ideValue(int value) { return byteRequest(COMMAND_SET_IDE_VALUE, uint8_t(value)); }

ChannelRequest MeasureRequests::mirroring(int index) { return byteRequest(COMMAND_SET_MIRRORING, uint8_t(index)); }

ChannelRequest MeasureRequests::isothermEqual(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                                       uint32_t color, float max, float min)
{
    return isotherm(COMMAND_SET_TEMPRETURE_EQUAL, equalFlag, sectionFlag, gray1, gray2, color, max, min);
}

ChannelRequest MeasureRequests::isothermSection(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                                         uint32_t color, float max, float min)
{
    return isotherm(COMMAND_SET_TEMPRETURE_SECTION, equalFlag, sectionFlag, gray1, gray2, color, max, min);
}

ChannelRequest MeasureRequests::menuLayout(bool on) { return byteRequest(COMMAND_GUI_LAYOUT_SET, on ? 1 : 0); }

ChannelRequest MeasureRequests::virtualKey(int key) { return byteRequest(COMMAND_VIRTUAL_KEYBOARD, uint8_t(key)); }
