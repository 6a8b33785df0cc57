#include "RadarFrameNumber.h"

#include <QDebug>

#include <cstdint>

namespace {
constexpr int kCells = 10;
constexpr int kCellPixels = 4;
constexpr int kCellBytes = kCellPixels * 3;
constexpr int kDumpBytes = 80;
} // namespace

int decodeRadarFrameNumber(const unsigned char *rgb, int count, int width, QByteArray *rowDump)
{
    // The mark lies in row 1 and spans 40 pixels: anything smaller has none to read.
    if (!rgb || width < kCells * kCellPixels || count <= 0)
        return 0;
    const int64_t rowBytes = int64_t(width) * 3;
    if (int64_t(count) < 2 * rowBytes)
        return 0;
    const unsigned char *row = rgb + rowBytes;
    int marked = 0;
    for (int k = 0; k < kCells; ++k) {
        const unsigned char *cell = row + k * kCellBytes;
        int a = 0, b = 0;
        for (int i = 0; i < 6; ++i) {
            a += cell[i];
            b += cell[6 + i];
        }
        // A dark pair followed by a bright pair (the halves compared as whole numbers).
        if (b / 12 - a / 12 <= 100)
            break;
        ++marked;
    }
    if (marked == 0) {
        const QByteArray dump(reinterpret_cast<const char *>(row), kDumpBytes);
        qDebug() << "error frameNo " << dump;
        if (rowDump)
            *rowDump = dump;
    }
    return marked;
}
