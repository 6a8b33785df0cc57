#include "RealInfoBlock.h"

#include <cstring>

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

template <class R>
void readArray(const uint8_t *part, uint32_t length, std::vector<R> &out)
{
    // Whole records only; a trailing remainder is ignored.
    const size_t count = length / R::kSize;
    out.clear();
    out.reserve(count);
    for (size_t i = 0; i < count; ++i)
        out.push_back(R::fromBytes(part + i * R::kSize));
}

} // namespace

bool RealInfoBlock::read(const uint8_t *data, size_t size, RealInfoBlock &out, QString *error)
{
    if (!data || size < RealInfoHead::kSize)
        return fail(error, QStringLiteral("block shorter than its head: %1 bytes").arg(size));
    const RealInfoHead head = RealInfoHead::fromBytes(data);
    if (head.length < RealInfoHead::kSize || head.length > size)
        return fail(error, QStringLiteral("block length %1 outside 100..%2").arg(head.length).arg(size));
    if (head.count < 4 || head.count > uint32_t(RealInfoHead::kEntries))
        return fail(error, QStringLiteral("directory entry count %1").arg(head.count));
    for (int i = 0; i < 4; ++i)
        if (head.entry(i).type != uint32_t(i))
            return fail(error, QStringLiteral("directory entry %1 has type %2").arg(i).arg(head.entry(i).type));
    // Entries that will be read must lie inside the block.
    auto inside = [&head](const RealInfoEntry &e) {
        return uint64_t(e.offset) + e.length <= head.length;
    };
    const bool auxUsed = head.version >= RealInfoHead::kAuxVersion && head.count > 4;
    const bool tempUsed = head.count > 5 && head.tempPointType.type == MT_OBJ_TYPE_TEMP_POINT;
    const bool markerUsed = head.count > 6 && head.markerType.type == MT_OBJ_TYPE_MARKER;
    for (int i = 0; i < RealInfoHead::kEntries; ++i) {
        const bool used = i < 4 || (i == 4 && auxUsed) || (i == 5 && tempUsed) || (i == 6 && markerUsed);
        if (used && !inside(head.entry(i)))
            return fail(error, QStringLiteral("directory entry %1 (offset %2, length %3) passes the block end %4")
                                   .arg(i).arg(head.entry(i).offset).arg(head.entry(i).length).arg(head.length));
    }
    if (head.imginfoType.length < MT_IMG_INFO::kSize)
        return fail(error, QStringLiteral("image information part of %1 bytes").arg(head.imginfoType.length));
    if (auxUsed && head.auxType.length < kRealInfoAuxSize)
        return fail(error, QStringLiteral("auxiliary part of %1 bytes").arg(head.auxType.length));

    RealInfoBlock block;
    block.head = head;
    readArray(data + head.pointObjType.offset, head.pointObjType.length, block.points);
    readArray(data + head.lineObjType.offset, head.lineObjType.length, block.lines);
    readArray(data + head.rectObjType.offset, head.rectObjType.length, block.rects);
    block.imageInfo = MT_IMG_INFO::fromBytes(data + head.imginfoType.offset);
    if (auxUsed) {
        block.hasAux = true;
        std::memcpy(block.aux.bytes, data + head.auxType.offset, kRealInfoAuxSize);
    }
    if (tempUsed) {
        const uint32_t n = head.tempPointType.length / kRealInfoTempPointSize * kRealInfoTempPointSize;
        block.tempPoints = QByteArray(reinterpret_cast<const char *>(data + head.tempPointType.offset), int(n));
    }
    if (markerUsed) {
        const uint32_t n = head.markerType.length / kRealInfoMarkerSize * kRealInfoMarkerSize;
        block.markers = QByteArray(reinterpret_cast<const char *>(data + head.markerType.offset), int(n));
    }
    out = std::move(block);
    return true;
}
