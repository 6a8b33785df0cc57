#include "MtRecords.h"

#include "LittleEndian.h"

#include <cassert>

namespace {

// Walks a record's fields in wire order, reading them from little-endian bytes.
struct Reader
{
    const uint8_t *p;
    size_t pos = 0;

    void operator()(uint8_t &v) { v = p[pos++]; }
    void operator()(uint16_t &v) { v = LittleEndian::u16(p + pos); pos += 2; }
    void operator()(int16_t &v) { v = LittleEndian::s16(p + pos); pos += 2; }
    void operator()(uint32_t &v) { v = LittleEndian::u32(p + pos); pos += 4; }
    void operator()(int32_t &v) { v = LittleEndian::s32(p + pos); pos += 4; }
    void operator()(float &v) { v = LittleEndian::f32(p + pos); pos += 4; }
    template <class T, size_t N>
    void operator()(T (&a)[N])
    {
        for (T &x : a)
            (*this)(x);
    }
};

// The same walk, writing little-endian bytes.
struct Writer
{
    uint8_t *p;
    size_t pos = 0;

    void operator()(const uint8_t &v) { p[pos++] = v; }
    void operator()(const uint16_t &v) { LittleEndian::putU16(p + pos, v); pos += 2; }
    void operator()(const int16_t &v) { LittleEndian::putU16(p + pos, uint16_t(v)); pos += 2; }
    void operator()(const uint32_t &v) { LittleEndian::putU32(p + pos, v); pos += 4; }
    void operator()(const int32_t &v) { LittleEndian::putU32(p + pos, uint32_t(v)); pos += 4; }
    void operator()(const float &v) { LittleEndian::putF32(p + pos, v); pos += 4; }
    template <class T, size_t N>
    void operator()(const T (&a)[N])
    {
        for (const T &x : a)
            (*this)(x);
    }
};

} // namespace

// Field lists in wire order; one list serves reading and writing.
namespace {

template <class Io, class XY>
void xy(Io &io, XY &v)
{
    io(v.x);
    io(v.y);
}

template <class Io, class A>
void alarm(Io &io, A &a)
{
    io(a.enAlarmType);
    io(a.AlarmlFlag);
    io(a.HighTemper);
    io(a.LowTemper);
    io(a.AlarmIoOutSwitch);
    io(a.reserved);
}

template <class Io, class P>
void pointFields(Io &io, P &r)
{
    io(r.CtrlFlag);
    xy(io, r.stPt);
    io(r.EmissX1000);
    io(r.Gray);
    io(r.ObjDistX10);
    io(r.Temper);
    io(r.BKTemper);
    io(r.ReviseTemper);
    alarm(io, r.AlarmType);
    io(r.reserved);
}

// Lines and boxes share one layout; only their point names differ.
template <class Io, class L, class XY>
void lineFields(Io &io, L &r, XY &first, XY &second)
{
    io(r.CtrlFlag);
    xy(io, first);
    xy(io, second);
    io(r.EmissX1000);
    io(r.AvgGray);
    io(r.MinGray);
    io(r.MaxGray);
    io(r.ObjDistX10);
    io(r.AvgTemper);
    io(r.MinTemper);
    io(r.MaxTemper);
    io(r.BKTemper);
    io(r.ReviseTemper);
    xy(io, r.MaxPt);
    xy(io, r.MinPt);
    alarm(io, r.AlarmType);
    io(r.reserved);
}

template <class Io, class M>
void paramFields(Io &io, M &m)
{
    io(m.StallNo);
    io(m.StallNum);
    io(m.LensType);
    io(m.Hum);
    io(m.StallMaxTemper);
    io(m.StallMinTemper);
    io(m.Emissivity);
    io(m.AmbientTemper);
    io(m.BKTemper);
    io(m.ObjDistX10);
}

template <class Io, class I>
void imageFields(Io &io, I &r)
{
    io(r.CtrlFlag);
    io(r.InstrumentType);
    io(r.InstrumentID);
    for (auto &res : r.stResolution)
        xy(io, res);
    io(r.HistMaxTemper);
    io(r.HistMinTemper);
    io(r.MaxTemper);
    io(r.MinTemper);
    io(r.AvgTemper);
    io(r.ReviseTemper);
    io(r.AgcMode);
    io(r.SCMode);
    io(r.HistMaxGray);
    io(r.HistMinGray);
    io(r.MaxGray);
    io(r.MinGray);
    io(r.AvgGray);
    io(r.Reserve);
    xy(io, r.stMaxPt);
    xy(io, r.stMinPt);
    io(r.enColorRule);
    io(r.OriTransRatex10);
    paramFields(io, r.stMtPara);
    alarm(io, r.AlarmType);
    io(r.SensorTemper);
    io(r.ftTransCoff);
    io(r.AStallMinTemp);
    io(r.AStallMaxTemp);
    io(r.BStallMinTemp);
    io(r.BStallMAxTemp);
    io(r.TempEqualFlag);
    io(r.TempSectionFlag);
    io(r.SectGray1);
    io(r.SectGray2);
    io(r.TempEqColor);
    io(r.TempEqualMax);
    io(r.TempEqualMin);
    io(r.ImageMode);
    io(r.ImageMirroring);
    io(r.ImageIDE);
    io(r.reserved1);
    io(r.HighTempProtectEnable);
    for (auto &p : r.HighTempProtect) {
        io(p.ThresholdAX10);
        io(p.ThresholdBX10);
        io(p.ProtectTime);
    }
    io(r.reserved2);
}

template <class Io, class H>
void headFields(Io &io, H &h)
{
    io(h.tag);
    io(h.length);
    io(h.version);
    io(h.count);
    for (int i = 0; i < RealInfoHead::kEntries; ++i) {
        auto &e = h.entry(i);
        io(e.type);
        io(e.offset);
        io(e.length);
    }
}

} // namespace

