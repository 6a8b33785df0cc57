#pragma once

#include "ChannelRequest.h"

#include <cstdint>
#include <optional>

// A point in pixels of the camera's raw (measurement) frame.
struct QJ_POINT
{
    uint16_t x;
    uint16_t y;
};

// The raw frame positions are clamped to.
struct RawSize
{
    int width;
    int height;
};

// Requests that set the camera's measurement parameters, its measurement objects and their
// alarms, and the picture settings. No value here: requests a camera would refuse give none.
class MeasureRequests
{
public:
    MeasureRequests() = delete;

    // A value in [low, high) stays; else above 10,000 (unsigned) gives 0, from high up gives
    // high - 1, below low stays.
    static int clamp(int value, int low, int high);

    // Measurement parameters of the whole picture.
    static ChannelRequest emissivity(float value);
    static ChannelRequest backgroundTemperature(float value);
    static ChannelRequest distance(uint32_t tenthsOfMetre);
    static ChannelRequest humidity(uint8_t percent);
    static ChannelRequest userTemperatureRevise(float value);
    static ChannelRequest opticalTransmittance(float value);
    // Humidity as a fraction, distance in metres.
    static ChannelRequest allParameters(float emissivity, float background, float distance, float humidity,
                                        float ambient);
    static ChannelRequest stallIndex(int index);
    // Only stalls 0 and 1 have a protection.
    static std::optional<ChannelRequest> highTemperatureProtection(uint32_t enable, uint32_t stall, float tempA,
                                                                   float tempB, uint32_t time);
    static ChannelRequest highTemperatureReset();
    static ChannelRequest resetAllParameters();
    static ChannelRequest saveParameters();
    static ChannelRequest temperatureUnit(char unit);

    // Measurement objects; positions clamped to `raw`.
    static ChannelRequest spotPosition(unsigned index, QJ_POINT point, int enable, RawSize raw);
    // The reference spot: a position on the frame's edge or outside it goes to the centre.
    static ChannelRequest referenceSpot(unsigned index, QJ_POINT point, int enable, double temperature, RawSize raw);
    static ChannelRequest linePosition(unsigned index, QJ_POINT start, QJ_POINT end, int enable, RawSize raw);
    static ChannelRequest boxPosition(unsigned index, QJ_POINT topLeft, QJ_POINT bottomRight, int enable, RawSize raw);
    // objType 0 spot, 1 line, 2 box; others give none.
    static std::optional<ChannelRequest> objectAttributes(int objType, int index, int emissX1000, float background,
                                                          int distanceX10, int enable);
    static ChannelRequest clearObjects();
    static ChannelRequest realtimeObjectInfo(int send);
    static ChannelRequest measurementFile();
    static ChannelRequest showGrayAndSpot();

    // Alarms of spots (10017), lines and boxes: `flag` says which limits show, `ioOut`
    // whether the alarm output switches.
    static ChannelRequest objectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high,
                                      float low, uint8_t ioOut);
    static uint32_t alarmShowFlags(bool high, bool low);
    static ChannelRequest imageAlarm(uint32_t alarmType, float max, float min);

    // Picture settings.
    static ChannelRequest palette(int palette);
    static ChannelRequest savePalette();
    static ChannelRequest agc(int mode, float histMax, float histMin);
    static ChannelRequest autoImageMode(int mode);
    static ChannelRequest imgMode(int value);
    static ChannelRequest imgEffect(int value);
    static ChannelRequest imgGain(int value);
    static ChannelRequest imgBright(int value);
    static ChannelRequest dde(bool enable);
    static ChannelRequest ideValue(int value);
    static ChannelRequest mirroring(int index);
    // The isotherm goes as two requests with one payload.
    static ChannelRequest isothermEqual(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                                        uint32_t color, float max, float min);
    static ChannelRequest isothermSection(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                                          uint32_t color, float max, float min);
    static ChannelRequest menuLayout(bool on);
    static ChannelRequest virtualKey(int key);
};
