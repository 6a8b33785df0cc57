// The exported interface: sizes and versions, open results, pointer and tag checks on
// every export, the copy rules of the calibration block and untrusted blocks.
#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"
#include "MtBlockWriter.h"
#include "MtModelABlock.h"
#include "MtModelBBlock.h"
#include "MtTestHandle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using W = MtBlockWriter;

// Every output an export can write, filled with a sentinel so "writes nothing" shows.
struct Outs {
    // The members serve as scratch targets shared by the lambdas below, one member per output
    // type. The arrays pts, cali and ent take the table getters' output, so a call that wrongly
    // went through would land in real storage and show up in the comparison instead of writing
    // through a stray pointer.
    uint32_t u32;
    int i;
    float f1, f2;
    int16_t s16;
    char c;
    MtInstrumentInfo info;
    MtLensInfo lens;
    MtStallInfo stall;
    MtCorrectPoint pts[16];
    MtDevTCaliEntry cali[6];
    int32_t ent[6];
};

// Filling with memset instead of assigning members sets the padding bytes too, which matters
// because unchanged() compares the whole object as raw bytes. The pattern 0x5A is non-zero, so an
// export that clears its output on failure is noticed as well.
Outs sentinel()
{
    Outs o;
    std::memset(&o, 0x5A, sizeof o);
    return o;
}

// One table row: the name goes into the failure message, and fn wraps the export so that
// signatures with different arguments can all be run by the same loop. fn returns the export's own
// result and may write only into the Outs it is given.
struct Call {
    const char *name;
    std::function<int(void *, Outs &)> fn;
};

// Six raw values and six temperatures, the number of entries the sensor setters are given
// throughout these tests.
const int16_t kRaw[6] = {1, 2, 3, 4, 5, 6};
const float kDeg[6] = {20, 21, 22, 23, 24, 25};
// A full 640 x 480 frame, since the area call receives only a pointer and a pixel position and has
// no length argument to limit what it reads.
const int16_t kFrame1[640 * 480] = {};
// The size matches the length 8 passed to SetMfTR and SetUserTR, so the table pointer and its
// length agree.
const uint8_t kTable[8] = {};

// Every export that takes a handle, with valid other arguments.
std::vector<Call> handleCalls()
{
    // All arguments except the handle are acceptable here, so a refusal can be put down to the
    // handle alone. A new export that takes a handle needs a row in this list, because the
    // null-handle and untagged-memory tests cover just what is listed.
    return {
        {"Close", [](void *h, Outs &) { return qj_MTLibClose(h); }},
        {"GetMtDataMemSize", [](void *h, Outs &o) { return qj_MTLibGetMtDataMemSize(h, &o.u32); }},
        {"GetImgResolution", [](void *h, Outs &o) { return qj_MtGetImgResolution(h, &o.i); }},
        {"GetInstrumentInfo", [](void *h, Outs &o) { return qj_MtGetInstrumentInfo(h, &o.info); }},
        {"GetDataVersion", [](void *h, Outs &) { return qj_MTLibGetDataVersion(h); }},
        {"TemperToGray", [](void *h, Outs &o) { return qj_MTLibTemperToGray(h, &o.s16, 30.0f); }},
        {"GrayToTemper", [](void *h, Outs &o) { return qj_MTLibGrayToTemper(h, &o.f1, 100); }},
        {"AreaMaxGrayToTemper", [](void *h, Outs &o) { return qj_MTLibAreaMaxGrayToTemper(h, &o.f1, kFrame1, 1, 1); }},
        {"SetAmbientTemper", [](void *h, Outs &) { return qj_MTLibSetAmbientTemper(h, 20.0f); }},
        {"SetBackgroundTemper", [](void *h, Outs &) { return qj_MTLibSetBackgroundTemper(h, 20.0f); }},
        {"SetLensTransCoff", [](void *h, Outs &) { return qj_MTLibSetLensTransCoff(h, 1.0f); }},
        {"SetDistant", [](void *h, Outs &) { return qj_MTLibSetDistant(h, 10); }},
        {"SetHumidity", [](void *h, Outs &) { return qj_MTLibSetHumidity(h, 40); }},
        {"SetEmissivity", [](void *h, Outs &) { return qj_MTLibSetEmissivity(h, 0.9f); }},
        {"SetEmissRevise", [](void *h, Outs &) { return qj_MTLibSetEmissRevise(h, 0.0f); }},
        {"SetUserTemperRevise", [](void *h, Outs &) { return qj_MTLibSetUserTemperRevise(h, 0.0f); }},
        {"SetStallNum", [](void *h, Outs &) { return qj_MTLibSetStallNum(h, 1); }},
        {"SetStallValue", [](void *h, Outs &) { return qj_MTLibSetStallValue(h, 0); }},
        {"SetLensType", [](void *h, Outs &) { return qj_MTLibSetLensType(h, 0); }},
        {"SetReferTemperGray", [](void *h, Outs &) { return qj_MTLibSetReferTemperGray(h, 30.0f, 100); }},
        {"SetMtMode", [](void *h, Outs &) { return qj_MTLibSetMtMode(h, 0); }},
        {"MfTREnable", [](void *h, Outs &) { return qj_MTLibMfTREnable(h, 0); }},
        {"UserTREnable", [](void *h, Outs &) { return qj_MTLibUserTREnable(h, 0); }},
        {"SetMfTR", [](void *h, Outs &) { return qj_MTLibSetMfTR(h, kTable, 8); }},
        {"SetUserTR", [](void *h, Outs &) { return qj_MTLibSetUserTR(h, kTable, 8); }},
        {"SetTemperRise", [](void *h, Outs &) { return qj_MTLibSetTemperRise(h, 0.0f); }},
        {"SetGrayChange", [](void *h, Outs &) { return qj_MTLibSetGrayChange(h, 0); }},
        {"SetSensorTemperNormal", [](void *h, Outs &) { return qj_MTLibSetSensorTemperNormal(h, kRaw, kDeg); }},
        {"SetSensorTemperAfterShutter", [](void *h, Outs &) { return qj_MTLibSetSensorTemperAfterShutter(h, kRaw, kDeg); }},
        {"GetTemperRange", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 0, &o.f1, &o.f2); }},
        {"GetAmbientTemper", [](void *h, Outs &o) { return qj_MTLibGetAmbientTemper(h, &o.f1); }},
        {"GetBackgroundTemp", [](void *h, Outs &o) { return qj_MTLibGetBackgroundTemp(h, &o.f1); }},
        {"GetDistant", [](void *h, Outs &o) { return qj_MTLibGetDistant(h, &o.i); }},
        {"GetHumidity", [](void *h, Outs &o) { return qj_MTLibGetHumidity(h, &o.c); }},
        {"GetEmissivity", [](void *h, Outs &o) { return qj_MTLibGetEmissivity(h, &o.f1); }},
        {"GetEmissRevise", [](void *h, Outs &o) { return qj_MTLibGetEmissRevise(h, &o.f1); }},
        {"GetUserTemperRevise", [](void *h, Outs &o) { return qj_MTLibGetUserTemperRevise(h, &o.f1); }},
        {"GetStallNum", [](void *h, Outs &o) { return qj_MTLibGetStallNum(h, &o.c); }},
        {"GetStallValue", [](void *h, Outs &o) { return qj_MTLibGetStallValue(h, &o.i); }},
        {"GetLensType", [](void *h, Outs &o) { return qj_MTLibGetLensType(h, &o.i); }},
        {"GetMFCorrectTable", [](void *h, Outs &o) { return qj_MTLibGetMFCorrectTable(h, o.pts, &o.i, 0); }},
        {"GetUserCorrectTable", [](void *h, Outs &o) { return qj_MTLibGetUserCorrectTable(h, o.pts, &o.i, 0); }},
        {"GetDevTCaliTable", [](void *h, Outs &o) { return qj_MTLibGetDevTCaliTable(h, o.cali, &o.i, 0); }},
        {"GetDistCalliTable", [](void *h, Outs &o) { return qj_MTLibGetDistCalliTable(h, o.ent, &o.i, 0); }},
        {"GetStableRevTTable", [](void *h, Outs &o) { return qj_MTLibGetStableRevTTable(h, o.ent, &o.i, 0); }},
        {"GetLensInfo", [](void *h, Outs &o) { return qj_MTLibGetLensInfo(h, &o.lens); }},
        {"GetStallInfo", [](void *h, Outs &o) { return qj_MTLibGetStallInfo(h, &o.stall); }},
        {"RealTimeRefreshInstrumentTemper", [](void *h, Outs &) { return qj_MTLibRealTimeRefreshInstrumentTemper(h); }},
        {"RealTimeRefreshBaseGray", [](void *h, Outs &) { return qj_MTLibRealTimeRefreshBaseGray(h); }},
    };
}

