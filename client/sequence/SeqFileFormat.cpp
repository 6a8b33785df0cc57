#include "SeqFileFormat.h"

#include "JpgPlusImg.h"
#include "LittleEndian.h"
#include "MeasureBlock.h"

#include <QDebug>

#include <cstring>

int32_t SeqFileHeader::width() const { return LittleEndian::s32(bytes + OffWidth); }
int32_t SeqFileHeader::height() const { return LittleEndian::s32(bytes + OffHeight); }
int32_t SeqFileHeader::frameCount() const { return LittleEndian::s32(bytes + OffFrameCount); }
int32_t SeqFileHeader::palette() const { return LittleEndian::s32(bytes + OffPalette); }
float SeqFileHeader::emissivity() const { return LittleEndian::f32(bytes + OffEmissivity); }
float SeqFileHeader::reflected() const { return LittleEndian::f32(bytes + OffReflected); }
int32_t SeqFileHeader::distance() const { return LittleEndian::s32(bytes + OffDistance); }
void SeqFileHeader::setWidth(int32_t v) { LittleEndian::putU32(bytes + OffWidth, uint32_t(v)); }
void SeqFileHeader::setHeight(int32_t v) { LittleEndian::putU32(bytes + OffHeight, uint32_t(v)); }
void SeqFileHeader::setFrameCount(int32_t v) { LittleEndian::putU32(bytes + OffFrameCount, uint32_t(v)); }
void SeqFileHeader::setPalette(int32_t v) { LittleEndian::putU32(bytes + OffPalette, uint32_t(v)); }
void SeqFileHeader::setEmissivity(float v) { LittleEndian::putF32(bytes + OffEmissivity, v); }
void SeqFileHeader::setReflected(float v) { LittleEndian::putF32(bytes + OffReflected, v); }
void SeqFileHeader::setDistance(int32_t v) { LittleEndian::putU32(bytes + OffDistance, uint32_t(v)); }

void InitSeqFileHeader(void *header)
{
    if (!header)
        return;
    auto *h = static_cast<uint8_t *>(header);
    std::memset(h, 0, SeqFileHeader::Size);
    LittleEndian::putU32(h + SeqFileHeader::OffMagic1, SeqFileHeader::Magic1);
    LittleEndian::putU32(h + SeqFileHeader::OffMagic2, SeqFileHeader::Magic2);
}

bool IsSeqFileHeader(const uint8_t *header)
{
    if (!header)
        return false;
    return LittleEndian::u32(header + SeqFileHeader::OffMagic1) == SeqFileHeader::Magic1
           && LittleEndian::u32(header + SeqFileHeader::OffMagic2) == SeqFileHeader::Magic2;
}

bool IsSeqFileData(const QByteArray &bytes)
{
    return bytes.size() > int(SeqFileHeader::Size)
           && IsSeqFileHeader(reinterpret_cast<const uint8_t *>(bytes.constData()));
}

bool IsSeqVideoFile(const uint8_t *data, int64_t size)
{
    const bool sizeOk = size > int64_t(SeqFileHeader::Size);
    qWarning().noquote() << QStringLiteral("Infrared-Debug ") + (sizeOk ? QStringLiteral("true") : QStringLiteral("false"));
    const bool headerOk = sizeOk && IsSeqFileHeader(data);
    qWarning().noquote() << QStringLiteral("Infrared-Debug %1").arg(int(headerOk));
    return headerOk;
}

void ApplySeqHeader(const SeqFileHeader &header, JpgPlusImg *frame)
{
    if (!frame)
        return;
    const int32_t palette = header.palette();
    if (palette >= 0 && palette <= 8)
        frame->SetPalette(palette);
    if (header.emissivity() > 0.0f) {
        frame->SetEmissivity(header.emissivity());
        frame->SetBackgroundTemper(header.reflected());
        frame->SetDistant(header.distance());
    }
}

uint32_t SeqBlockLength(const uint8_t *block)
{
    return LittleEndian::u32(block + JpgPlusHeader::OffBlockLength);
}

int64_t ListSeqBlocks(const uint8_t *data, int64_t size, int64_t start, int64_t stopAt,
                      const std::function<bool(int64_t position, uint32_t length)> &listed)
{
    const int64_t headerSize = int64_t(JpgPlusHeader::Size);
    int64_t count = 0;
    if (!data || start < 0)
        return 0;
    for (int64_t p = start; p < stopAt && p <= size - headerSize; ++count) {
        if (!IsMeasureBlockHeader(data + p))
            break;
        const uint32_t length = SeqBlockLength(data + p);
        // A block shorter than its own header would not move on; one reaching past the
        // data is a recording cut short: both end the listing.
        if (int64_t(length) < headerSize || int64_t(length) > size - p)
            break;
        if (listed && !listed(p, length))
            return count + 1;
        p += length;
    }
    return count;
}

int64_t FindSeqBlock(const uint8_t *data, int64_t size)
{
    const int64_t headerSize = int64_t(JpgPlusHeader::Size);
    if (!data || size < headerSize)
        return -1;
    const int64_t last = size - headerSize;
    const uint8_t first = uint8_t(JpgPlusHeader::Magic1 & 0xFF);
    for (int64_t p = 0; p <= last;) {
        const void *hit = std::memchr(data + p, first, size_t(last - p + 1));
        if (!hit)
            return -1;
        p = static_cast<const uint8_t *>(hit) - data;
        if (IsMeasureBlockHeader(data + p))
            return p;
        ++p;
    }
    return -1;
}
