/*
 * Builds the byte form of a model B block from plain fields. MtBParams::build() sets the header
 * and takes the payloads from sections(): a parameter section, an optional zeroed work section and
 * one section with all lens records in a row, each made by lensRecord(). Fixed-size records are
 * zero-filled first, so unused table slots read as zero. fullLens() supplies a lens with sample
 * tables, and simple() flattens those that would correct the result.
 */
#include "MtModelBBlock.h"

#include <cmath>
#include <cstring>

namespace {
using W = MtBlockWriter;

// A table of 16-bit pairs, 4 bytes an entry, at most cap entries.
template <class First, class Second>
void putPairs16(std::vector<uint8_t> &r, size_t at, const std::vector<std::pair<First, Second>> &table, size_t cap)
{
    // The cap protects the table that follows, because the tables in a record are packed closely.
    for (size_t i = 0; i < table.size() && i < cap; ++i) {
        W::putU16(r, at + 4 * i, uint16_t(table[i].first));
        W::putU16(r, at + 2 + 4 * i, uint16_t(table[i].second));
    }
}

std::vector<uint8_t> lensRecord(const MtBLens &l)
{
    // The tables fill the record to its end: distGain starts at 748 and holds ten 4-byte entries,
    // which gives 788. Lens records follow one another at this stride.
    std::vector<uint8_t> r(788, 0);
    // Names are cut at 16 bytes, and a name of that length has no terminating zero. Shorter ones
    // are padded with zeros.
    for (size_t i = 0; i < 16 && i < l.name.size(); ++i)
        r[4 + i] = uint8_t(l.name[i]);
    W::putU16(r, 20, l.param1);
    W::putU16(r, 22, l.param2);
    W::putU8(r, 36, uint32_t(l.ranges.size()));
    W::putU8(r, 37, l.currentRange);
    W::putU16(r, 38, uint32_t(l.tempDiff.size()));
    W::putU16(r, 40, uint32_t(l.distGain.size()));
    W::putU16(r, 42, l.tempDiffRef);
    W::putU16(r, 48, uint32_t(l.rise.size()));
    W::putU16(r, 50, uint32_t(l.curve.size()));
    W::putU16(r, 52, uint32_t(l.responsivity.size()));
    W::putU16(r, 54, uint32_t(l.calibration.size()));
    W::putU16(r, 56, uint32_t(l.distCal.size()));
    putPairs16(r, 186, l.rise, 6);
    for (size_t i = 0; i < l.curve.size() && i < 20; ++i) {
        // A curve entry takes 8 bytes: the 16-bit temperature, two zero bytes, then the 32-bit
        // gray. Twenty entries end at 372, where the responsivity table begins.
        W::putU16(r, 212 + 8 * i, uint16_t(l.curve[i].first));
        W::putU32(r, 216 + 8 * i, uint32_t(l.curve[i].second));
    }
    auto putCali = [&](size_t at, const MtBCali &c) {
        W::putU16(r, at, uint16_t(c.internalTemper));
        W::putU16(r, at + 2, c.divisor);
        W::putU16(r, at + 4, uint16_t(c.temper1));
        W::putU16(r, at + 6, uint16_t(c.temper2));
        W::putU32(r, at + 8, uint32_t(c.value));
    };
    // Six entries of 12 bytes end at 444, where the calibration table starts in the same layout.
    for (size_t i = 0; i < l.responsivity.size() && i < 6; ++i)
        putCali(372 + 12 * i, l.responsivity[i]);
    for (size_t i = 0; i < l.calibration.size() && i < 6; ++i)
        putCali(444 + 12 * i, l.calibration[i]);
    for (size_t i = 0; i < l.ranges.size() && i < 6; ++i) {
        W::putU16(r, 516 + 8 * i, uint16_t(l.ranges[i].lower));
        W::putU16(r, 518 + 8 * i, uint16_t(l.ranges[i].upper));
        W::putU16(r, 520 + 8 * i, uint16_t(l.ranges[i].third));
        W::putU16(r, 522 + 8 * i, l.ranges[i].gain);
    }
    W::putU16(r, 564, uint32_t(l.factory.size()));
    W::putU16(r, 566, uint32_t(l.user.size()));
    putPairs16(r, 568, l.factory, 16);
    putPairs16(r, 632, l.user, 16);
    putPairs16(r, 696, l.distCal, 5);
    putPairs16(r, 716, l.tempDiff, 8);
    putPairs16(r, 748, l.distGain, 10);
    return r;
}

std::vector<std::pair<int16_t, int32_t>> smoothCurve()
{
    // Detector-like response: gray grows with the square of the absolute temperature, from
    // about 500 at -40 degrees to about 29,900 at 1,500 degrees.
    std::vector<std::pair<int16_t, int32_t>> c;
    // Tenths of a degree in ascending order, as the curve field requires; 20 points fill the
    // record's curve table exactly.
    const int temps[20] = {-400, -200, 0, 200, 400, 700, 1000, 1500, 2000, 2500,
                           3000, 4000, 5000, 6000, 7000, 8000, 9500, 11000, 13000, 15000};
    for (int t : temps) {
        const double k = t / 10.0 + 273.15;
        // Tenths become kelvin before squaring. For -400, k is 233.15 and the gray rounds to 516;
        // for 15000 it is 29869, still within a signed 16-bit value.
        c.emplace_back(int16_t(t), int32_t(std::lround(0.0095 * k * k)));
    }
    return c;
}
} // namespace

