/*
 * DUZ_SDK_MT: temperature measurement library.
 *
 * Turns a thermal camera's raw detector values ("gray", signed 16-bit) into object
 * temperatures in degrees Celsius and back, using the camera's calibration block
 * (MtParamData) and the measurement parameters the caller sets.
 *
 * The library owns no memory and keeps no state. The caller allocates the working
 * memory (at least qj_MTLibGetNeedMemSize() bytes), qj_MTLibOpen fills it from a
 * calibration block, every later call reads and writes only that memory, and
 * qj_MTLibClose ends the use before the caller frees it. Calls on one handle must not
 * overlap; calls on different handles may run on any threads at the same time.
 *
 * Result codes (int): see MT_RESULT_* below. A failed call writes nothing through its
 * output pointers.
 *
 * Plain C; usable from C and C++.
 */
#ifndef DUZ_SDK_MT_H
#define DUZ_SDK_MT_H

#include <stdint.h>

#if defined(DUZ_SDK_MT_BUILDING)
#define DUZ_MT_API __attribute__((visibility("default")))
#else
#define DUZ_MT_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes. */
#define MT_RESULT_OK 1               /* success */
#define MT_RESULT_MEMORY_TOO_SMALL 2 /* memory given to open is smaller than the model needs */
#define MT_RESULT_NULL_POINTER 3     /* a required pointer is null */
#define MT_RESULT_REFUSED 4          /* not a model tag, selection out of range, operation not
                                        in this model, block refused, count exceeds its table,
                                        or the parameters give a zero divisor */
#define MT_RESULT_BAD_LENS 5         /* lens index out of range */
#define MT_RESULT_BAD_RANGE 6        /* measuring-range index or count out of range */
#define MT_RESULT_BAD_RISE 7         /* temperature rise outside -2.0 <= value < 2.0 */
#define MT_RESULT_BAD_MODE 8         /* measurement mode above 136 */
#define MT_RESULT_BAD_TABLE 9        /* correction table refused (null, length) */
#define MT_RESULT_BAD_PIXEL 10       /* pixel position outside the image */

/* Format tags of the two measurement models (first 32-bit word of a block and a handle). */
#define MT_TAG_MODEL_B 0x11833727u
#define MT_TAG_MODEL_A 0x88833727u

#define MT_NEED_MEM_SIZE 3936u     /* what qj_MTLibGetNeedMemSize returns */
#define MT_MODEL_B_MEM_SIZE 3936u  /* 784 + 788 x 4 lenses */
#define MT_MODEL_A_MEM_SIZE 2244u
#define MT_PROGRAM_VERSION 1100

/* Measurement modes. */
#define MT_MODE_MANUAL_GRAY_CHANGE 0
#define MT_MODE_REFERENCE_SOURCE 136

#pragma pack(push, 1)

/*
 * Header of a calibration block (little-endian). The section directory (MtSectionEntry
 * times dirCount) follows at byte 36, the sections at the offsets it gives.
 *
 * The block is untrusted data (it comes from cameras and files): the library reads no
 * byte at or past totalSize, so the caller must hold at least totalSize bytes (and at
 * least 36) and check that against what it received; sections that run past totalSize
 * are refused.
 */
typedef struct MtParamData {
    uint32_t tag;        /* MT_TAG_MODEL_B or MT_TAG_MODEL_A */
    uint32_t totalSize;  /* bytes of the whole block */
    uint32_t version;    /* data version: model B 3000 or more, model A below 3000 */
    uint32_t word12;
    uint32_t word16;     /* model A base-gray method */
    uint32_t word20;
    uint32_t word24;
    uint32_t imageWidth; /* 640 means 640 x 480, any other value 384 x 288 */
    uint32_t dirCount;
} MtParamData;

typedef struct MtSectionEntry {
    uint32_t type;
    uint16_t offset; /* from the start of the block */
    uint16_t length; /* bytes */
} MtSectionEntry;

typedef struct MtInstrumentInfo {
    uint32_t sizeWord;     /* size word of the handle */
    uint32_t dataVersion;
    uint32_t word20;
    uint32_t word24;
    uint32_t imageWidth;
    uint8_t currentRange;
    uint8_t rangeCount;
    uint8_t currentLens;
    uint8_t humidity;      /* percent */
    float upperTemper;     /* of the current range, degrees Celsius */
    float lowerTemper;
    float emissivity;
    float ambientTemper;
    float backgroundTemper;
    int32_t distance;
    float lensTransmission;
} MtInstrumentInfo;