// Exports with a pointer argument, called with that pointer null.
std::vector<Call> nullPointerCalls()
{
    // Each row nulls a single pointer and keeps the others valid, so a call that writes its first
    // output before checking the second is caught by unchanged(). GetTemperRange, for example, is
    // tried once without the lower and once without the upper limit. SetMfTR and SetUserTR have no
    // row because a null table gets a different code from them.
    return {
        {"GetMtDataMemSize", [](void *h, Outs &) { return qj_MTLibGetMtDataMemSize(h, nullptr); }},
        {"GetImgResolution", [](void *h, Outs &) { return qj_MtGetImgResolution(h, nullptr); }},
        {"GetInstrumentInfo", [](void *h, Outs &) { return qj_MtGetInstrumentInfo(h, nullptr); }},
        {"TemperToGray", [](void *h, Outs &) { return qj_MTLibTemperToGray(h, nullptr, 30.0f); }},
        {"GrayToTemper", [](void *h, Outs &) { return qj_MTLibGrayToTemper(h, nullptr, 100); }},
        {"AreaMaxGrayToTemper/out", [](void *h, Outs &) { return qj_MTLibAreaMaxGrayToTemper(h, nullptr, kFrame1, 1, 1); }},
        {"AreaMaxGrayToTemper/frame", [](void *h, Outs &o) { return qj_MTLibAreaMaxGrayToTemper(h, &o.f1, nullptr, 1, 1); }},
        {"SetSensorTemperNormal/raw", [](void *h, Outs &) { return qj_MTLibSetSensorTemperNormal(h, nullptr, kDeg); }},
        {"SetSensorTemperNormal/deg", [](void *h, Outs &) { return qj_MTLibSetSensorTemperNormal(h, kRaw, nullptr); }},
        {"SetSensorTemperAfterShutter", [](void *h, Outs &) { return qj_MTLibSetSensorTemperAfterShutter(h, kRaw, nullptr); }},
        {"GetTemperRange/lower", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 0, nullptr, &o.f2); }},
        {"GetTemperRange/upper", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 0, &o.f1, nullptr); }},
        {"GetAmbientTemper", [](void *h, Outs &) { return qj_MTLibGetAmbientTemper(h, nullptr); }},
        {"GetBackgroundTemp", [](void *h, Outs &) { return qj_MTLibGetBackgroundTemp(h, nullptr); }},
        {"GetDistant", [](void *h, Outs &) { return qj_MTLibGetDistant(h, nullptr); }},
        {"GetHumidity", [](void *h, Outs &) { return qj_MTLibGetHumidity(h, nullptr); }},
        {"GetEmissivity", [](void *h, Outs &) { return qj_MTLibGetEmissivity(h, nullptr); }},
        {"GetEmissRevise", [](void *h, Outs &) { return qj_MTLibGetEmissRevise(h, nullptr); }},
        {"GetUserTemperRevise", [](void *h, Outs &) { return qj_MTLibGetUserTemperRevise(h, nullptr); }},
        {"GetStallNum", [](void *h, Outs &) { return qj_MTLibGetStallNum(h, nullptr); }},
        {"GetStallValue", [](void *h, Outs &) { return qj_MTLibGetStallValue(h, nullptr); }},
        {"GetLensType", [](void *h, Outs &) { return qj_MTLibGetLensType(h, nullptr); }},
        {"GetMFCorrectTable/points", [](void *h, Outs &o) { return qj_MTLibGetMFCorrectTable(h, nullptr, &o.i, 0); }},
        {"GetMFCorrectTable/count", [](void *h, Outs &o) { return qj_MTLibGetMFCorrectTable(h, o.pts, nullptr, 0); }},
        {"GetUserCorrectTable", [](void *h, Outs &o) { return qj_MTLibGetUserCorrectTable(h, o.pts, nullptr, 0); }},
        {"GetDevTCaliTable", [](void *h, Outs &o) { return qj_MTLibGetDevTCaliTable(h, nullptr, &o.i, 0); }},
        {"GetDistCalliTable", [](void *h, Outs &o) { return qj_MTLibGetDistCalliTable(h, nullptr, &o.i, 0); }},
        {"GetStableRevTTable", [](void *h, Outs &o) { return qj_MTLibGetStableRevTTable(h, o.ent, nullptr, 0); }},
        {"GetLensInfo", [](void *h, Outs &) { return qj_MTLibGetLensInfo(h, nullptr); }},
        {"GetStallInfo", [](void *h, Outs &) { return qj_MTLibGetStallInfo(h, nullptr); }},
    };
}