std::vector<MtSection> MtBParams::sections() const
{
    std::vector<uint8_t> p(384, 0);
    // The override lets the count byte differ from the records present: 5 with one lens writes 5
    // but still only one record.
    W::putU8(p, 4, lensCountOverride >= 0 ? uint32_t(lensCountOverride) : uint32_t(lenses.size()));
    W::putU8(p, 5, currentLens);
    W::putU8(p, 6, humidity);
    W::putU8(p, 7, mode);
    W::putU8(p, 8, internalIndex);
    W::putU8(p, 9, factoryOn);
    W::putU8(p, 10, userOn);
    W::putU8(p, 11, userOffsetOn);
    for (size_t i = 0; i < 6; ++i) {
        W::putU16(p, 28 + 2 * i, uint16_t(internalNormal[i]));
        W::putU16(p, 40 + 2 * i, uint16_t(internalShutter[i]));
    }
    W::putU16(p, 52, uint16_t(ambient));
    W::putU16(p, 54, uint16_t(background));
    W::putU16(p, 56, refGain);
    W::putU16(p, 58, rangeGain);
    W::putU16(p, 60, uint16_t(grayChange));
    W::putU16(p, 62, uint16_t(refTemper));
    W::putU16(p, 64, uint16_t(refGray));
    W::putU16(p, 74, uint16_t(userOffset));
    W::putU16(p, 78, transmission);
    W::putU16(p, 80, respFactor);
    W::putU32(p, 112, uint32_t(distance));
    W::putF32(p, 120, emissivity);
    W::putF32(p, 124, emissOffset);

    std::vector<MtSection> out;
    out.push_back({0, p});
    if (withWorkSection)
        out.push_back({1, std::vector<uint8_t>(340, 0)});
    // Without lenses the section is left out altogether, rather than written with zero length.
    if (!lenses.empty()) {
        MtSection s{2, {}};
        for (const MtBLens &l : lenses) {
            const std::vector<uint8_t> r = lensRecord(l);
            s.bytes.insert(s.bytes.end(), r.begin(), r.end());
        }
        out.push_back(s);
    }
    return out;
}

std::vector<uint8_t> MtBParams::build() const
{
    MtBlockWriter w;
    // The tag differs from the one model A writes. word12 and word16 are not set here and keep the
    // writer's default of 0.
    w.tag = 0x11833727u;
    w.version = version;
    w.imageWidth = imageWidth;
    w.word20 = word20;
    w.word24 = word24;
    w.sections = sections();
    return w.build();
}

MtBLens MtBParams::fullLens(const std::string &name, int gainShift)
{
    MtBLens l;
    l.name = name;
    l.param1 = 12;
    l.param2 = 34;
    l.curve = smoothCurve();
    // Limits are in tenths, so the first range is -20 to 150 degrees. Only its gain takes the
    // shift, which tells otherwise equal lenses apart.
    l.ranges = {MtBRange{-200, 1500, 0, uint16_t(1024 + gainShift)}, MtBRange{0, 6500, 0, 1024},
                MtBRange{2000, 15000, 0, 1024}};
    l.distGain = {{1, 1024}, {10, 1000}, {50, 950}, {100, 900}, {200, 850}, {500, 800}, {1000, 700}};
    l.tempDiff = {{-2000, 1000}, {-500, 1010}, {0, 1024}, {500, 1010}, {2000, 990}, {10000, 960}};
    // Counted from zero, entry 2 is {0, 1024}, a factor of 1.0 at no temperature difference.
    // Inserting a row before it means moving this index.
    l.tempDiffRef = 2;
    return l;
}

MtBParams MtBParams::simple()
{
    MtBParams p;
    MtBLens l = fullLens("SIMPLE", 0);
    // Both ends hold 1024, or 1.0, so distance has no effect between them.
    l.distGain = {{1, 1024}, {10000, 1024}};
    l.tempDiff = {{0, 1024}};
    // The table now has a single row, so the index from fullLens() must go back to 0.
    l.tempDiffRef = 0;
    p.lenses.push_back(l);
    return p;
}
