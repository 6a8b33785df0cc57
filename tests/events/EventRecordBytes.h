#pragma once
// Stored event configurations built field by field from their byte layout, for the tests.
#include <QByteArray>
#include <QPoint>
#include <QVector>

#include <cstdint>

namespace EventRecordBytes {

inline void putU32(QByteArray &b, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

inline void putS16(QByteArray &b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// Block starts of the three kinds inside the record: motion 4, invasion 196, cross border 388;
// each block's five 36-byte areas start 12 bytes in.
inline int areaOffset(int block, int area) { return block + 12 + 36 * area; }

inline void putArea(QByteArray &b, int block, int area, bool used, int sensitivity, int32_t count,
                    const QVector<QPoint> &points)
{
    const int a = areaOffset(block, area);
    b[a + 1] = char(used ? 1 : 0);
    b[a + 2] = char(sensitivity);
    putU32(b, a + 8, uint32_t(count));
    for (int j = 0; j < points.size() && j < 6; ++j) {
        putS16(b, a + 12 + 4 * j, points[j].x());
        putS16(b, a + 14 + 4 * j, points[j].y());
    }
}

inline QByteArray emptyRecord(bool plus = false)
{
    QByteArray b(plus ? 848 : 664, '\0');
    putU32(b, 0, plus ? 0xABCD1002u : 0xABCD1001u);
    return b;
}

} // namespace EventRecordBytes
