/*
 * Recognises and locates measurement blocks in raw file bytes, and writes timestamps as
 * fixed-length text. The search jumps between possible first magic bytes and passes each one to
 * the header test, which demands both magics and a frame length that fits one of the two stored
 * sizes. The functions keep no state between calls.
 */
#include "MeasureBlock.h"

#include "LittleEndian.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
bool rawLengthMatches(uint32_t rawLength, int32_t width, int32_t height)
{
    // The sizes are tested first because a negative one would turn into a huge unsigned number.
    // For 640 x 480 the length must be exactly 614400.
    return width >= 1 && height >= 1 && uint64_t(rawLength) == 2 * uint64_t(width) * uint64_t(height);
}
} // namespace

bool IsMeasureBlockHeader(const uint8_t *block)
{
    using namespace JpgPlusHeader;
    if (!block)
        return false;
    if (LittleEndian::u32(block + OffMagic1) != Magic1 || LittleEndian::u32(block + OffMagic2) != Magic2)
        return false;
    const uint32_t raw = LittleEndian::u32(block + OffRawLength);
    return rawLengthMatches(raw, LittleEndian::s32(block + OffWidth), LittleEndian::s32(block + OffHeight))
           || rawLengthMatches(raw, LittleEndian::s32(block + OffWidth2), LittleEndian::s32(block + OffHeight2));
}

bool FindMeasureBlock(const uint8_t *data, size_t size, size_t from, int *position)
{
    if (position)
        *position = -1;
    // Positions are returned as int, hence the upper limit; the minimum of one header keeps the
    // subtraction below from wrapping.
    if (!data || size <= 256 || size < JpgPlusHeader::Size || size > size_t(INT32_MAX))
        return false;
    const size_t last = size - JpgPlusHeader::Size;
    // Candidates start with the first byte of the first magic (0x7B); memchr skips the
    // rest of the JPEG part quickly.
    for (size_t p = from; p <= last; ++p) {
        const void *hit = std::memchr(data + p, 0x7B, last - p + 1);
        if (!hit)
            break;
        // Moves to the hit itself; if the header is refused, the loop's increment resumes one byte
        // further on.
        p = size_t(static_cast<const uint8_t *>(hit) - data);
        if (IsMeasureBlockHeader(data + p)) {
            if (position)
                *position = int(p);
            return true;
        }
    }
    return false;
}

bool FindMeasureBlock(const uint8_t *data, size_t size, int *position)
{
    return FindMeasureBlock(data, size, 0, position);
}

bool FindMeasureBlock(const QByteArray &data, int *position)
{
    return FindMeasureBlock(reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()), position);
}

void FormatNowTime(char *buffer)
{
    if (!buffer)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    FormatLocalTime(buffer, local);
}

void FormatLocalTime(char *buffer, const std::tm &local)
{
    if (!buffer)
        return;
    // Formatted in a roomy buffer: out-of-range fields must not run past the 20 characters.
    char text[96];
    std::snprintf(text, sizeof text, "%4d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    // The field widths add up to at least 19 characters, so this copy reads only formatted text.
    std::memcpy(buffer, text, 19);
    buffer[19] = '\0';
}