// Compares against a fresh sentinel byte by byte, so it covers every member without naming them
// and needs no update when Outs gains a field. It relies on Outs holding plain data only.
bool unchanged(const Outs &o)
{
    const Outs s = sentinel();
    return std::memcmp(&o, &s, sizeof o) == 0;
}

} // namespace

// The size agrees with the model B layout checked further down: 784 fixed bytes plus 788 per lens,
// so four lenses give 784 + 4 * 788 = 3936. A change to either part of that layout has to change
// this number too.
TEST(MtInterface, ValuesWithoutHandle)
{
    EXPECT_EQ(qj_MTLibGetNeedMemSize(), 3936);
    EXPECT_EQ(qj_MTLibGetProgramVersion(), 1100);
}

// The handle check has to come before any use of the other arguments. SetMfTR shows the order: a
// null handle gives the null-pointer code, while a null table on an open handle gives the
// bad-table code.
TEST(MtInterface, EveryExportOnNullHandleAnswers3)
{
    for (const Call &c : handleCalls()) {
        // A fresh sentinel for each call keeps a write by one export from being blamed on the
        // next.
        Outs o = sentinel();
        EXPECT_EQ(c.fn(nullptr, o), MT_RESULT_NULL_POINTER) << c.name;
        EXPECT_TRUE(unchanged(o)) << c.name;
    }
}

// The buffer has the full handle size, so an export that reads the tag stays within it. Three fill
// patterns are used so that the refusal does not hang on one particular value, such as zero, where
// the tag is expected.
TEST(MtInterface, EveryExportOnUntaggedMemoryAnswers4AndWritesNothing)
{
    for (uint8_t fill : {uint8_t(0x00), uint8_t(0xA5), uint8_t(0xFF)}) {
        std::vector<uint8_t> mem(3936, fill);
        for (const Call &c : handleCalls()) {
            // The copy is taken anew before each call, so a change is reported under the name of
            // the export that made it.
            const std::vector<uint8_t> before = mem;
            Outs o = sentinel();
            EXPECT_EQ(c.fn(mem.data(), o), MT_RESULT_REFUSED) << c.name;
            EXPECT_TRUE(unchanged(o)) << c.name;
            EXPECT_EQ(mem, before) << c.name << " changed the memory";
        }
    }
}

// One open handle serves all rows of a model, which works because a refused call must leave it
// usable. Model A also has to check the pointer before it looks at the model: GetLensInfo with a
// null output gives the null-pointer code here, but is refused on model A when the output is
// valid.
TEST(MtInterface, NullPointerArgumentsAnswer3OnBothModels)
{
    for (const char *preset : {"b-simple", "a-realistic"}) {
        MtTestHandle t;
        ASSERT_EQ(t.open(MtBlockPresets::make(preset)), MT_RESULT_OK) << preset;
        for (const Call &c : nullPointerCalls()) {
            Outs o = sentinel();
            EXPECT_EQ(c.fn(t.h(), o), MT_RESULT_NULL_POINTER) << preset << " " << c.name;
            EXPECT_TRUE(unchanged(o)) << preset << " " << c.name;
        }
        // A null correction table is a refused table.
        EXPECT_EQ(qj_MTLibSetMfTR(t.h(), nullptr, 8), MT_RESULT_BAD_TABLE) << preset;
        EXPECT_EQ(qj_MTLibSetUserTR(t.h(), nullptr, 8), MT_RESULT_BAD_TABLE) << preset;
    }
}

TEST(MtInterface, OpenResults)
{
    const std::vector<uint8_t> b = MtBlockPresets::make("b-simple");
    const std::vector<uint8_t> a = MtBlockPresets::make("a-realistic");
    std::vector<uint8_t> untagged = b;
    W::putU32(untagged, 0, 0);
    std::vector<uint8_t> mem(4096);
    // A recognisable non-null address that is only compared and never dereferenced. If it is still
    // in the output variable afterwards, open did not write there.
    void *const marker = reinterpret_cast<void *>(uintptr_t(0x1234));
    // block may be null to stand for a missing calibration block, and nullOut replaces the address
    // of the handle variable with null. The size pairs 3935/3936 and 2243/2244 sit on both sides
    // of each model's minimum. The row with null memory and size 10 breaks two rules at once and
    // fixes which wins: the pointer check comes before the size check.
    struct Case {
        const char *name;
        const std::vector<uint8_t> *block;
        void *memory;
        uint32_t size;
        bool nullOut;
        int expected;
    } cases[] = {
        {"tag 0", &untagged, mem.data(), 4096, false, MT_RESULT_REFUSED},
        {"model B in 3935 bytes", &b, mem.data(), 3935, false, MT_RESULT_MEMORY_TOO_SMALL},
        {"model B in 3936 bytes", &b, mem.data(), 3936, false, MT_RESULT_OK},
        {"model A in 2243 bytes", &a, mem.data(), 2243, false, MT_RESULT_MEMORY_TOO_SMALL},
        {"model A in 2244 bytes", &a, mem.data(), 2244, false, MT_RESULT_OK},
        {"null memory, size too small", &b, nullptr, 10, false, MT_RESULT_NULL_POINTER},
        {"null block", nullptr, mem.data(), 4096, false, MT_RESULT_NULL_POINTER},
        {"null handle out", &b, mem.data(), 4096, true, MT_RESULT_NULL_POINTER},
    };
    for (const Case &c : cases) {
        // Resetting the memory for each row removes the handle left by an earlier successful open,
        // so no result depends on the order of the rows.
        std::fill(mem.begin(), mem.end(), 0xA5);
        void *out = marker;
        const MtParamData *data = c.block ? reinterpret_cast<const MtParamData *>(c.block->data()) : nullptr;
        EXPECT_EQ(qj_MTLibOpen(c.nullOut ? nullptr : &out, c.memory, c.size, data), c.expected) << c.name;
        // On success the handle is the start of the caller's own memory, not a separate
        // allocation, so that memory must outlive the handle. On any error the output variable
        // keeps its old value.
        EXPECT_EQ(out, c.expected == MT_RESULT_OK ? static_cast<void *>(mem.data()) : marker) << c.name;
        // The size has to be checked before anything is copied, so the first byte must still hold
        // the fill value.
        if (c.expected == MT_RESULT_MEMORY_TOO_SMALL) {
            EXPECT_EQ(mem[0], 0xA5) << c.name << ": memory written";
        }
    }
}

