// Readable description of a model A calibration block (floating-point model, temperatures
// in degrees) and its byte form. Field defaults are the library's own handle defaults.
#pragma once

#include "MtBlockWriter.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

struct MtARange {
    uint8_t g1Count = 3, polyCount = 4, g2Count = 3, g3Count = 3;
    uint8_t shutterSensor = 0;
    int16_t lowRef = 5, midRef = 50, highRef = 100;
    int16_t baseGray = 500, split = 50, drift = 0;
    int16_t upSpan = 2000, upSpanRef = 2000, lowSpan = 1000, lowSpanRef = 1000;
    float shutterTemper = 0.0f;
    float transCopy = 1.0f;
    float userOffset = 0.0f;
    float upper = 150.0f, lower = -20.0f;
    float upCurRef = 1.0f, upRefCur = 1.0f, lowCurRef = 1.0f, lowRefCur = 1.0f;
    std::array<float, 5> g1Up{1, 1, 1, 1, 1}, g1Low{1, 1, 1, 1, 1}, g1Val{1, 1, 1, 1, 1};
    std::array<uint32_t, 5> g1Code{0x01010101u, 0x01010101u, 0x01010101u, 0x01010101u, 0x01010101u};
    std::array<float, 6> t2s{1, 1, 1, 1, 1, 1}, s2t{1, 1, 1, 1, 1, 1};
    std::array<float, 12> g2Coef{}, g2Val{};
    std::array<uint32_t, 12> g2Code{};
    std::array<float, 8> g3Coef{}, g3Val{};
    std::array<uint32_t, 8> g3Code{};
    MtARange();
};

struct MtAParams {
    uint32_t version = 1102;
    uint32_t word12 = 1100, word16 = 1000, word20 = 10300, word24 = 100000;
    uint32_t imageWidth = 640;
    // parameter section
    uint32_t distance = 30;
    float emissivity = 0.96f, emissOffset = 0.04f, transmission = 1.0f;
    uint32_t userOffsetOn = 1;
    float ambient = 0.0f, background = 20.0f;
    uint8_t currentRange = 0, rangeCount = 2, lens = 0, distCount = 10, sensorCount = 6;
    uint8_t humidity = 50, mode = 0;
    int16_t grayChange = 0;
    std::array<int16_t, 7> atmKeys{-40, -10, 10, 25, 40, 60, 80};
    int16_t refTemper = 0, refGray = 0; // tenths, gray
    uint32_t hotScale = 0, hotRefCount = 0;
    float rise = 0.0f;
    std::array<float, 7> atmFactors{1, 1, 1, 1, 1, 1, 1};
    // internal temperatures
    std::array<int16_t, 6> rawNormal{}, rawShutter{};
    std::array<float, 6> normal{25, 25, 25, 25, 25, 25}, shutter{25, 25, 25, 25, 25, 25};
    std::array<float, 2> lensFactors{1.0f, 1.0f};
    std::array<uint32_t, 10> distPoints{20, 40, 80, 160, 320, 640, 1280, 2560, 5120, 10240};
    std::array<std::array<float, 10>, 2> distFactors;
    std::array<MtARange, 2> ranges;
    uint8_t factoryOn = 1, userOn = 1;
    std::array<std::vector<std::pair<float, float>>, 2> factory, user; // (corrected, measured)
    // Which sections (types 0..6) the block carries.
    std::array<bool, 7> include{true, true, true, true, true, true, true};

    MtAParams();
    std::vector<MtSection> sections() const;
    std::vector<uint8_t> build() const;

    // A data-version-1102 block with a quadratic response (signal = 20 T + 0.01 T^2), a
    // fitted cubic inverse, spans, base gray and drift that follow sensor 0, a seven-point
    // atmospheric table and distance factors below 1.0 for lens 0; correction tables off.
    static MtAParams realistic();
};
