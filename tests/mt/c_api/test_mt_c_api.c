/* A plain C client of DUZ_SDK_MT: includes only the exported header, links the shared
 * library, and checks record layouts, values and result codes. Exits non-zero on the
 * first failure. */
#include "DUZ_SDK_MT.h"

#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts failed checks; main carries on after each and turns the count into the exit code at the
   end. Its address also serves as a marker pointer. */
static int failures = 0;

/* The condition is evaluated exactly once, and many checks contain the library call itself, so
   removing a check also removes its effect on later ones. The do-while wrapper makes the macro a
   single statement. */
#define CHECK(cond)                                                                    \
    do {                                                                               \
        if (!(cond)) {                                                                 \
            fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);   \
            ++failures;                                                                \
        }                                                                              \
    } while (0)

/* Writes the lowest byte first by shifting, so the block is the same on any host byte order. The
   caller must provide four bytes. */
static void put32(unsigned char *p, unsigned v)
{
    p[0] = (unsigned char)v;
    p[1] = (unsigned char)(v >> 8);
    p[2] = (unsigned char)(v >> 16);
    p[3] = (unsigned char)(v >> 24);
}

int main(void)
{
    /* Record layouts as the interface gives them. */
    CHECK(sizeof(MtInstrumentInfo) == 52);
    CHECK(offsetof(MtInstrumentInfo, currentRange) == 20);
    CHECK(offsetof(MtInstrumentInfo, upperTemper) == 24);
    CHECK(offsetof(MtInstrumentInfo, distance) == 44);
    CHECK(offsetof(MtInstrumentInfo, lensTransmission) == 48);
    CHECK(sizeof(MtLensInfo) == 84);
    CHECK(offsetof(MtLensInfo, param2) == 12);
    CHECK(offsetof(MtLensInfo, name) == 20);
    CHECK(sizeof(MtStallInfo) == 52);
    CHECK(offsetof(MtStallInfo, ranges) == 4);
    CHECK(sizeof(MtCorrectPoint) == 4);
    CHECK(sizeof(MtDevTCaliEntry) == 12);
    CHECK(offsetof(MtDevTCaliEntry, value) == 8);
    /* The same 36 bytes as the header-only block built below. */
    CHECK(sizeof(MtParamData) == 36);

    CHECK(qj_MTLibGetNeedMemSize() == 3936);
    CHECK(qj_MTLibGetProgramVersion() == 1100);

    /* A model A block of only a header opens into the default parameters. */
    unsigned char block[36];
    /* Zeroing also sets the section count at offset 32 to 0. Only tag, total size, version and
       image width are then filled in. */
    memset(block, 0, sizeof block);
    put32(block + 0, MT_TAG_MODEL_A);
    put32(block + 4, 36);
    put32(block + 8, 1102);
    put32(block + 28, 640);

    unsigned char *mem = malloc(MT_NEED_MEM_SIZE);
    MtHandle h = NULL;
    /* A non-null value that differs from mem, so an open that fails but still writes the handle is
       noticed. */
    void *marker = &failures;

    CHECK(qj_MTLibOpen(NULL, mem, MT_NEED_MEM_SIZE, (const MtParamData *)block) == MT_RESULT_NULL_POINTER);
    /* The size is too small as well, yet the null pointer is the error expected. */
    CHECK(qj_MTLibOpen(&h, NULL, 10, (const MtParamData *)block) == MT_RESULT_NULL_POINTER);
    CHECK(qj_MTLibOpen(&h, mem, MT_NEED_MEM_SIZE, NULL) == MT_RESULT_NULL_POINTER);
    h = marker;
    /* One byte short of the 2244 that qj_MTLibGetMtDataMemSize reports further down. */
    CHECK(qj_MTLibOpen(&h, mem, 2243, (const MtParamData *)block) == MT_RESULT_MEMORY_TOO_SMALL);
    CHECK(h == marker);
    /* Clears the tag to provoke a refusal; it is put back before the open that must succeed. */
    put32(block, 0);
    CHECK(qj_MTLibOpen(&h, mem, MT_NEED_MEM_SIZE, (const MtParamData *)block) == MT_RESULT_REFUSED);
    CHECK(h == marker);
    put32(block, MT_TAG_MODEL_A);
    CHECK(qj_MTLibOpen(&h, mem, MT_NEED_MEM_SIZE, (const MtParamData *)block) == MT_RESULT_OK);
    /* The handle is the caller's own memory, so mem must outlive it and is freed only at the very
       end. */
    CHECK(h == mem);

    float value = 0.0f;
    /* The block carries no sections, so these values come from the library's defaults. Exact
       comparison works because the same float constants are expected. */
    CHECK(qj_MTLibGetEmissivity(h, &value) == MT_RESULT_OK && value == 0.96f);
    CHECK(qj_MTLibGetBackgroundTemp(h, &value) == MT_RESULT_OK && value == 20.0f);
    int distance = 0;
    CHECK(qj_MTLibGetDistant(h, &distance) == MT_RESULT_OK && distance == 30);
    CHECK(qj_MTLibGetDataVersion(h) == 1102);
    unsigned size = 0;
    CHECK(qj_MTLibGetMtDataMemSize(h, &size) == MT_RESULT_OK && size == 2244);
    int width = 0;
    CHECK(qj_MtGetImgResolution(h, &width) == MT_RESULT_OK && width == 640);
    MtInstrumentInfo info;
    CHECK(qj_MtGetInstrumentInfo(h, &info) == MT_RESULT_OK);
    CHECK(info.sizeWord == 2244 && info.rangeCount == 2 && info.humidity == 50);
    CHECK(info.upperTemper == 150.0f && info.lowerTemper == -20.0f);

    /* Every gray converts; codes of the documented refusals. */
    int g;
    /* 65535 is 3855 * 17, so the loop hits both ends of the 16-bit range in 3856 steps. The
       counter is an int because it must go past 32767 to stop. */
    for (g = -32768; g <= 32767; g += 17) {
        float t = 0.0f;
        if (qj_MTLibGrayToTemper(h, &t, (int16_t)g) != MT_RESULT_OK || t < -273.0f || t > 5000.0f) {
            /* A string literal is never null, so its negation is always false: the check fails and
               prints this text. The break keeps it to one report. */
            CHECK(!"gray converts");
            break;
        }
    }
    short gray = 0;
    CHECK(qj_MTLibTemperToGray(h, &gray, 30.0f) == MT_RESULT_OK);
    CHECK(qj_MTLibTemperToGray(h, NULL, 30.0f) == MT_RESULT_NULL_POINTER);
    CHECK(qj_MTLibSetTemperRise(h, 2.0f) == MT_RESULT_BAD_RISE);
    CHECK(qj_MTLibSetMtMode(h, 137) == MT_RESULT_BAD_MODE);
    CHECK(qj_MTLibSetLensType(h, 4) == MT_RESULT_BAD_LENS);
    /* The default block has two ranges, 0 and 1, so 2 is the first index past them. */
    CHECK(qj_MTLibSetStallValue(h, 2) == MT_RESULT_BAD_RANGE);
    CHECK(qj_MTLibSetMfTR(h, NULL, 8) == MT_RESULT_BAD_TABLE);
    {
        /* Recognisable values show that a refused call leaves its outputs untouched. */
        float lower = 1.0f, upper = 2.0f;
        CHECK(qj_MTLibGetTemperRange(h, 2, &lower, &upper) == MT_RESULT_BAD_RANGE);
        CHECK(lower == 1.0f && upper == 2.0f);
    }
    {
        /* Static storage keeps the 614,400 bytes off the stack and starts them at zero. */
        static short frame[640 * 480];
        float t = 5.0f;
        CHECK(qj_MTLibAreaMaxGrayToTemper(h, &t, frame, 0, 480) == MT_RESULT_BAD_PIXEL);
        CHECK(t == 5.0f);
    }
    {
        MtLensInfo lens;
        CHECK(qj_MTLibGetLensInfo(h, &lens) == MT_RESULT_REFUSED); /* model B only */
    }
    CHECK(qj_MTLibClose(h) == MT_RESULT_OK);

    /* Memory without a tag, and no handle. */
    memset(mem, 0, MT_NEED_MEM_SIZE);
    value = 7.0f;
    /* The handle is plain memory, so mem can be passed directly; once its tag is wiped, calls must
       refuse it and leave value alone. */
    CHECK(qj_MTLibGrayToTemper(mem, &value, 100) == MT_RESULT_REFUSED && value == 7.0f);
    CHECK(qj_MTLibClose(mem) == MT_RESULT_REFUSED);
    CHECK(qj_MTLibClose(NULL) == MT_RESULT_NULL_POINTER);
    /* This function returns the version itself, 1102 above, so its error code comes back through
       the same return value. */
    CHECK(qj_MTLibGetDataVersion(NULL) == MT_RESULT_NULL_POINTER);

    free(mem);
    if (failures == 0)
        printf("C interface: all checks passed\n");
    return failures == 0 ? 0 : 1;
}
