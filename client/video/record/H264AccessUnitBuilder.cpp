#include "H264AccessUnitBuilder.h"

#include "H264SliceHeader.h"

#include <algorithm>

namespace {
// Offset of the next 00 00 01 at or after `from`, or `size`.
size_t findStart(const uint8_t *d, size_t size, size_t from)
{
    for (size_t i = from; i + 3 <= size; ++i) {
        if (d[i + 2] > 1)
            i += 2;
        else if (d[i] == 0 && d[i + 1] == 0 && d[i + 2] == 1)
            return i;
    }
    return size;
}
}

void H264AccessUnitBuilder::Clear()
{
    pending.clear();
    resumeAt = 0;
    sample.clear();
    sampleKey = false;
    sampleVcl = false;
}

void H264AccessUnitBuilder::Feed(const uint8_t *data, size_t length)
{
    if (data && length > 0)
        pending.insert(pending.end(), data, data + length);
    const uint8_t *d = pending.data();
    const size_t size = pending.size();
    size_t start = findStart(d, size, 0);
    // Bytes before the first start code are not H.264; the last two may begin one.
    size_t consumed = start < size ? start : (size > 2 ? size - 2 : 0);
    while (start < size) {
        const size_t body = start + 3;
        const size_t next = findStart(d, size, std::max(body, resumeAt));
        resumeAt = 0;
        if (next >= size)
            break;  // the last unit may still grow
        size_t end = next;
        while (end > body && d[end - 1] == 0)
            --end;  // trailing zeros belong to the next (4-byte) start code
        if (end > body)
            nalUnit(d + body, end - body);
        start = next;
        consumed = next;
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(consumed));
    // The unit left over has been searched up to its last three bytes.
    resumeAt = pending.size() > 3 ? pending.size() - 3 : 0;
}

void H264AccessUnitBuilder::Finish()
{
    const uint8_t *d = pending.data();
    const size_t size = pending.size();
    const size_t start = findStart(d, size, 0);
    if (start < size && start + 3 < size)
        nalUnit(d + start + 3, size - start - 3);
    pending.clear();
    resumeAt = 0;
    flush();
}

void H264AccessUnitBuilder::nalUnit(const uint8_t *nal, size_t length)
{
    const int type = nal[0] & 0x1F;
    const bool vcl = type >= 1 && type <= 5;
    // A delimiter begins the next picture, the end of a sequence or stream closes this
    // one, and a slice whose header says so begins a new one. Parameter sets and SEI
    // after the slices leave the picture open: the next slice decides, since some
    // cameras repeat the parameter sets before every slice of one picture.
    if (type == 9 || type == 10 || type == 11) {
        flush();
        return;
    }
    if (type == 7) {
        if (onSps)
            onSps(nal, static_cast<int>(length));
        return;
    }
    if (type == 8) {
        if (onPps)
            onPps(nal, static_cast<int>(length));
        return;
    }
    if (!vcl)
        return;
    const H264SliceHeader slice = H264SliceHeader::Parse(nal[0], nal + 1, static_cast<int>(length) - 1);
    if (sampleVcl && slice.BeginsPictureAfter(lastSlice))
        flush();
    lastSlice = slice;
    const uint32_t n = static_cast<uint32_t>(length);
    const uint8_t prefix[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    sample.insert(sample.end(), prefix, prefix + 4);
    sample.insert(sample.end(), nal, nal + length);
    sampleVcl = true;
    sampleKey = sampleKey || type == 5;
}

void H264AccessUnitBuilder::flush()
{
    if (sampleVcl && onAccessUnit)
        onAccessUnit(AccessUnit{sample, sampleKey});
    sample.clear();
    sampleKey = false;
    sampleVcl = false;
}
