// What the two measurement models' handles have alike: the header words copied from the
// block, the mark of a refused block, and parameter fields that hold the same kind of value
// in both (each model passes its own offset).
#pragma once

#include "DUZ_SDK_MT.h"
#include "MtBytes.h"

#include <cstdint>

namespace mt {

// Header words (the tag at 0 is the model's).
enum : uint32_t { H_MEM_SIZE = 4, H_VERSION = 8, H_WORD20 = 20, H_WORD24 = 24, H_IMAGE_WIDTH = 28 };

// A refused block leaves the memory without a tag: unusable, even when it held an opened
// handle before.
inline int refuse(uint8_t *h)
{
    wrU32(h, 0, 0);
    return MT_RESULT_REFUSED;
}

inline int getMtDataMemSize(const uint8_t *h, uint32_t *size)
{
    *size = rdU32(h, H_MEM_SIZE);
    return MT_RESULT_OK;
}

inline int getImgResolution(const uint8_t *h, int *width)
{
    *width = int(rdU32(h, H_IMAGE_WIDTH));
    return MT_RESULT_OK;
}

// The header part of the instrument information.
inline void headerInfo(const uint8_t *h, MtInstrumentInfo &out)
{
    out.sizeWord = rdU32(h, H_MEM_SIZE);
    out.dataVersion = rdU32(h, H_VERSION);
    out.word20 = rdU32(h, H_WORD20);
    out.word24 = rdU32(h, H_WORD24);
    out.imageWidth = rdU32(h, H_IMAGE_WIDTH);
}

// Plain parameter fields: stored and answered as they are.
inline int setU8Field(uint8_t *h, uint32_t at, int v)
{
    wrU8(h, at, uint32_t(v));
    return MT_RESULT_OK;
}

inline int getU8Field(const uint8_t *h, uint32_t at, char *v)
{
    *v = char(h[at]);
    return MT_RESULT_OK;
}

inline int setF32Field(uint8_t *h, uint32_t at, float v)
{
    wrF32(h, at, v);
    return MT_RESULT_OK;
}

inline int getF32Field(const uint8_t *h, uint32_t at, float *v)
{
    *v = rdF32(h, at);
    return MT_RESULT_OK;
}

// Temperatures kept as 16-bit tenths of a degree: truncated on the way in.
inline int32_t toTenths(float degrees) { return truncI32(degrees * 10.0f); }
inline float tenthsAt(const uint8_t *h, uint32_t at) { return float(rdS16(h, at)) / 10.0f; }

inline int setTenthsField(uint8_t *h, uint32_t at, float degrees)
{
    wrS16(h, at, toTenths(degrees));
    return MT_RESULT_OK;
}

inline int getTenthsField(const uint8_t *h, uint32_t at, float *degrees)
{
    *degrees = tenthsAt(h, at);
    return MT_RESULT_OK;
}

// The emissivity is stored within 0.01 .. 1.
inline int setEmissivityField(uint8_t *h, uint32_t at, float v)
{
    if (v > 1.0f)
        v = 1.0f;
    if (v < 0.01f)
        v = 0.01f;
    wrF32(h, at, v);
    return MT_RESULT_OK;
}

// The gray change is set by hand only in the manual gray-change mode (other modes derive
// it); the call succeeds either way.
inline int setGrayChangeField(uint8_t *h, uint32_t modeAt, uint32_t at, int v)
{
    if (h[modeAt] == MT_MODE_MANUAL_GRAY_CHANGE)
        wrS16(h, at, v);
    return MT_RESULT_OK;
}

} // namespace mt
