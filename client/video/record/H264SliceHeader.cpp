/*
 * Reads just enough of a slice header to compare two slices and tell whether a new picture starts
 * between them. Parse fills the fields from the first bytes and leaves `valid` false when they run
 * out; BeginsPictureAfter then relies on the remaining fields alone.
 */
#include "H264SliceHeader.h"

namespace {
// Reads bits of an escaped NAL payload, skipping emulation prevention bytes (00 00 03).
class BitReader
{
public:
    BitReader(const uint8_t *d, int n) : data(d), size(n) {}
    bool bit(uint32_t &out)
    {
        if (bitPos == 0) {
            if (at >= size)
                return false;
            // The zero count carries over byte borders: 00 00 03 01 is read as 00 00 01.
            if (zeros >= 2 && data[at] == 3) {
                zeros = 0;
                if (++at >= size)
                    return false;
            }
            zeros = data[at] == 0 ? zeros + 1 : 0;
        }
        out = (data[at] >> (7 - bitPos)) & 1u;
        if (++bitPos == 8) {
            bitPos = 0;
            ++at;
        }
        return true;
    }
    // ue(v); values beyond 32 bits are refused.
    bool ue(uint32_t &out)
    {
        int leading = 0;
        uint32_t b = 0;
        for (;;) {
            if (!bit(b))
                return false;
            if (b)
                break;
            // With at most 31 leading zeros the largest result is 2^32 - 2, which still fits.
            if (++leading > 31)
                return false;
        }
        uint64_t value = 0;
        for (int i = 0; i < leading; ++i) {
            if (!bit(b))
                return false;
            value = (value << 1) | b;
        }
        // Bits 00101 have two leading zeros and the suffix 01, giving 4 - 1 + 1 = 4.
        out = static_cast<uint32_t>((uint64_t(1) << leading) - 1 + value);
        return true;
    }

private:
    const uint8_t *data;
    int size;
    int at = 0;
    int bitPos = 0;
    int zeros = 0;
};
}

H264SliceHeader H264SliceHeader::Parse(uint8_t header, const uint8_t *rest, int restLength)
{
    H264SliceHeader h;
    h.idr = (header & 0x1F) == 5;
    h.reference = (header & 0x60) != 0;
    if (!rest || restLength <= 0)
        return h;
    h.firstMbZero = (rest[0] & 0x80) != 0;  // ue(v) 0 is the single bit "1"
    BitReader r(rest, restLength);
    uint32_t firstMb = 0, sliceType = 0, pps = 0;
    if (r.ue(firstMb) && r.ue(sliceType) && r.ue(pps)) {
        h.valid = true;
        h.ppsId = pps;
    }
    return h;
}

bool H264SliceHeader::BeginsPictureAfter(const H264SliceHeader &previous) const
{
    if (firstMbZero || idr != previous.idr || reference != previous.reference)
        return true;
    // An unread ppsId is still 0 and must not count as a difference.
    return valid && previous.valid && ppsId != previous.ppsId;
}