typedef struct MtLensInfo {        /* model B */
    uint16_t lensCount;
    uint16_t currentLens;
    uint16_t param1[4];
    uint16_t param2[4];
    uint8_t name[4][16];
} MtLensInfo;

typedef struct MtStallInfo {       /* model B */
    uint8_t rangeCount;            /* of the current lens */
    uint8_t currentRange;
    uint8_t lensCount;
    uint8_t currentLens;
    uint8_t ranges[6][8];          /* the range entries of the current lens as stored */
} MtStallInfo;

typedef struct MtCorrectPoint {    /* model B, tenths of a degree */
    int16_t corrected;
    int16_t measured;
} MtCorrectPoint;

typedef struct MtDevTCaliEntry {   /* model B responsivity calibration entry */
    int16_t internalTemper;        /* tenths */
    uint16_t divisor;
    int16_t temper1;               /* tenths */
    int16_t temper2;               /* tenths */
    int32_t value;
} MtDevTCaliEntry;

#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(MtParamData) == 36, "MtParamData header is 36 bytes");
static_assert(sizeof(MtSectionEntry) == 8, "MtSectionEntry is 8 bytes");
static_assert(sizeof(MtInstrumentInfo) == 52, "MtInstrumentInfo is 52 bytes");
static_assert(sizeof(MtLensInfo) == 84, "MtLensInfo is 84 bytes");
static_assert(sizeof(MtStallInfo) == 52, "MtStallInfo is 52 bytes");
static_assert(sizeof(MtCorrectPoint) == 4, "MtCorrectPoint is 4 bytes");
static_assert(sizeof(MtDevTCaliEntry) == 12, "MtDevTCaliEntry is 12 bytes");
#else
_Static_assert(sizeof(MtParamData) == 36, "MtParamData header is 36 bytes");
_Static_assert(sizeof(MtSectionEntry) == 8, "MtSectionEntry is 8 bytes");
_Static_assert(sizeof(MtInstrumentInfo) == 52, "MtInstrumentInfo is 52 bytes");
_Static_assert(sizeof(MtLensInfo) == 84, "MtLensInfo is 84 bytes");
_Static_assert(sizeof(MtStallInfo) == 52, "MtStallInfo is 52 bytes");
_Static_assert(sizeof(MtCorrectPoint) == 4, "MtCorrectPoint is 4 bytes");
_Static_assert(sizeof(MtDevTCaliEntry) == 12, "MtDevTCaliEntry is 12 bytes");
#endif

/* The handle: the address of the caller's working memory once qj_MTLibOpen has filled
 * it (MtHandle h; qj_MTLibOpen(&h, memory, size, block)). */
typedef void *MtHandle;

/* Life cycle and information. Every function taking h returns 3 for a null h or null
 * pointer argument and 4 when the memory at h does not start with a model tag. */
DUZ_MT_API int qj_MTLibOpen(void **handleOut, void *memory, uint32_t memorySize,
                            const MtParamData *data);
DUZ_MT_API int qj_MTLibClose(void *h);
DUZ_MT_API int qj_MTLibGetNeedMemSize(void);    /* value: 3936 */
DUZ_MT_API int qj_MTLibGetMtDataMemSize(void *h, uint32_t *size);
DUZ_MT_API int qj_MtGetImgResolution(void *h, int *width);
DUZ_MT_API int qj_MtGetInstrumentInfo(void *h, MtInstrumentInfo *info);
DUZ_MT_API int qj_MTLibGetProgramVersion(void); /* value: 1100 */
DUZ_MT_API int qj_MTLibGetDataVersion(void *h); /* value, or 3 / 4 */

/* Conversions. The frame of qj_MTLibAreaMaxGrayToTemper must hold 640 x 480 values when
 * the image width is 640, else 384 x 288, row after row. */
DUZ_MT_API int qj_MTLibTemperToGray(void *h, int16_t *gray, float temperature);
DUZ_MT_API int qj_MTLibGrayToTemper(void *h, float *temperature, int16_t gray);
DUZ_MT_API int qj_MTLibAreaMaxGrayToTemper(void *h, float *temperature, const int16_t *frame,
                                           uint32_t x, uint32_t y);