// Opening succeeds for every row; the mismatch shows only when the version is asked for. The
// boundary is 3000: model B needs at least that, model A must stay below it. The getter returns
// either the version or a result code through the same int, which is why both kinds of value share
// the expected column.
TEST(MtInterface, DataVersionMustFitTheModel)
{
    struct Case {
        bool modelB;
        uint32_t version;
        int expected;
    } cases[] = {{true, 3000, 3000}, {true, 2999, MT_RESULT_REFUSED}, {true, 4100, 4100},
                 {false, 2999, 2999}, {false, 3000, MT_RESULT_REFUSED}, {false, 1102, 1102}};
    for (const Case &c : cases) {
        std::vector<uint8_t> block;
        if (c.modelB) {
            MtBParams p = MtBParams::simple();
            p.version = c.version;
            block = p.build();
        } else {
            MtAParams p = MtAParams::realistic();
            p.version = c.version;
            block = p.build();
        }
        MtTestHandle t;
        ASSERT_EQ(t.open(block), MT_RESULT_OK);
        EXPECT_EQ(qj_MTLibGetDataVersion(t.h()), c.expected) << c.version;
    }
}

TEST(MtInterface, InformationOfBothModels)
{
    MtTestHandle b;
    // Each field gets its own distinctive value before the block is built, so a getter that reads
    // a neighbouring field gives a visibly wrong answer.
    MtBParams bp = MtBParams::simple();
    bp.word20 = 7;
    bp.word24 = 9;
    bp.imageWidth = 384;
    // Range limits are stored in tenths of a degree. With currentRange set to 1, the reported
    // limits must come from the second entry, 6500 / 10 = 650.0 and 0.0; reading entry 0 would
    // give 150.0 and -20.0 instead.
    bp.lenses[0].ranges = {{-200, 1500, 0, 1024}, {0, 6500, 0, 1024}};
    bp.lenses[0].currentRange = 1;
    // Ambient and background are also stored in tenths, so -55 reads back as -5.5 and 235 as 23.5.
    // The negative value shows that the sign survives the conversion.
    bp.ambient = -55;
    bp.background = 235;
    // Transmission is a fixed-point value with 1024 standing for 1.0, so 512 must come back as
    // 0.5.
    bp.transmission = 512;
    bp.emissivity = 0.75f;
    bp.distance = 77;
    bp.humidity = 33;
    ASSERT_EQ(b.open(bp.build()), MT_RESULT_OK);
    MtInstrumentInfo info;
    ASSERT_EQ(qj_MtGetInstrumentInfo(b.h(), &info), MT_RESULT_OK);
    // The size counts only the lenses present, 784 + 788 = 1572 for one lens, although open still
    // demands the full 3936 bytes of memory. GetMtDataMemSize below has to give the same number.
    EXPECT_EQ(info.sizeWord, 784u + 788u);
    EXPECT_EQ(info.dataVersion, 3000u);
    EXPECT_EQ(info.word20, 7u);
    EXPECT_EQ(info.word24, 9u);
    EXPECT_EQ(info.imageWidth, 384u);
    EXPECT_EQ(info.currentRange, 1);
    EXPECT_EQ(info.rangeCount, 2);
    EXPECT_EQ(info.currentLens, 0);
    EXPECT_EQ(info.humidity, 33);
    EXPECT_FLOAT_EQ(info.upperTemper, 650.0f);
    EXPECT_FLOAT_EQ(info.lowerTemper, 0.0f);
    EXPECT_FLOAT_EQ(info.emissivity, 0.75f);
    EXPECT_FLOAT_EQ(info.ambientTemper, -5.5f);
    EXPECT_FLOAT_EQ(info.backgroundTemper, 23.5f);
    EXPECT_EQ(info.distance, 77);
    EXPECT_FLOAT_EQ(info.lensTransmission, 0.5f);
    uint32_t size = 0;
    EXPECT_EQ(qj_MTLibGetMtDataMemSize(b.h(), &size), MT_RESULT_OK);
    EXPECT_EQ(size, 1572u);
    int width = 0;
    EXPECT_EQ(qj_MtGetImgResolution(b.h(), &width), MT_RESULT_OK);
    EXPECT_EQ(width, 384);

    // Model A is given just its own handle size, so this part also shows that it works without the
    // larger model B memory. Its reported size is a fixed 2244.
    MtTestHandle a(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(a.open(MtBlockPresets::make("a-realistic")), MT_RESULT_OK);
    ASSERT_EQ(qj_MtGetInstrumentInfo(a.h(), &info), MT_RESULT_OK);
    EXPECT_EQ(info.sizeWord, 2244u);
    EXPECT_EQ(info.dataVersion, 1102u);
    EXPECT_EQ(info.word20, 10300u);
    EXPECT_EQ(info.word24, 100000u);
    EXPECT_EQ(info.rangeCount, 2);
    EXPECT_FLOAT_EQ(info.upperTemper, 150.0f);
    EXPECT_FLOAT_EQ(info.lowerTemper, -20.0f);
    EXPECT_FLOAT_EQ(info.backgroundTemper, 20.0f);
    EXPECT_EQ(info.distance, 30);
    EXPECT_EQ(qj_MTLibGetMtDataMemSize(a.h(), &size), MT_RESULT_OK);
    EXPECT_EQ(size, 2244u);
}

// --- Copy rules of the calibration block ---

TEST(MtBlockCopy, DirectoryCountsAreCutToTheModelMaximum)
{
    // Model B: a fourth entry that points past the block is never read.
    std::vector<uint8_t> b = MtBlockPresets::make("b-simple");
    // Rebuilds the block with room for two more directory entries. The header takes 36 bytes and
    // each entry 8, so the three existing entries end at 60 and five end at 76.
    std::vector<uint8_t> b5(b.begin(), b.begin() + 36 + 24);
    b5.resize(36 + 40, 0); // two more directory entries
    W::putU32(b5, 32, 5);
    // The fourth entry claims 0x0100 bytes at offset 0xfff0, which would end at 65776, far beyond
    // this block. If it were read, open would refuse the block, so the successful open below
    // proves that it was skipped.
    W::putU32(b5, 36 + 24, 0);
    W::putU16(b5, 36 + 28, 0xfff0);
    W::putU16(b5, 36 + 30, 0x0100);
    // Two entries of 8 bytes are inserted ahead of the section data, so the offsets of the three
    // real entries must grow by 16 or they would point into the enlarged directory.
    const size_t shift = 16; // sections move 16 bytes back
    b5.insert(b5.end(), b.begin() + 36 + 24, b.end());
    for (int i = 0; i < 3; ++i)
        W::putU16(b5, 36 + 8 * size_t(i) + 4, W::getU16(b5, 36 + 8 * size_t(i) + 4) + shift);
    // The total size in the header must follow the new length, otherwise the last section would
    // reach past it and the block would be refused for a different reason.
    W::putU32(b5, 4, uint32_t(b5.size()));
    MtTestHandle tb;
    ASSERT_EQ(tb.open(b5), MT_RESULT_OK);
    // The handle stores the reduced count, so later readers of its directory never see the 5 from
    // the block.
    EXPECT_EQ(tb.u32(32), 3u);

    // Model A: count 9 read as 7.
    std::vector<uint8_t> a = MtBlockPresets::make("a-header-only");
    // Nine entries of 8 bytes after the 36-byte header make 108 bytes. The total size is set to
    // match further down, so the directory itself lies inside the block and only the contents of
    // the last two entries are bad.
    a.resize(36 + 72, 0);
    W::putU32(a, 32, 9);
    for (int i = 7; i < 9; ++i) { // entries 7 and 8 point far outside
        W::putU32(a, 36 + 8 * size_t(i), 0);
        W::putU16(a, 36 + 8 * size_t(i) + 4, 0xff00);
        W::putU16(a, 36 + 8 * size_t(i) + 6, 100);
    }
    for (int i = 0; i < 7; ++i)
        W::putU32(a, 36 + 8 * size_t(i), 99); // unknown types are skipped
    W::putU32(a, 4, uint32_t(a.size()));
    MtTestHandle ta(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(ta.open(a), MT_RESULT_OK);
    EXPECT_EQ(ta.u32(32), 7u);
}

// The lens section is sized by the lens count, which is stored in the parameter section. Open
// therefore has to find that count before it copies lenses, whatever order the directory uses; a
// single pass in block order would meet the lenses first.
TEST(MtBlockCopy, LensSectionBeforeParameterSectionTakesTheRightLensCount)
{
    MtBParams p = MtBParams::simple();
    p.lenses.push_back(MtBParams::fullLens("SECOND", 0));
    p.currentLens = 1;
    std::vector<MtSection> s = p.sections();
    // The sections go straight to a block writer, since the changed order has to reach the
    // directory.
    std::swap(s.front(), s.back()); // type 2 first, type 0 last
    MtBlockWriter w;
    w.tag = MT_TAG_MODEL_B;
    w.version = 3000;
    w.sections = s;
    MtTestHandle t;
    ASSERT_EQ(t.open(w.build()), MT_RESULT_OK);
    uint32_t size = 0;
    qj_MTLibGetMtDataMemSize(t.h(), &size);
    // Two lenses give 784 + 2 * 788 = 2360 bytes.
    EXPECT_EQ(size, 784u + 2 * 788u);
    MtLensInfo info;
    std::memset(&info, 0, sizeof info);
    ASSERT_EQ(qj_MTLibGetLensInfo(t.h(), &info), MT_RESULT_OK);
    EXPECT_EQ(info.lensCount, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(info.name[1])), "SECOND");
    // The handle's directory holds handle offsets, in the block's order.
    EXPECT_EQ(t.u32(36), 2u);
    // The sections lie back to back in the handle whatever their order in the block: parameters
    // from 60, right after the 36-byte header and three entries, for 384 bytes up to 444, then the
    // working table up to 784, then the lens records.
    EXPECT_EQ(t.u16(40), 784);
    EXPECT_EQ(t.u16(42), 2 * 788);
    EXPECT_EQ(t.u16(36 + 8 + 4), 444);
    EXPECT_EQ(t.u16(36 + 16 + 4), 60);
    EXPECT_EQ(t.u16(36 + 16 + 6), 384);
}

TEST(MtBlockCopy, ShortModelAParameterSectionKeepsTheDefaultsBehindIt)
{
    MtAParams p = MtAParams::realistic(); // atmospheric factors 0.99 ... 0.95
    std::vector<MtSection> s = p.sections();
    // In the handle this section starts at 92, after the header and seven directory entries (36 +
    // 7 * 8). Factor i at handle offset 180 + 4 * i is therefore at section offset 88 + 4 * i.
    // Cutting at 100 keeps factors 0 to 2 and drops factor 3, which starts exactly at 100.
    s[0].bytes.resize(100);
    MtBlockWriter w;
    w.tag = MT_TAG_MODEL_A;
    w.version = 1102;
    w.sections = s;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(w.build()), MT_RESULT_OK);
    EXPECT_FLOAT_EQ(t.f32(180 + 8), 0.98f); // factor 2 at section offset 96: copied
    for (int i = 3; i < 7; ++i)             // section offsets 100.. keep the default (none: 0)
        EXPECT_EQ(t.f32(180 + 4 * size_t(i)), 0.0f) << i;
}

