// Fuzz target of the measurement library: opens the input as a calibration block and, when
// it opens, drives setters, refreshes, getters and conversions with values taken from the
// input's tail. A caller holds the block's bytes and never passes a total-size word larger
// than them, so the word is cut to the input size first.
#include "DUZ_SDK_MT.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Deals out the driving values from a borrowed buffer that must outlive the reader. Reading wraps
// round at the end, so a short tail still feeds any number of draws, by repeating itself.
class Bytes
{
public:
    Bytes(const uint8_t *d, size_t n) : m_d(d), m_n(n) {}
    // The zero-length test comes first because the modulo would otherwise divide by zero; an empty
    // reader yields only zeros.
    uint8_t u8() { return m_n == 0 ? 0 : m_d[m_i++ % m_n]; }
    int16_t s16() { return int16_t(u8() | u8() << 8); }
    int32_t s32() { return int32_t(uint32_t(u8()) | uint32_t(u8()) << 8 | uint32_t(u8()) << 16 | uint32_t(u8()) << 24); }
    float f32()
    {
        // Copies the bit pattern instead of converting the number, so NaN, infinities and
        // denormals can come out.
        const uint32_t u = uint32_t(s32());
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    // A plausible float most of the time, any bit pattern sometimes.
    float value() { return u8() < 32 ? f32() : float(s16()) / 64.0f; }

private:
    const uint8_t *m_d;
    size_t m_n;
    size_t m_i = 0;
};

std::vector<int16_t> &frame()
{
    // Allocated once and kept between inputs, so pixels written for one input are still there for
    // the next.
    static std::vector<int16_t> f(640 * 480, 0);
    return f;
}

// Needs a handle that opened successfully and closes it at the end, so the caller must not use it
// afterwards. Setters run in an order the input picks, to reach the conversions in many states.
void exercise(void *h, Bytes &in)
{
    float f1 = 0, f2 = 0;
    int i = 0;
    char c = 0;
    uint32_t u = 0;
    int16_t g = 0;
    MtInstrumentInfo info;
    MtLensInfo lens;
    MtStallInfo stall;
    MtCorrectPoint pts[16];
    MtDevTCaliEntry cali[6];
    int32_t ent[6];
    int16_t raw[6];
    float deg[6];
    uint8_t table[128];

    for (int step = 0; step < 24; ++step) {
        // The value 23 matches no case and goes to the default, so that step runs only the
        // conversions.
        switch (in.u8() % 24) {
        case 0: qj_MTLibSetAmbientTemper(h, in.value()); break;
        case 1: qj_MTLibSetBackgroundTemper(h, in.value()); break;
        case 2: qj_MTLibSetLensTransCoff(h, in.value()); break;
        case 3: qj_MTLibSetDistant(h, in.s32()); break;
        case 4: qj_MTLibSetEmissivity(h, in.value()); break;
        case 5: qj_MTLibSetEmissRevise(h, in.value()); break;
        case 6: qj_MTLibSetUserTemperRevise(h, in.value()); break;
        case 7: qj_MTLibSetStallNum(h, in.u8() % 8); break;
        case 8: qj_MTLibSetStallValue(h, in.u8() % 8); break;
        case 9: qj_MTLibSetLensType(h, in.u8() % 6); break;
        case 10: qj_MTLibSetReferTemperGray(h, in.value(), in.s16()); break;
        case 11: qj_MTLibSetMtMode(h, in.u8()); break;
        case 12: qj_MTLibMfTREnable(h, in.u8() & 1); break;
        case 13: qj_MTLibUserTREnable(h, in.u8() & 1); break;
        case 14:
        case 15: {
            // Lengths run to 135 while the table holds 128 bytes: the fill stops at the table's
            // end, but the call is given the full length.
            const uint32_t len = in.u8() % 136;
            for (uint32_t k = 0; k < len && k < sizeof table; ++k)
                table[k] = in.u8();
            // The step's parity picks the target, so both case numbers can reach either table.
            if (step % 2)
                qj_MTLibSetMfTR(h, table, len);
            else
                qj_MTLibSetUserTR(h, table, len);
            break;
        }
        case 16: qj_MTLibSetTemperRise(h, in.value()); break;
        case 17: qj_MTLibSetGrayChange(h, in.s16()); break;
        case 18:
        case 19:
            for (int k = 0; k < 6; ++k) {
                raw[k] = in.s16();
                deg[k] = in.value();
            }
            if (step % 2)
                qj_MTLibSetSensorTemperNormal(h, raw, deg);
            else
                qj_MTLibSetSensorTemperAfterShutter(h, raw, deg);
            break;
        case 20: qj_MTLibRealTimeRefreshInstrumentTemper(h); break;
        case 21: qj_MTLibRealTimeRefreshBaseGray(h); break;
        case 22: qj_MTLibSetHumidity(h, in.u8()); break;
        default: break;
        }
        // Conversions after every step; results must stay finite.
        if (qj_MTLibGrayToTemper(h, &f1, in.s16()) == MT_RESULT_OK && !std::isfinite(f1))
            __builtin_trap();
        // The gray value is converted back only if the first conversion succeeded. The input
        // temperature may itself be NaN or infinite.
        if (qj_MTLibTemperToGray(h, &g, in.value()) == MT_RESULT_OK
            && qj_MTLibGrayToTemper(h, &f1, g) == MT_RESULT_OK && !std::isfinite(f1))
            __builtin_trap();
    }
    // The ends of the 16-bit range and the values around zero are tried for every opened block,
    // whatever the input drew.
    for (int16_t gray : {int16_t(-32768), int16_t(-1), int16_t(0), int16_t(1), int16_t(32767)})
        if (qj_MTLibGrayToTemper(h, &f1, gray) == MT_RESULT_OK && !std::isfinite(f1))
            __builtin_trap();
    std::vector<int16_t> &fr = frame();
    // The ranges go past the 640 x 480 frame on purpose, so the area call also meets coordinates
    // outside it.
    const uint32_t x = uint32_t(in.s16()) % 700, y = uint32_t(in.s16()) % 520;
    for (int k = 0; k < 16; ++k)
        fr[(size_t(y % 480) * 640 + x % 640 + size_t(k) * 641) % fr.size()] = in.s16();
    if (qj_MTLibAreaMaxGrayToTemper(h, &f1, fr.data(), x, y) == MT_RESULT_OK && !std::isfinite(f1))
        __builtin_trap();

    // The getters share scratch variables and their results are ignored; these calls only exercise
    // the library's reads and writes.
    qj_MTLibGetMtDataMemSize(h, &u);
    qj_MtGetImgResolution(h, &i);
    qj_MtGetInstrumentInfo(h, &info);
    qj_MTLibGetDataVersion(h);
    qj_MTLibGetTemperRange(h, in.u8() % 8, &f1, &f2);
    qj_MTLibGetAmbientTemper(h, &f1);
    qj_MTLibGetBackgroundTemp(h, &f1);
    qj_MTLibGetDistant(h, &i);
    qj_MTLibGetHumidity(h, &c);
    qj_MTLibGetEmissivity(h, &f1);
    qj_MTLibGetEmissRevise(h, &f1);
    qj_MTLibGetUserTemperRevise(h, &f1);
    qj_MTLibGetStallNum(h, &c);
    qj_MTLibGetStallValue(h, &i);
    qj_MTLibGetLensType(h, &i);
    // Gives 0 to 5, the same range that the lens type setter draws from.
    const uint32_t l = in.u8() % 6;
    qj_MTLibGetMFCorrectTable(h, pts, &i, l);
    qj_MTLibGetUserCorrectTable(h, pts, &i, l);
    qj_MTLibGetDevTCaliTable(h, cali, &i, l);
    qj_MTLibGetDistCalliTable(h, ent, &i, l);
    qj_MTLibGetStableRevTTable(h, ent, &i, l);
    qj_MTLibGetLensInfo(h, &lens);
    qj_MTLibGetStallInfo(h, &stall);
    qj_MTLibClose(h);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Eight bytes cover the tag and the size word, which are read before any padding.
    if (data == nullptr || size < 8)
        return 0;
    std::vector<uint8_t> block(data, data + size);
    // Little-endian: bytes 0, 2, 0, 0 give 512. With a 100-byte input that is cut to 100 and
    // written back as 100, 0, 0, 0; a smaller word stays as it is.
    uint32_t total = uint32_t(block[4]) | uint32_t(block[5]) << 8 | uint32_t(block[6]) << 16 | uint32_t(block[7]) << 24;
    if (total > size) {
        total = uint32_t(size);
        for (int k = 0; k < 4; ++k)
            block[4 + size_t(k)] = uint8_t(total >> (8 * k));
    }
    // Padding follows the cut, so the size word of a 20-byte input still says at most 20.
    if (size < 36) // a caller holds at least the header
        block.resize(36, 0);
    // Exactly sized working memory of the model the tag names, so overruns are caught.
    const uint32_t tag = uint32_t(block[0]) | uint32_t(block[1]) << 8 | uint32_t(block[2]) << 16 | uint32_t(block[3]) << 24;
    // Any tag other than model A's, unknown ones included, gets model B's size.
    const uint32_t need = tag == MT_TAG_MODEL_A ? MT_MODEL_A_MEM_SIZE : MT_MODEL_B_MEM_SIZE;
    std::vector<uint8_t> mem(need);
    void *h = nullptr;
    if (qj_MTLibOpen(&h, mem.data(), need, reinterpret_cast<const MtParamData *>(block.data())) != MT_RESULT_OK)
        return 0;
    // The operations are driven by the last 96 bytes of the input.
    const size_t tail = size < 96 ? size : 96;
    // Reads the original input, not the patched copy. Up to 96 bytes, the whole input serves as
    // both block and driver; at 300 bytes the tail starts at offset 204.
    Bytes in(data + size - tail, tail);
    exercise(h, in);
    return 0;
}
