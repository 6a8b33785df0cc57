#pragma once
// Pictures for the radar tests: rows of width x 3 bytes with a sector mark in rows 0-3
// (`marked` dark-then-bright cells of 4 pixels, then an unmarked cell), the rest one colour.
#include <QByteArray>

namespace RadarTest {

inline QByteArray markedPicture(int width, int height, int marked, unsigned char r = 90, unsigned char g = 60,
                                unsigned char b = 30)
{
    QByteArray p(width * height * 3, 0);
    for (int i = 0; i < width * height; ++i) {
        p[3 * i] = char(r);
        p[3 * i + 1] = char(g);
        p[3 * i + 2] = char(b);
    }
    for (int y = 0; y < 4 && y < height; ++y) {
        char *row = p.data() + y * width * 3;
        for (int x = 0; x < width && x < 44; ++x) {
            const bool bright = x / 4 < marked && x % 4 >= 2;
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = char(bright ? 255 : 0);
        }
    }
    return p;
}

} // namespace RadarTest