/* Setters. */
DUZ_MT_API int qj_MTLibSetAmbientTemper(void *h, float degrees);
DUZ_MT_API int qj_MTLibSetBackgroundTemper(void *h, float degrees);
DUZ_MT_API int qj_MTLibSetLensTransCoff(void *h, float transmission);
DUZ_MT_API int qj_MTLibSetDistant(void *h, int distance);
DUZ_MT_API int qj_MTLibSetHumidity(void *h, int percent);
DUZ_MT_API int qj_MTLibSetEmissivity(void *h, float emissivity);
DUZ_MT_API int qj_MTLibSetEmissRevise(void *h, float offset);
DUZ_MT_API int qj_MTLibSetUserTemperRevise(void *h, float degrees);
DUZ_MT_API int qj_MTLibSetStallNum(void *h, int count);
DUZ_MT_API int qj_MTLibSetStallValue(void *h, int index);
DUZ_MT_API int qj_MTLibSetLensType(void *h, int lens);
DUZ_MT_API int qj_MTLibSetReferTemperGray(void *h, float temperature, int gray);
DUZ_MT_API int qj_MTLibSetMtMode(void *h, int mode);
DUZ_MT_API int qj_MTLibMfTREnable(void *h, int on);
DUZ_MT_API int qj_MTLibUserTREnable(void *h, int on);
/* Correction tables: model B takes MtCorrectPoint entries (at most 64 bytes), model A
 * pairs of float corrected, float measured in degrees (at most 128 bytes). */
DUZ_MT_API int qj_MTLibSetMfTR(void *h, const void *table, uint32_t length);
DUZ_MT_API int qj_MTLibSetUserTR(void *h, const void *table, uint32_t length);
DUZ_MT_API int qj_MTLibSetTemperRise(void *h, float rise);
DUZ_MT_API int qj_MTLibSetGrayChange(void *h, int grayOffset);
DUZ_MT_API int qj_MTLibSetSensorTemperNormal(void *h, const int16_t raw[6], const float degrees[6]);
DUZ_MT_API int qj_MTLibSetSensorTemperAfterShutter(void *h, const int16_t raw[6],
                                                   const float degrees[6]);

/* Getters. */
DUZ_MT_API int qj_MTLibGetTemperRange(void *h, int index, float *lower, float *upper);
DUZ_MT_API int qj_MTLibGetAmbientTemper(void *h, float *degrees);
DUZ_MT_API int qj_MTLibGetBackgroundTemp(void *h, float *degrees);
DUZ_MT_API int qj_MTLibGetDistant(void *h, int *distance);
DUZ_MT_API int qj_MTLibGetHumidity(void *h, char *percent);
DUZ_MT_API int qj_MTLibGetEmissivity(void *h, float *emissivity);
DUZ_MT_API int qj_MTLibGetEmissRevise(void *h, float *offset);
DUZ_MT_API int qj_MTLibGetUserTemperRevise(void *h, float *degrees);
DUZ_MT_API int qj_MTLibGetStallNum(void *h, char *count);
DUZ_MT_API int qj_MTLibGetStallValue(void *h, int *index);
DUZ_MT_API int qj_MTLibGetLensType(void *h, int *lens);

/* Tables and lens data (model B; model A answers 4). The output arrays must hold the
 * table's capacity: 16 correction points, 6 calibration entries, 5 distance points,
 * 6 rise points. */
DUZ_MT_API int qj_MTLibGetMFCorrectTable(void *h, MtCorrectPoint *points, int *count, uint32_t lens);
DUZ_MT_API int qj_MTLibGetUserCorrectTable(void *h, MtCorrectPoint *points, int *count,
                                           uint32_t lens);
DUZ_MT_API int qj_MTLibGetDevTCaliTable(void *h, MtDevTCaliEntry *entries, int *count, uint32_t lens);
DUZ_MT_API int qj_MTLibGetDistCalliTable(void *h, int32_t *entries, int *count, uint32_t lens);
DUZ_MT_API int qj_MTLibGetStableRevTTable(void *h, int32_t *entries, int *count, uint32_t lens);
DUZ_MT_API int qj_MTLibGetLensInfo(void *h, MtLensInfo *info);
DUZ_MT_API int qj_MTLibGetStallInfo(void *h, MtStallInfo *info);

/* Real-time refresh. */
DUZ_MT_API int qj_MTLibRealTimeRefreshInstrumentTemper(void *h);
DUZ_MT_API int qj_MTLibRealTimeRefreshBaseGray(void *h);

#ifdef __cplusplus
}
#endif

#endif /* DUZ_SDK_MT_H */
