#include "EventAreaConfig.h"

#include "IntelligentNamesTable.h"

#include <QDebug>

#include <algorithm>

namespace {

uint32_t u32At(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(b.constData()) + at;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int16_t s16At(const QByteArray &b, int at)
{
    const auto *p = reinterpret_cast<const uint8_t *>(b.constData()) + at;
    return int16_t(uint16_t(p[0] | p[1] << 8));
}

QVector<EventAreaRecord> readAreas(const QByteArray &b, int at)
{
    QVector<EventAreaRecord> areas(EventAreaConfig::kAreas);
    for (int i = 0; i < EventAreaConfig::kAreas; ++i) {
        const int a = at + EventAreaConfig::kAreaBytes * i;
        EventAreaRecord &r = areas[i];
        r.used = b[a + 1] != 0;
        r.sensitivity = uint8_t(b[a + 2]);
        r.pointCount = int32_t(u32At(b, a + 8));
        // The count is the camera's: only the six slots inside the area are ever read.
        const int n = std::clamp(r.pointCount, 0, EventAreaConfig::kMaxPoints);
        for (int j = 0; j < n; ++j)
            r.points << QPoint(s16At(b, a + 12 + 4 * j), s16At(b, a + 14 + 4 * j));
    }
    return areas;
}

} // namespace

bool EventAreaConfig::Read(const QByteArray &record, EventAreaConfig &out)
{
    if (record.size() < 4) {
        qWarning() << "Reruvere-VID: event record of" << record.size() << "bytes has no tag; not read";
        return false;
    }
    const uint32_t tag = u32At(record, 0);
    const bool isPlus = tag == kTagPlus;
    if (tag != kTag && !isPlus) {
        qWarning() << "Reruvere-VID: event record with tag" << Qt::hex << tag << "is not an area record; not read";
        return false;
    }
    const int need = isPlus ? kBytesPlus : kBytes;
    if (record.size() < need) {
        qWarning() << "Reruvere-VID: event record of" << record.size() << "bytes," << need << "needed; not read";
        return false;
    }
    EventAreaConfig c;
    c.motion = readAreas(record, kMotionAreasAt);
    c.invasion = readAreas(record, kInvasionAreasAt);
    c.crossBorder = readAreas(record, kCrossBorderAreasAt);
    c.IO = int32_t(u32At(record, kIoAt));
    c.globalMotionDetection = uint8_t(record[kFlagsAt]);
    c.u8EventEnableF = uint8_t(record[kFlagsAt + 1]);
    c.u8GDisplayF = uint8_t(record[kFlagsAt + 2]);
    c.sensitivity = uint8_t(record[kFlagsAt + 3]);
    c.plus = isPlus;
    if (isPlus)
        c.names = IntelligentNamesTable::Unpack(record.mid(kNamesAt, IntelligentNamesTable::kTableBytes));
    out = c;
    return true;
}
