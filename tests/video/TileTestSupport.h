#pragma once

// Helpers of the video tile tests: records, pictures and a recorder of the tile's signals.
#include "OpenglWidgetEx.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace TileTest {

inline TempPoint point(uint16_t l, uint16_t t, uint16_t r, uint16_t b, float temp, bool valid = true)
{
    TempPoint p{};
    p.left = l;
    p.top = t;
    p.right = r;
    p.bottom = b;
    p.temperature = temp;
    p.valid = valid ? 1 : 0;
    return p;
}

inline MT_POLYGON polygon(std::initializer_list<std::pair<int, int>> vertices, uint32_t control = 1)
{
    MT_POLYGON p{};
    p.valid = control;
    p.count = uint16_t(vertices.size());
    int i = 0;
    for (const auto &v : vertices) {
        if (i < MT_POLYGON::kMaxPoints)
            p.points[i] = {int16_t(v.first), int16_t(v.second)};
        ++i;
    }
    return p;
}

// A solid picture as tightly packed RGB rows, exactly 3 x w x h bytes.
inline std::vector<uint8_t> solid(int w, int h, QColor c)
{
    std::vector<uint8_t> out(size_t(w) * size_t(h) * 3);
    for (size_t i = 0; i < out.size(); i += 3) {
        out[i] = uint8_t(c.red());
        out[i + 1] = uint8_t(c.green());
        out[i + 2] = uint8_t(c.blue());
    }
    return out;
}

inline QColor px(const QImage &img, int x, int y) { return QColor(img.pixel(x, y)); }

// Whether a pixel of exactly `c` lies within `r` pixels of (x, y).
inline bool near(const QImage &img, int x, int y, int r, QColor c)
{
    for (int yy = y - r; yy <= y + r; ++yy)
        for (int xx = x - r; xx <= x + r; ++xx)
            if (img.rect().contains(xx, yy) && px(img, xx, yy).rgb() == c.rgb())
                return true;
    return false;
}

inline int countColour(const QImage &img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += px(img, x, y).rgb() == c.rgb();
    return n;
}

// The tile's alarm signals in the order of their emission.
class SignalLog
{
public:
    explicit SignalLog(OpenglWidgetEx &tile)
    {
        QObject::connect(&tile, &OpenglWidgetEx::sigFindHumanAlarm, &tile, [this] { names << "capture"; },
                         Qt::DirectConnection);
        QObject::connect(&tile, &OpenglWidgetEx::signal_SoundAlarmOpen, &tile,
                         [this](bool on) { names << (on ? "sound(true)" : "sound(false)"); }, Qt::DirectConnection);
        QObject::connect(&tile, &OpenglWidgetEx::sigIOAlarm, &tile,
                         [this](bool on) { names << (on ? "io(true)" : "io(false)"); }, Qt::DirectConnection);
    }
    QStringList names;
};

} // namespace TileTest
