// Handle layout of measurement model A (offsets in the handle).
#pragma once

#include <cstdint>

namespace mt::a {

constexpr uint32_t kTag = 0x88833727u;
constexpr uint32_t kMemSize = 2244;

// Section slots.
constexpr uint32_t kParamSlot = 92, kParamSize = 116;
constexpr uint32_t kSensorSlot = 212, kSensorSize = 72;
constexpr uint32_t kLensFactorSlot = 284, kLensFactorSize = 8;
constexpr uint32_t kDistPointSlot = 292, kDistPointSize = 40;
constexpr uint32_t kDistFactorSlot = 332, kDistFactorSize = 40;
// There is room for two range records: 412 + 2 * 520 = 1452, where the correction set starts, so a
// larger record or a third one would run into it.
constexpr uint32_t kRangeSlot = 412, kRangeSize = 520;
constexpr uint32_t kCorrSlot = 1452, kCorrSize = 788;

// Parameter section fields.
enum : uint32_t {
    // Offsets count from the start of the handle, not of the section: the first field, 92, equals
    // kParamSlot.
    P_DISTANCE = 92,
    P_EMISS = 96,
    P_EMISS_OFF = 100,
    P_TRANS = 104,
    P_OFFSET_ON = 108,
    P_AMBIENT = 112,
    P_BACKGROUND = 116,
    P_CUR_RANGE = 120,
    P_RANGE_N = 121,
    P_LENS = 122,
    P_UNUSED_123 = 123,
    P_DIST_N = 124,
    P_SENSOR_N = 125,
    P_HUMIDITY = 126,
    P_MODE = 127,
    P_GRAY_CHANGE = 128,
    P_ATM_KEYS = 130,
    P_REF_TEMP = 144,
    P_REF_GRAY = 146,
    P_HOT_SCALE = 148,
    P_HOT_REFCOUNT = 152,
    P_RISE = 176,
    P_ATM_FACTORS = 180,
};

// Internal temperature section.
enum : uint32_t { S_RAW_NORMAL = 212, S_RAW_SHUTTER = 224, S_NORMAL = 236, S_SHUTTER = 260 };

// Offsets inside a range record.
enum : uint32_t {
    // Relative to rangeAt(r), unlike the P_ and S_ offsets.
    R_G1_N = 4,
    R_POLY_N = 5,
    R_G2_N = 6,
    R_G3_N = 7,
    R_SHUTTER_SENSOR = 8,
    R_LOW_REF = 16,
    R_MID_REF = 18,
    R_HIGH_REF = 20,
    R_BASE = 22,
    R_SPLIT = 24,
    R_DRIFT = 26,
    R_UP_SPAN = 28,
    R_UP_SPAN_REF = 30,
    R_LOW_SPAN = 32,
    R_LOW_SPAN_REF = 34,
    R_SHUTTER_TEMP = 44,
    R_TRANS_COPY = 52,
    R_USER_OFFSET = 124,
    R_UPPER = 128,
    R_LOWER = 132,
    R_UP_CUR_REF = 136,
    R_UP_REF_CUR = 140,
    R_LOW_CUR_REF = 144,
    R_LOW_REF_CUR = 148,
    R_G1_UP_COEF = 152,
    R_G1_LOW_COEF = 172,
    R_G1_VAL = 192,
    R_G1_CODE = 212,
    R_POLY_T2S = 232,
    R_POLY_S2T = 256,
    R_G2_COEF = 280,
    R_G2_VAL = 328,
    R_G2_CODE = 376,
    R_G3_COEF = 424,
    R_G3_VAL = 456,
    R_G3_CODE = 488,
};
// The capacities match the gaps between the tables above at four bytes an entry: five from 192
// reach 212, and eight from 488 reach 520, the record size. Raising one means moving the offsets
// behind it.
constexpr uint32_t kG1Cap = 5, kPolyCap = 6, kG2Cap = 12, kG3Cap = 8;

// Correction set: enables, then one block per range.
enum : uint32_t { C_MF_ON = 1452, C_USER_ON = 1453, C_BLOCKS = 1456 };
constexpr uint32_t kCorrBlockSize = 392;
// Relative to corrBlockAt(r). Each table has room for 16 entries of 8 bytes, so 8 + 128 = 136,
// then 264, then 392, the block size.
enum : uint32_t { CB_MF_N = 0, CB_USER_N = 2, CB_ACTIVE_N = 4, CB_ACTIVE = 8, CB_MF = 136, CB_USER = 264 };
constexpr uint32_t kCorrCap = 16;

// r is not checked and must be 0 or 1; 2 would give 1452, the first byte of the correction set.
inline uint32_t rangeAt(uint32_t r) { return kRangeSlot + kRangeSize * r; }
inline uint32_t corrBlockAt(uint32_t r) { return C_BLOCKS + kCorrBlockSize * r; }

} // namespace mt::a
