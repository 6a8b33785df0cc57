#include "PacketProto.h"

#include "LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

using Handler = void (*)(const uint8_t *payload, size_t length);

// Codes 0 and 1 reach these entries; received requests of those kinds need no action here.
void ignorePayload(const uint8_t *, size_t) {}
const Handler kDispatchTable[2] = {ignorePayload, ignorePayload};

// Largest payload the checker accepts.
// Decision: the builder frames payloads up to 0xFC00 bytes while the checker used to stop
// at 64,502, so frames this library builds could fail its own check. The checker follows
// the builder (0xFC00); the splitters keep 64,502 bytes per frame, which every peer takes.
constexpr size_t kCheckMaxPayload = kPacketBuildMaxPayload;

// Highest part number; numbers from 0xFF00 on are the end and final kinds.
constexpr size_t kLastPartNumber = 0xFEFF;

size_t writeFrame(uint8_t *out, uint32_t code, uint8_t flag, const uint8_t *payload, size_t length,
                  uint8_t sum)
{
    out[0] = 0xFF;
    out[1] = flag;
    LittleEndian::putU16(out + 2, uint16_t(length));
    LittleEndian::putU32(out + 4, code);
    if (length)
        std::memcpy(out + 8, payload, length);
    out[8 + length] = sum;
    out[9 + length] = 0xFF;
    return length + kPacketOverhead;
}

size_t writeKindFrame(uint8_t *out, uint32_t code, const uint8_t *body, size_t length)
{
    return writeFrame(out, code, 0, body, length, qj_PacketCheckSum(body, length));
}

size_t partCount(size_t total) { return (total + kPacketPartData - 1) / kPacketPartData; }

} // namespace

uint8_t qj_PacketCheckSum(const void *bytes, size_t count)
{
    if (!bytes || count == 0)
        return 0;
    const auto *p = static_cast<const uint8_t *>(bytes);
    unsigned sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += p[i];
    return uint8_t(sum);
}

size_t qj_PacketPack(uint8_t *out, const void *payload, uint32_t code, uint8_t flag, size_t length)
{
    if (!out || (payload && length > 0xFFFF))
        return 0;
    if (!payload)
        length = 0;
    const auto *p = static_cast<const uint8_t *>(payload);
    return writeFrame(out, code, flag, p, length, qj_PacketCheckSum(p, length));
}

size_t qj_PacketMake(uint8_t *out, const void *payload, uint32_t code, uint8_t flag, size_t length)
{
    if (!out || length > kPacketBuildMaxPayload)
        return 0;
    return qj_PacketPack(out, payload, code, flag, length);
}

size_t qj_PacketMakeSplit(uint8_t *out, const void *payload, uint32_t code, size_t total)
{
    if (!out || !payload || total == 0)
        return 0;
    const auto *p = static_cast<const uint8_t *>(payload);
    size_t written = 0;
    for (size_t done = 0; done < total;) {
        const size_t take = std::min(total - done, kPacketSplitMaxPayload);
        written += writeFrame(out + written, code, 0, p + done, take, qj_PacketCheckSum(p + done, take));
        done += take;
    }
    return written;
}

size_t qj_PacketSplitSize(size_t total)
{
    const size_t frames = (total + kPacketSplitMaxPayload - 1) / kPacketSplitMaxPayload;
    return total + frames * kPacketOverhead;
}

size_t qj_PacketLargeSize(size_t total)
{
    // start 12 + info 20 + end 12 + final 12, and per part 12 bytes around its data.
    return 56 + total + partCount(total) * (kPacketOverhead + 2);
}

size_t qj_PacketMakeLarge(uint8_t *out, const void *payload, uint32_t code, size_t total)
{
    if (!out || (!payload && total))
        return 0;
    const size_t parts = partCount(total);
    // Part numbers run from 2 to parts + 1 and must stay below the end/final kinds;
    // the u32 total field bounds the rest.
    if (parts + 1 > kLastPartNumber || total > 0xFFFFFFFFu)
        return 0;
    const auto *p = static_cast<const uint8_t *>(payload);
    size_t written = 0;
    uint8_t body[10];

    LittleEndian::putU16(body, kPacketKindStart);
    written += writeKindFrame(out + written, code, body, 2);

    LittleEndian::putU16(body, kPacketKindInfo);
    LittleEndian::putU16(body + 2, uint16_t(parts));
    LittleEndian::putU32(body + 4, uint32_t(total));
    LittleEndian::putU16(body + 8, 0);
    written += writeKindFrame(out + written, code, body, 10);

    uint16_t number = kPacketKindFirstPart;
    for (size_t done = 0; done < total; ++number) {
        const size_t take = std::min(total - done, kPacketPartData);
        uint8_t *f = out + written;
        f[0] = 0xFF;
        f[1] = 0;
        LittleEndian::putU16(f + 2, uint16_t(take + 2));
        LittleEndian::putU32(f + 4, code);
        LittleEndian::putU16(f + 8, number);
        std::memcpy(f + 10, p + done, take);
        // The checksum of a part covers its data, not its part number.
        f[10 + take] = qj_PacketCheckSum(p + done, take);
        f[11 + take] = 0xFF;
        written += take + 12;
        done += take;
    }

    LittleEndian::putU16(body, kPacketKindEnd);
    written += writeKindFrame(out + written, code, body, 2);
    LittleEndian::putU16(body, kPacketKindFinal);
    written += writeKindFrame(out + written, code, body, 2);
    return written;
}

int qj_PacketCheck(const uint8_t *frame, size_t available, const uint8_t **start, size_t *frameLength)
{
    if (!frame || available < kPacketOverhead)
        return 0;
    if (frame[0] != 0xFF || frame[1] != 0)
        return 0;
    const size_t length = LittleEndian::u16(frame + 2);
    if (length > kCheckMaxPayload || length + kPacketOverhead > available)
        return 0;
    // A payload shorter than the kind word has no kind and is never a part frame.
    if (length >= 2) {
        const uint16_t kind = LittleEndian::u16(frame + 8);
        if (kind >= kPacketKindFirstPart && kind <= kLastPartNumber
            && frame[8 + length] != qj_PacketCheckSum(frame + 10, length - 2))
            return 0;
    }
    if (frame[9 + length] != 0xFF)
        return 0;
    if (start)
        *start = frame;
    if (frameLength)
        *frameLength = length + kPacketOverhead;
    return 1;
}

int qj_PacketDispatch(const uint8_t *frame, size_t available)
{
    // The whole frame, end marker included, must lie within the bytes given.
    if (!frame || available < kPacketOverhead || frame[0] != 0xFF)
        return 0;
    const size_t length = LittleEndian::u16(frame + 2);
    if (length + kPacketOverhead > available || frame[9 + length] != 0xFF)
        return 0;
    const uint32_t code = LittleEndian::u32(frame + 4);
    if (code < 2)
        kDispatchTable[code](frame + 8, length);
    return 1;
}

size_t qj_PacketFrameSize(size_t length) { return length + kPacketOverhead; }

size_t qj_PacketMaxPayload() { return kPacketSplitMaxPayload; }
