// Readable description of a model B calibration block (integer model: temperatures in
// tenths of a degree, gains and transmissions in 1/1024) and its byte form.
#pragma once

#include "MtBlockWriter.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct MtBRange {
    int16_t lower = -200; // tenths
    int16_t upper = 1500; // tenths
    int16_t third = 0;
    uint16_t gain = 1024;
};

struct MtBCali { // a responsivity (calibration) entry
    int16_t internalTemper = 0;
    uint16_t divisor = 0;
    int16_t temper1 = 0;
    int16_t temper2 = 0;
    int32_t value = 0;
};

struct MtBLens {
    std::string name = "LENS";
    uint16_t param1 = 0;
    uint16_t param2 = 0;
    std::vector<MtBRange> ranges{MtBRange()};
    uint8_t currentRange = 0;
    std::vector<std::pair<int16_t, int32_t>> curve;      // temperature (tenths), gray; ascending
    std::vector<std::pair<int16_t, int16_t>> rise;       // internal temperature, rise (tenths)
    std::vector<MtBCali> responsivity;                   // first entry: reference pair
    std::vector<MtBCali> calibration;
    std::vector<std::pair<uint16_t, uint16_t>> distCal;  // distance, value
    std::vector<std::pair<int16_t, uint16_t>> tempDiff;  // object minus background, factor x1024
    uint16_t tempDiffRef = 0;
    std::vector<std::pair<uint16_t, uint16_t>> distGain; // distance, gain x1024; ascending
    std::vector<std::pair<int16_t, int16_t>> factory;    // corrected, measured (tenths)
    std::vector<std::pair<int16_t, int16_t>> user;
};

struct MtBParams {
    uint32_t version = 3000;
    uint32_t imageWidth = 640;
    uint32_t word20 = 0;
    uint32_t word24 = 0;
    uint8_t currentLens = 0;
    uint8_t humidity = 50;
    uint8_t mode = 0;
    uint8_t internalIndex = 0;
    uint8_t factoryOn = 0;
    uint8_t userOn = 0;
    uint8_t userOffsetOn = 0;
    std::array<int16_t, 6> internalNormal{250, 250, 250, 250, 250, 250};
    std::array<int16_t, 6> internalShutter{250, 250, 250, 250, 250, 250};
    int16_t ambient = 200;
    int16_t background = 200;
    uint16_t refGain = 1024;
    uint16_t rangeGain = 1024;
    int16_t grayChange = 0;
    int16_t refTemper = 0;
    int16_t refGray = 0;
    int16_t userOffset = 0;
    uint16_t transmission = 1024;
    uint16_t respFactor = 1024;
    int32_t distance = 10;
    float emissivity = 1.0f;
    float emissOffset = 0.0f;
    int lensCountOverride = -1; // >= 0: written instead of lenses.size()
    bool withWorkSection = true;
    std::vector<MtBLens> lenses;

    std::vector<MtSection> sections() const;
    std::vector<uint8_t> build() const;

    // One lens with a smooth 20-point curve from -40 to 1500 degrees, ranges
    // -20..150 / 0..650 / 200..1500 degrees, an identity distance table and a
    // temperature-difference table whose reference factor is 1024: every correction off.
    static MtBParams simple();
    // The simple lens as an example lens with every table filled in (for round trips with
    // corrections on).
    static MtBLens fullLens(const std::string &name, int gainShift);
};