TEST(MtBlockCopy, LongModelARangeRecordsAreCutAndShortOnesPadded)
{
    MtAParams p = MtAParams::realistic();
    std::vector<MtSection> s = p.sections();
    // Type 5 of 1000 bytes: 500 bytes per record, the last 20 bytes keep their defaults.
    std::vector<uint8_t> r0(s[5].bytes.begin(), s[5].bytes.begin() + 500);
    // A full record has 520 bytes, so the second one starts at 520 in the source, while in the
    // shortened section it starts at 500. Open has to divide the section length by the number of
    // ranges to find it; stepping by 520 would mix the two records.
    std::vector<uint8_t> r1(s[5].bytes.begin() + 520, s[5].bytes.begin() + 1020);
    s[5].bytes = r0;
    s[5].bytes.insert(s[5].bytes.end(), r1.begin(), r1.end());
    // Type 3 longer than its slot: cut at 40 bytes.
    s[3].bytes.resize(60, 0xEE);
    MtBlockWriter w;
    w.tag = MT_TAG_MODEL_A;
    w.version = 1102;
    w.sections = s;
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(w.build()), MT_RESULT_OK);
    // The records sit at 412 and 412 + 520 = 932 in the handle, each in a full-size slot. Word 2
    // covers bytes 496 to 499, the last ones copied; word 3 starts at 500 and must show the
    // default. The two values differ, so the border is exact to the word.
    for (uint32_t rec : {412u, 932u}) {
        EXPECT_EQ(t.u32(rec + 488 + 4 * 2), 0u) << "copied";             // before 500
        for (uint32_t k = 3; k < 8; ++k)
            EXPECT_EQ(t.u32(rec + 488 + 4 * k), 0x01010101u) << "default"; // from 500 on
    }
    // The handle's directory gives the space the records occupy there, 2 * 520 = 1040, not the
    // 1000 bytes the block supplied.
    EXPECT_EQ(t.u16(36 + 8 * 5 + 6), 1040); // handle directory: size x n
    // The distance slot runs from 292 for 40 bytes, so its last word is at 328 and the next slot
    // starts at 332. Had the filler bytes not been cut off, 0xEE would appear there.
    EXPECT_EQ(t.u32(292 + 36), 10240u);     // last distance point copied
    EXPECT_EQ(t.u8(332), 0x00);             // the distance factors slot is untouched by the long type 3
}