MT_POINT MT_POINT::fromBytes(const uint8_t *p)
{
    MT_POINT r{};
    Reader io{p};
    pointFields(io, r);
    assert(io.pos == kSize);
    return r;
}

void MT_POINT::toBytes(uint8_t *p) const
{
    Writer io{p};
    pointFields(io, *this);
    assert(io.pos == kSize);
}

MT_LINE MT_LINE::fromBytes(const uint8_t *p)
{
    MT_LINE r{};
    Reader io{p};
    lineFields(io, r, r.StartPt, r.EndPt);
    assert(io.pos == kSize);
    return r;
}

void MT_LINE::toBytes(uint8_t *p) const
{
    Writer io{p};
    lineFields(io, *this, StartPt, EndPt);
    assert(io.pos == kSize);
}

MT_RECT MT_RECT::fromBytes(const uint8_t *p)
{
    MT_RECT r{};
    Reader io{p};
    lineFields(io, r, r.TopLeft, r.DownRight);
    assert(io.pos == kSize);
    return r;
}

void MT_RECT::toBytes(uint8_t *p) const
{
    Writer io{p};
    lineFields(io, *this, TopLeft, DownRight);
    assert(io.pos == kSize);
}

MtMeasureParams MtMeasureParams::fromBytes(const uint8_t *p)
{
    MtMeasureParams r{};
    Reader io{p};
    paramFields(io, r);
    assert(io.pos == kSize);
    return r;
}

void MtMeasureParams::toBytes(uint8_t *p) const
{
    Writer io{p};
    paramFields(io, *this);
    assert(io.pos == kSize);
}

MT_IMG_INFO MT_IMG_INFO::fromBytes(const uint8_t *p)
{
    MT_IMG_INFO r{};
    Reader io{p};
    imageFields(io, r);
    assert(io.pos == kSize);
    return r;
}

void MT_IMG_INFO::toBytes(uint8_t *p) const
{
    Writer io{p};
    imageFields(io, *this);
    assert(io.pos == kSize);
}

RealInfoHead RealInfoHead::fromBytes(const uint8_t *p)
{
    RealInfoHead h{};
    Reader io{p};
    headFields(io, h);
    assert(io.pos == kSize);
    return h;
}

void RealInfoHead::toBytes(uint8_t *p) const
{
    Writer io{p};
    headFields(io, *this);
    assert(io.pos == kSize);
}
