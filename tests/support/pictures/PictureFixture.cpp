#include "PictureFixture.h"

#include "DUZ_SDK_MT.h"
#include "MtBlockPresets.h"

#include <algorithm>
#include <stdexcept>

namespace PictureFixture {

namespace {
struct Handle
{
    std::vector<uint64_t> memory;
    std::vector<uint8_t> block;
    void *h = nullptr;
    Handle()
    {
        block = MtBlockPresets::make("b-simple");
        memory.assign(MT_NEED_MEM_SIZE / 8 + 1, 0);
        if (qj_MTLibOpen(&h, memory.data(), MT_NEED_MEM_SIZE, reinterpret_cast<const MtParamData *>(block.data()))
            != MT_RESULT_OK)
            throw std::runtime_error("b-simple does not open");
        qj_MTLibSetEmissivity(h, 1.0f);
        qj_MTLibSetBackgroundTemper(h, 20.0f);
        qj_MTLibSetDistant(h, 0);
    }
};
Handle &handle()
{
    static Handle h;
    return h;
}
} // namespace

QByteArray calibrationBlock(int size)
{
    const std::vector<uint8_t> b = MtBlockPresets::make("b-simple");
    QByteArray out(reinterpret_cast<const char *>(b.data()), int(b.size()));
    if (size > out.size())
        out.append(QByteArray(size - out.size(), '\0'));
    return out;
}

int16_t grayFor(float celsius)
{
    int16_t g = 0;
    if (qj_MTLibTemperToGray(handle().h, &g, celsius) != MT_RESULT_OK)
        throw std::runtime_error("no gray for the temperature");
    return g;
}

float celsiusFor(int16_t gray)
{
    float t = 0;
    if (qj_MTLibGrayToTemper(handle().h, &t, gray) != MT_RESULT_OK)
        throw std::runtime_error("no temperature for the gray value");
    return t;
}

std::vector<int16_t> rampFrame(int width, int height, float from, float to)
{
    std::vector<int16_t> row(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x)
        row[size_t(x)] = grayFor(from + (to - from) * float(x) / float(std::max(1, width - 1)));
    std::vector<int16_t> f;
    f.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        f.insert(f.end(), row.begin(), row.end());
    return f;
}

void fill(JpgPlusImg &picture, int width, int height, const std::vector<int16_t> &raw, const QByteArray &cal)
{
    picture.SetSize(width, height);
    picture.SetRawData(raw.data(), int(raw.size() * 2));
    picture.SetMtData(cal.constData(), cal.size());
    picture.SetEmissivity(1.0f);
    picture.SetBackgroundTemper(20.0f);
    picture.SetDistant(0);
}

PointInfo spot(int index, int x, int y)
{
    PointInfo p;
    p.index = index;
    p.colour = QColor(0, 255, 0);
    p.spot.stPt = {uint16_t(x), uint16_t(y)};
    return p;
}

LineInfo line(int index, int x1, int y1, int x2, int y2, int level)
{
    LineInfo l;
    l.index = index;
    l.level = level;
    l.colour = QColor(255, 255, 0);
    l.line.StartPt = {uint16_t(x1), uint16_t(y1)};
    l.line.EndPt = {uint16_t(x2), uint16_t(y2)};
    return l;
}

RectInfo box(int index, int x1, int y1, int x2, int y2, int level)
{
    RectInfo b;
    b.index = index;
    b.level = level;
    b.colour = QColor(0, 255, 255);
    b.box.TopLeft = {uint16_t(x1), uint16_t(y1)};
    b.box.DownRight = {uint16_t(x2), uint16_t(y2)};
    return b;
}

} // namespace PictureFixture