// --- Untrusted blocks ---

TEST(MtUntrustedBlock, RefusedBlocks)
{
    struct Case {
        const char *name;
        std::vector<uint8_t> block;
    };
    std::vector<Case> cases;
    // Returns a changed copy of a preset. Starting each case from a block that opens means the
    // single patch is the reason for the refusal.
    auto withPatch = [](const char *preset, std::function<void(std::vector<uint8_t> &)> patch) {
        std::vector<uint8_t> b = MtBlockPresets::make(preset);
        patch(b);
        return b;
    };
    for (const char *preset : {"b-simple", "a-realistic"}) {
        // These sizes step through the bounds checks in turn: 35 is one byte short of the 36-byte
        // header, 40 holds the header but not the directory, and one byte less than the real size
        // leaves the last section sticking out.
        cases.push_back({"total size below the header", withPatch(preset, [](auto &b) { W::putU32(b, 4, 35); })});
        cases.push_back({"directory past the total size", withPatch(preset, [](auto &b) { W::putU32(b, 4, 40); })});
        cases.push_back({"section past the total size", withPatch(preset, [](auto &b) {
                             W::putU32(b, 4, uint32_t(b.size() - 1));
                         })});
        cases.push_back({"section offset past the block", withPatch(preset, [](auto &b) {
                             W::putU16(b, 36 + 4, 0xff00);
                         })});
    }
    // The block grows by 4000 bytes so that the section still fits inside it. Only the comparison
    // with the handle size, 4000 against 3936, is left to refuse it.
    cases.push_back({"model B section longer than the handle", withPatch("b-simple", [](auto &b) {
                         b.resize(b.size() + 4000, 0);
                         W::putU16(b, 36 + 8 + 6, 4000); // the working-table section
                         W::putU32(b, 4, uint32_t(b.size()));
                     })});
    // Same idea at the exact limit: 2245 is one byte more than the whole model A handle, and the
    // 2300 added bytes keep the section within the block.
    cases.push_back({"model A section longer than the handle", withPatch("a-realistic", [](auto &b) {
                         b.resize(b.size() + 2300, 0);
                         W::putU16(b, 36 + 8 * 6 + 6, 2245);
                         W::putU32(b, 4, uint32_t(b.size()));
                     })});
    {
        auto simpleWith = [](std::function<void(MtBParams &)> change) {
            MtBParams p = MtBParams::simple();
            change(p);
            return p.build();
        };
        // Sizes and offsets are correct from here on and the values themselves are bad. Open must
        // check them, since the lens count and the indexes decide which records and table entries
        // are used later.
        cases.push_back({"model B lens count 5", simpleWith([](MtBParams &p) { p.lensCountOverride = 5; })});
        cases.push_back({"model B current lens 4", simpleWith([](MtBParams &p) { p.currentLens = 4; })});
        cases.push_back({"model B internal index 6", simpleWith([](MtBParams &p) { p.internalIndex = 6; })});
        cases.push_back({"model B emissivity 0", simpleWith([](MtBParams &p) { p.emissivity = 0.0f; })});
        cases.push_back({"model B emissivity offset 0.2", simpleWith([](MtBParams &p) { p.emissOffset = 0.2f; })});
        // Dropping the first section removes the parameters, and with them the lens count that the
        // lens copy depends on. The remaining directory is still well formed.
        MtBParams p = MtBParams::simple();
        std::vector<MtSection> s = p.sections();
        s.erase(s.begin());
        MtBlockWriter w;
        w.tag = MT_TAG_MODEL_B;
        w.version = 3000;
        w.sections = s;
        cases.push_back({"model B without parameter section", w.build()});
    }
    {
        MtAParams p = MtAParams::realistic();
        p.rangeCount = 0;
        cases.push_back({"model A without a selectable range", p.build()});
    }
    for (const Case &c : cases) {
        MtTestHandle t;
        // The memory held an opened handle of the same model before.
        const bool modelA = MtBlockWriter::getU32(c.block, 0) == MT_TAG_MODEL_A;
        // Opening a good block first leaves a usable handle in the memory. Without this step the
        // memory would have no tag to begin with, and the check after the refusal would prove
        // nothing.
        ASSERT_EQ(t.open(MtBlockPresets::make(modelA ? "a-realistic" : "b-simple")), MT_RESULT_OK);
        EXPECT_EQ(t.open(c.block), MT_RESULT_REFUSED) << c.name;
        // A refused open leaves memory that every export refuses.
        float temp = 0;
        // The memory address is passed directly because an open handle is that same address. If
        // the old tag had survived the refused open, this call would succeed with stale or
        // half-copied data.
        EXPECT_EQ(qj_MTLibGrayToTemper(t.mem(), &temp, 100), MT_RESULT_REFUSED) << c.name;
    }
}

