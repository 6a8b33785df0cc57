#pragma once

#include "Request.h"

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
    static Request emissivity(float value);
    static Request backgroundTemperature(float value);
    static Request distance(uint32_t tenthsOfMetre);
    static Request humidity(uint8_t percent);
    static Request userTemperatureRevise(float value);
    static Request opticalTransmittance(float value);
    // Humidity as a fraction, distance in metres.
    static Request allParameters(float emissivity, float background, float distance, float humidity, float ambient);
    static Request stallIndex(int index);
    // Only stalls 0 and 1 have a protection.
    static std::optional<Request> highTemperatureProtection(uint32_t enable, uint32_t stall, float tempA, float tempB,
                                                            uint32_t time);
    static Request highTemperatureReset();
    static Request resetAllParameters();
    static Request saveParameters();
    static Request temperatureUnit(char unit);

    // Measurement objects; positions clamped to `raw`.
    static Request spotPosition(unsigned index, QJ_POINT point, int enable, RawSize raw);
    // The reference spot: a position on the frame's edge or outside it goes to the centre.
    static Request referenceSpot(unsigned index, QJ_POINT point, int enable, double temperature, RawSize raw);
    static Request linePosition(unsigned index, QJ_POINT start, QJ_POINT end, int enable, RawSize raw);
    static Request boxPosition(unsigned index, QJ_POINT topLeft, QJ_POINT bottomRight, int enable, RawSize raw);
    // objType 0 spot, 1 line, 2 box; others give none.
    static std::optional<Request> objectAttributes(int objType, int index, int emissX1000, float background,
                                                   int distanceX10, int enable);
    static Request clearObjects();
    static Request realtimeObjectInfo(int send);
    static Request measurementFile();
    static Request showGrayAndSpot();

    // Alarms of spots (10017), lines and boxes: `flag` says which limits show, `ioOut`
    // whether the alarm output switches.
    static Request objectAlarm(uint32_t code, int index, uint32_t alarmType, uint32_t flag, float high, float low,
                               uint8_t ioOut);
    static uint32_t alarmShowFlags(bool high, bool low);
    static Request imageAlarm(uint32_t alarmType, float max, float min);

    // Picture settings.
    static Request palette(int palette);
    static Request savePalette();
    static Request agc(int mode, float histMax, float histMin);
    static Request autoImageMode(int mode);
    static Request imgMode(int value);
    static Request imgEffect(int value);
    static Request imgGain(int value);
    static Request imgBright(int value);
    static Request dde(bool enable);
    static Request ideValue(int value);
    static Request mirroring(int index);
    // The isotherm goes as two requests with one payload.
    static Request isothermEqual(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2, uint32_t color,
                                 float max, float min);
    static Request isothermSection(uint8_t equalFlag, uint8_t sectionFlag, uint8_t gray1, uint8_t gray2,
                                   uint32_t color, float max, float min);
    static Request menuLayout(bool on);
    static Request virtualKey(int key);
};
