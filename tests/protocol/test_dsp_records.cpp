// The DSP part, polygon, sensing and event-area records: field offsets against hand-laid
// bytes, and byte-exact round trips (padding included) from a record of distinct bytes.
#include "DspRecords.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

QByteArray distinct(int size, int seed)
{
    QByteArray out(size, 0);
    for (int i = 0; i < size; ++i)
        out[i] = char((7 * i + seed) & 0xFF);
    return out;
}

const uint8_t *u8(const QByteArray &b) { return reinterpret_cast<const uint8_t *>(b.constData()); }

template <typename Record>
QByteArray roundTrip(const QByteArray &in)
{
    QByteArray out(int(Record::kSize), 0);
    Record::fromBytes(u8(in)).toBytes(reinterpret_cast<uint8_t *>(out.data()));
    return out;
}

} // namespace

TEST(DspRecords, EveryRecordGoesBackByteForByte)
{
    struct Case
    {
        const char *name;
        int size;
        std::function<QByteArray(const QByteArray &)> trip;
    };
    const std::vector<Case> cases = {
        {"image", 36, roundTrip<DSP_CONFIG_PARA_IMAGE>},
        {"gray alarm", 12, roundTrip<DSP_CONFIG_PARA_HT_ALARM>},
        {"focus", 16, roundTrip<DSP_CONFIG_PARA_FOCUS_LENS>},
        {"zoom", 12, roundTrip<DSP_CONFIG_PARA_ZOOM_LENS>},
        {"protection", 12, roundTrip<DSP_CONFIG_PARA_HT_PROTECT>},
        {"cross", 8, roundTrip<DSP_CONFIG_PARA_CROSS_INFO>},
        {"motor preset", 4, roundTrip<DSP_CONFIG_PARA_MOTO_PRESET>},
        {"polygon", 104, roundTrip<MT_POLYGON>},
        {"sense rect", 8, roundTrip<QJ_SENSE_RECT>},
        {"event area", 36, roundTrip<EventArea>},
        {"event-area block", 192, roundTrip<IntelligentAnalysisBlock>},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int seed : {0, 3, 200}) {
            const QByteArray in = distinct(c.size, seed);
            EXPECT_EQ(c.trip(in).toHex(), in.toHex());
        }
    }
}

TEST(DspRecords, PartsAreReadAtTheirOffsetsInTheConfiguration)
{
    DSP_CONFIG_PARA config{};
    for (int i = 0; i < 164; ++i)
        config.bytes[i] = uint8_t(i);
    const DSP_CONFIG_PARA_IMAGE image = DSP_CONFIG_PARA_IMAGE::of(config);
    EXPECT_EQ(image.imageMode, 0x2B2A2928u);
    EXPECT_EQ(image.pseudoColor, 0x3F3E3D3Cu);
    EXPECT_EQ(image.gain, 0x4544u);
    EXPECT_EQ(image.mirroring, 0x4948u);
    const DSP_CONFIG_PARA_HT_ALARM alarm = DSP_CONFIG_PARA_HT_ALARM::of(config);
    EXPECT_EQ(alarm.grayAlarm, 0x4D4Cu);
    EXPECT_EQ(alarm.coefficient, 0x57565554u);
    const DSP_CONFIG_PARA_FOCUS_LENS focus = DSP_CONFIG_PARA_FOCUS_LENS::of(config);
    EXPECT_EQ(focus.farLimit, 0x5958u);
    EXPECT_EQ(focus.direction, 0x67666564u);
    const DSP_CONFIG_PARA_ZOOM_LENS zoom = DSP_CONFIG_PARA_ZOOM_LENS::of(config);
    EXPECT_EQ(zoom.farLimit, 0x6968u);
    EXPECT_EQ(zoom.direction, 0x73727170u);
    const DSP_CONFIG_PARA_HT_PROTECT protect = DSP_CONFIG_PARA_HT_PROTECT::of(config);
    EXPECT_EQ(protect.enable, 0x7574u);
    EXPECT_EQ(protect.protectTime, 0x7D7Cu);
    const DSP_CONFIG_PARA_CROSS_INFO cross = DSP_CONFIG_PARA_CROSS_INFO::of(config);
    EXPECT_EQ(cross.enable, 0x9D9Cu);
    EXPECT_EQ(cross.autoSave, 0xA3A2u);
}

TEST(DspRecords, ImageFloatIsLittleEndianIeee)
{
    DSP_CONFIG_PARA_IMAGE image{};
    image.zoom = 2.0f;
    image.gain = 0x0102;
    QByteArray out(36, char(0x55));
    image.toBytes(reinterpret_cast<uint8_t *>(out.data()));
    EXPECT_EQ(out.mid(24, 6).toHex(), "000000400201");
}

TEST(DspRecords, PolygonAndEventBlockLayouts)
{
    MT_POLYGON poly{};
    poly.valid = 1;
    poly.count = 4;
    poly.points[0] = {-1, 2};
    poly.points[23] = {0x1234, -32768};
    QByteArray p(104, char(0x55));
    poly.toBytes(reinterpret_cast<uint8_t *>(p.data()));
    EXPECT_EQ(p.left(12).toHex(), "010000000000" "0400" "ffff0200");
    EXPECT_EQ(p.right(4).toHex(), "34120080");
    EXPECT_EQ(p.mid(12, 88), QByteArray(88, 0));

    IntelligentAnalysisBlock block{};
    block.enabled = 1;
    block.eventType = 2;
    block.sensitivity = 3;
    block.areaCount = 5;
    block.areas[4].direction = 7;
    block.areas[4].sensitivity = 8;
    block.areas[4].pointCount = 6;
    block.areas[4].points[5] = {-2, 300};
    QByteArray b(192, char(0x55));
    block.toBytes(reinterpret_cast<uint8_t *>(b.data()));
    EXPECT_EQ(b.left(12).toHex(), "000102030000000005000000");
    // The fifth area starts at 12 + 4 * 36 = 156; its sixth point is its last four bytes.
    EXPECT_EQ(b.mid(156, 12).toHex(), "000708000000000006000000");
    EXPECT_EQ(b.right(4).toHex(), "feff2c01");

    QJ_SENSE_RECT rect{1, 2, 8191, 8192};
    QByteArray r(8, 0);
    rect.toBytes(reinterpret_cast<uint8_t *>(r.data()));
    EXPECT_EQ(r.toHex(), "01000200ff1f0020");
}