TEST(MtUntrustedBlock, CountsBeyondTheirTablesStayInsideTheHandle)
{
    // Every stored count of the lens record at its maximum 16-bit value: the block opens,
    // conversions stay inside the tables and give finite results, getters answer 4.
    MtBParams p = MtBParams::simple();
    std::vector<uint8_t> block = p.build();
    // The lens section is the third directory entry, so its offset is at 36 + 2 * 8 + 4 in the
    // block. The offsets in the loop below are relative to the lens record.
    const size_t lens = W::getU16(block, 36 + 16 + 4);
    for (size_t off : {38, 40, 48, 50, 52, 54, 56, 564, 566})
        W::putU16(block, lens + off, 0xffff);
    MtTestHandle t;
    ASSERT_EQ(t.open(block), MT_RESULT_OK);
    // Both correction tables are switched on so that the conversions really use the oversized
    // counts; left off, those tables could be skipped and the test would miss them.
    EXPECT_EQ(qj_MTLibMfTREnable(t.h(), 1), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibUserTREnable(t.h(), 1), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    // Stepping by 97 samples the full signed 16-bit range with several hundred grays instead of
    // 65536. An int is used as the counter because an int16_t could not pass 32767 to end the
    // loop.
    for (int g = -32768; g <= 32767; g += 97) {
        int rc;
        const float v = t.gray2t(int16_t(g), &rc);
        ASSERT_EQ(rc, MT_RESULT_OK) << g;
        // The range test also catches NaN, since any comparison with NaN is false. The result is
        // then fed back through the opposite conversion, which has its own table search.
        EXPECT_TRUE(v >= -273.5f && v <= 3500.0f) << g;
        t.t2gray(v, &rc);
        ASSERT_EQ(rc, MT_RESULT_OK) << g;
    }
    // A reference index outside the temperature-difference table: refused, not read.
    t.putU16(784 + 42, 8);
    int rc;
    t.gray2t(100, &rc);
    EXPECT_EQ(rc, MT_RESULT_REFUSED);
    MtCorrectPoint pts[16];
    // A count that is still -1 at the end shows that none of the five getters wrote it before
    // refusing.
    int count = -1;
    EXPECT_EQ(qj_MTLibGetMFCorrectTable(t.h(), pts, &count, 0), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibGetUserCorrectTable(t.h(), pts, &count, 0), MT_RESULT_REFUSED);
    MtDevTCaliEntry cali[6];
    EXPECT_EQ(qj_MTLibGetDevTCaliTable(t.h(), cali, &count, 0), MT_RESULT_REFUSED);
    int32_t ent[6];
    EXPECT_EQ(qj_MTLibGetDistCalliTable(t.h(), ent, &count, 0), MT_RESULT_REFUSED);
    EXPECT_EQ(qj_MTLibGetStableRevTTable(t.h(), ent, &count, 0), MT_RESULT_REFUSED);
    EXPECT_EQ(count, -1);
}

TEST(MtUntrustedBlock, ModelACountsAndIndexesBeyondTheirTables)
{
    MtAParams p = MtAParams::realistic();
    // Unlike the bad model B indexes above, which make open fail, these oversized model A values
    // let the block open, and the counts checked below are cut to what their tables hold.
    p.distCount = 200;
    p.sensorCount = 200;
    for (MtARange &r : p.ranges) {
        r.g1Count = 255;
        r.polyCount = 255;
        r.g2Count = 255;
        r.g3Count = 255;
        r.shutterSensor = 200;
        r.g1Code[0] = 0x09080701u; // kind 1 on sensor 7
    }
    p.factory[0].assign(20, {1.0f, 1.0f}); // 20 points: the builder writes 16, count 20
    MtTestHandle t(MT_MODEL_A_MEM_SIZE);
    ASSERT_EQ(t.open(p.build()), MT_RESULT_OK);
    // Ten is the capacity of the distance slot: 40 bytes at 4 bytes per point.
    EXPECT_EQ(t.u8(124), 10);      // distance points cut at open
    EXPECT_EQ(t.u8(412 + 4), 5);   // term counts cut
    EXPECT_EQ(t.u8(412 + 5), 6);
    EXPECT_EQ(t.u8(412 + 6), 12);
    EXPECT_EQ(t.u8(412 + 7), 8);
    // Only six sensor values are supplied, while the block names shutter sensor 200 and sensor 7
    // in a term code. The refresh calls and conversions that follow must cope with those indexes
    // without reading past the six.
    const int16_t raw[6] = {};
    const float deg[6] = {30, 30, 30, 30, 30, 30};
    EXPECT_EQ(qj_MTLibSetSensorTemperNormal(t.h(), raw, deg), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibRealTimeRefreshInstrumentTemper(t.h()), MT_RESULT_OK);
    EXPECT_EQ(qj_MTLibRealTimeRefreshBaseGray(t.h()), MT_RESULT_OK); // method 1000 keeps it
    for (int g = -32768; g <= 32767; g += 101) {
        int rc;
        const float v = t.gray2t(int16_t(g), &rc);
        ASSERT_EQ(rc, MT_RESULT_OK) << g;
        EXPECT_TRUE(v >= -273.0f && v <= 5000.0f) << g;
    }
}

TEST(MtInterface, OutOfRangeInputsAnswerTheirCodeAndChangeNothing)
{
    struct Case {
        const char *name;
        std::function<int(void *, Outs &)> fn;
        int expected;
    };
    // Static storage lets the lambdas use these arrays without capturing them, and keeps the
    // 614400-byte frame off the stack.
    static const int16_t frame[640 * 480] = {};
    // As large as the longest length passed below, 136, so even a setter that wrongly accepted the
    // length would read inside the array.
    static const uint8_t table[136] = {};
    // These must give the same code on both models. Indexes are tried at the first value beyond
    // the end, for example x 640 and y 480 on a 640 x 480 frame, and some also at -1. Table length
    // 66 fails on either model and, unlike 68, 132 and 136, is not a multiple of four.
    const std::vector<Case> common = {
        {"SetLensType 4", [](void *h, Outs &) { return qj_MTLibSetLensType(h, 4); }, MT_RESULT_BAD_LENS},
        {"SetLensType -1", [](void *h, Outs &) { return qj_MTLibSetLensType(h, -1); }, MT_RESULT_BAD_LENS},
        {"SetStallValue 6", [](void *h, Outs &) { return qj_MTLibSetStallValue(h, 6); }, MT_RESULT_BAD_RANGE},
        {"SetStallValue -1", [](void *h, Outs &) { return qj_MTLibSetStallValue(h, -1); }, MT_RESULT_BAD_RANGE},
        {"SetMtMode 137", [](void *h, Outs &) { return qj_MTLibSetMtMode(h, 137); }, MT_RESULT_BAD_MODE},
        {"SetMfTR null", [](void *h, Outs &) { return qj_MTLibSetMfTR(h, nullptr, 8); }, MT_RESULT_BAD_TABLE},
        {"SetMfTR 66", [](void *h, Outs &) { return qj_MTLibSetMfTR(h, table, 66); }, MT_RESULT_BAD_TABLE},
        {"SetUserTR 136", [](void *h, Outs &) { return qj_MTLibSetUserTR(h, table, 136); }, MT_RESULT_BAD_TABLE},
        {"GetTemperRange 6", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 6, &o.f1, &o.f2); }, MT_RESULT_BAD_RANGE},
        {"AreaMax y 480", [](void *h, Outs &o) { return qj_MTLibAreaMaxGrayToTemper(h, &o.f1, frame, 0, 480); }, MT_RESULT_BAD_PIXEL},
        {"AreaMax x 640", [](void *h, Outs &o) { return qj_MTLibAreaMaxGrayToTemper(h, &o.f1, frame, 640, 0); }, MT_RESULT_BAD_PIXEL},
    };
    // The limits here depend on the block or on model B itself. A range index equal to the number
    // of ranges, 3 of 3, is already out, and lens 4 is one past the last of four possible lenses.
    const std::vector<Case> modelB = {
        {"B SetStallNum 0", [](void *h, Outs &) { return qj_MTLibSetStallNum(h, 0); }, MT_RESULT_BAD_RANGE},
        {"B SetStallNum 6", [](void *h, Outs &) { return qj_MTLibSetStallNum(h, 6); }, MT_RESULT_BAD_RANGE},
        {"B SetStallValue 3 of 3", [](void *h, Outs &) { return qj_MTLibSetStallValue(h, 3); }, MT_RESULT_BAD_RANGE},
        {"B SetMfTR 68", [](void *h, Outs &) { return qj_MTLibSetMfTR(h, table, 68); }, MT_RESULT_BAD_TABLE},
        {"B GetTemperRange 3 of 3", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 3, &o.f1, &o.f2); }, MT_RESULT_BAD_RANGE},
        {"B GetMFCorrectTable lens 4", [](void *h, Outs &o) { return qj_MTLibGetMFCorrectTable(h, o.pts, &o.i, 4); }, MT_RESULT_BAD_LENS},
        {"B GetDevTCaliTable lens 4", [](void *h, Outs &o) { return qj_MTLibGetDevTCaliTable(h, o.cali, &o.i, 4); }, MT_RESULT_BAD_LENS},
        {"B GetDistCalliTable lens 4", [](void *h, Outs &o) { return qj_MTLibGetDistCalliTable(h, o.ent, &o.i, 4); }, MT_RESULT_BAD_LENS},
        {"B GetStableRevTTable lens 4", [](void *h, Outs &o) { return qj_MTLibGetStableRevTTable(h, o.ent, &o.i, 4); }, MT_RESULT_BAD_LENS},
        {"B GetUserCorrectTable lens 4", [](void *h, Outs &o) { return qj_MTLibGetUserCorrectTable(h, o.pts, &o.i, 4); }, MT_RESULT_BAD_LENS},
    };
    // The temperature rise limit excludes its end: 2.0 itself is refused. The last three rows pass
    // valid outputs, so the refusal comes from model A not offering those tables.
    const std::vector<Case> modelA = {
        {"A SetStallNum 2", [](void *h, Outs &) { return qj_MTLibSetStallNum(h, 2); }, MT_RESULT_BAD_RANGE},
        {"A SetStallValue 2", [](void *h, Outs &) { return qj_MTLibSetStallValue(h, 2); }, MT_RESULT_BAD_RANGE},
        {"A SetTemperRise 2.0", [](void *h, Outs &) { return qj_MTLibSetTemperRise(h, 2.0f); }, MT_RESULT_BAD_RISE},
        {"A SetTemperRise -2.1", [](void *h, Outs &) { return qj_MTLibSetTemperRise(h, -2.1f); }, MT_RESULT_BAD_RISE},
        {"A SetMfTR 132", [](void *h, Outs &) { return qj_MTLibSetMfTR(h, table, 132); }, MT_RESULT_BAD_TABLE},
        {"A GetTemperRange 2", [](void *h, Outs &o) { return qj_MTLibGetTemperRange(h, 2, &o.f1, &o.f2); }, MT_RESULT_BAD_RANGE},
        {"A GetLensInfo", [](void *h, Outs &o) { return qj_MTLibGetLensInfo(h, &o.lens); }, MT_RESULT_REFUSED},
        {"A GetStallInfo", [](void *h, Outs &o) { return qj_MTLibGetStallInfo(h, &o.stall); }, MT_RESULT_REFUSED},
        {"A GetStableRevTTable", [](void *h, Outs &o) { return qj_MTLibGetStableRevTTable(h, o.ent, &o.i, 0); }, MT_RESULT_REFUSED},
    };
    for (const char *preset : {"b-simple", "a-realistic"}) {
        // The first letter of the preset name selects the model's own rows, so a preset added to
        // this list must keep that naming.
        const bool isB = preset[0] == 'b';
        MtTestHandle t;
        ASSERT_EQ(t.open(MtBlockPresets::make(preset)), MT_RESULT_OK);
        std::vector<Case> cases = common;
        const std::vector<Case> &own = isB ? modelB : modelA;
        cases.insert(cases.end(), own.begin(), own.end());
        for (const Case &c : cases) {
            // Copies the whole handle memory before each call, so a setter that stores the bad
            // value first and refuses it afterwards is caught, wherever in the handle it wrote.
            const std::vector<uint8_t> before(static_cast<uint8_t *>(t.mem()), static_cast<uint8_t *>(t.mem()) + t.size());
            Outs o = sentinel();
            EXPECT_EQ(c.fn(t.h(), o), c.expected) << preset << ": " << c.name;
            EXPECT_TRUE(unchanged(o)) << preset << ": " << c.name;
            EXPECT_EQ(std::memcmp(before.data(), t.mem(), t.size()), 0) << preset << ": " << c.name << " changed the handle";
        }
    }
}
