// Measurement model A: 32-bit floating point, temperatures in degrees. Every function
// works on an opened model A handle (tag checked by the caller) of at least 2244 bytes.
#pragma once

#include "DUZ_SDK_MT.h"

#include <cstdint>

namespace mt::a {

// Has to succeed before any other call below. Opening into memory that already held a handle
// discards the settings made on it.
int open(uint8_t *h, const uint8_t *block);

int getInstrumentInfo(const uint8_t *h, MtInstrumentInfo *info);
int getDataVersion(const uint8_t *h);

// The three conversions write their result only when they return MT_RESULT_OK; otherwise the
// caller's variable keeps its old value.
int temperToGray(uint8_t *h, int16_t *gray, float temperature);
int grayToTemper(uint8_t *h, float *temperature, int16_t gray);
// frame is a whole image stored row by row, 640 by 480 or 384 by 288 pixels according to the
// handle's image width, and (x, y) counts from 0.
int areaGrayToTemper(uint8_t *h, float *temperature, const int16_t *frame, uint32_t x, uint32_t y);

int setAmbient(uint8_t *h, float v);
int setBackground(uint8_t *h, float v);
int setLensTrans(uint8_t *h, float v);
int setDistance(uint8_t *h, int v);
int setHumidity(uint8_t *h, int v);
int setEmissivity(uint8_t *h, float v);
int setEmissRevise(uint8_t *h, float v);
int setUserTemperRevise(uint8_t *h, float v);
int setStallNum(uint8_t *h, int n);
int setStallValue(uint8_t *h, int index);
int setLensType(uint8_t *h, int lens);
int setReferTemperGray(uint8_t *h, float temperature, int gray);
int setMtMode(uint8_t *h, int mode);
int mfTREnable(uint8_t *h, int on);
int userTREnable(uint8_t *h, int on);
// Both table setters take packed 32-bit float pairs, corrected value first and measured value
// second, 8 bytes for each point.
int setMfTR(uint8_t *h, const uint8_t *table, uint32_t length);
int setUserTR(uint8_t *h, const uint8_t *table, uint32_t length);
int setTemperRise(uint8_t *h, float v);
int setGrayChange(uint8_t *h, int v);
int setSensorNormal(uint8_t *h, const int16_t raw[6], const float degrees[6]);
int setSensorAfterShutter(uint8_t *h, const int16_t raw[6], const float degrees[6]);

// Both limits are left untouched when the index is refused.
int getTemperRange(const uint8_t *h, int index, float *lower, float *upper);
int getAmbient(const uint8_t *h, float *v);
int getBackground(const uint8_t *h, float *v);
int getDistance(const uint8_t *h, int *v);
int getHumidity(const uint8_t *h, char *v);
int getEmissivity(const uint8_t *h, float *v);
int getEmissRevise(const uint8_t *h, float *v);
int getUserTemperRevise(const uint8_t *h, float *v);
int getStallNum(const uint8_t *h, char *v);
int getStallValue(const uint8_t *h, int *v);
int getLensType(const uint8_t *h, int *v);

int refreshInstrumentTemper(uint8_t *h);
int refreshBaseGray(uint8_t *h);

} // namespace mt::a
