// Measurement records: byte layout read field by field, and the real-time block reader.
#include "LittleEndian.h"
#include "MtRecords.h"
#include "RealInfoBlock.h"

#include <gtest/gtest.h>
#include <array>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes &b, size_t at, uint32_t v) { LittleEndian::putU32(b.data() + at, v); }
void put16(Bytes &b, size_t at, uint16_t v) { LittleEndian::putU16(b.data() + at, v); }
void putF(Bytes &b, size_t at, float v) { LittleEndian::putF32(b.data() + at, v); }

// Builds a 60-byte spot record at literal offsets, independent of the field order in MT_POINT, so
// a shifted field in the reader cannot cancel itself out. Bytes not set here stay zero.
Bytes pointBytes(uint16_t x, uint16_t y, uint32_t ctrl = 1, float temper = 30.0f)
{
    Bytes b(60, 0);
    put32(b, 0, ctrl);
    put16(b, 4, x);
    put16(b, 6, y);
    put16(b, 8, 950);
    // Stored as 0xFFFB, which reads back as -5 only if the field is taken as signed.
    put16(b, 10, uint16_t(-5));
    put32(b, 12, 50);
    putF(b, 16, temper);
    putF(b, 20, 21.5f);
    putF(b, 24, -0.5f);
    put32(b, 28, 4);
    put32(b, 32, 0x30);
    putF(b, 36, 80.0f);
    putF(b, 40, -10.0f);
    b[44] = 1;
    return b;
}

// The 84-byte layout serves lines and boxes alike: the second coordinate pair at offset 8 is read
// as EndPt by MT_LINE and as DownRight by MT_RECT.
Bytes lineBytes(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1, float maxTemper = 40.0f)
{
    Bytes b(84, 0);
    put32(b, 0, 1);
    put16(b, 4, x0);
    put16(b, 6, y0);
    put16(b, 8, x1);
    put16(b, 10, y1);
    put16(b, 12, 990);
    put16(b, 18, 1234);
    put32(b, 20, 75);
    putF(b, 24, 30.0f);
    putF(b, 28, 20.0f);
    putF(b, 32, maxTemper);
    put16(b, 44, 7);
    put16(b, 46, 8);
    put32(b, 52, 4);
    return b;
}

// A 260-byte image record. Bytes 80 to 107 form the 28-byte measuring parameters, which the
// round-trip test also reads on their own.
Bytes imageBytes()
{
    Bytes b(260, 0);
    put32(b, 4, 10600);
    put32(b, 8, 10000001);
    put16(b, 20, 640);
    put16(b, 22, 480);
    putF(b, 32, 55.5f);
    put16(b, 50, 2);
    b[80] = 1;
    b[81] = 2;
    b[83] = 80;
    putF(b, 92, 0.95f);
    put32(b, 104, 50);
    put32(b, 108, 4);
    putF(b, 132, 31.0f);
    putF(b, 152, 0.9f);
    b[172] = 1;
    put32(b, 196, 1);
    put32(b, 200, uint32_t(-15));
    put32(b, 216, 30);
    return b;
}

// The type is stored separately from the position in the list, because a directory entry names its
// own type and the reader checks it against the place where it stands.
struct Part
{
    uint32_t type;
    Bytes bytes;
};

// A block with the given parts laid out after the head; entry i describes parts[i].
Bytes block(const std::vector<Part> &parts, uint32_t version = 1000, uint32_t count = 7)
{
    // The head takes 100 bytes: 16 fixed ones and seven directory entries of 12. An eighth part
    // would write its entry over the first part's data.
    Bytes b(100, 0);
    for (size_t i = 0; i < parts.size(); ++i) {
        put32(b, 16 + 12 * i, parts[i].type);
        // The size before the insert is the part's offset. The standard parts land at 100, 280,
        // 448 and 784, and the block ends at 1044.
        put32(b, 20 + 12 * i, uint32_t(b.size()));
        put32(b, 24 + 12 * i, uint32_t(parts[i].bytes.size()));
        b.insert(b.end(), parts[i].bytes.begin(), parts[i].bytes.end());
    }
    put32(b, 0, RealInfoHead::kDefaultTag);
    // The total length is known only after the last part has been appended, so the fixed fields
    // are written last.
    put32(b, 4, uint32_t(b.size()));
    put32(b, 8, version);
    // The count is independent of the parts passed in. By default it says 7 while the standard set
    // fills four entries, leaving the other three zero.
    put32(b, 12, count);
    return b;
}

Bytes concat(std::initializer_list<Bytes> list)
{
    Bytes all;
    for (const Bytes &b : list)
        all.insert(all.end(), b.begin(), b.end());
    return all;
}

// Three spots, two lines, four boxes and the image record, in directory order. The second spot has
// control flag 2 and the second line a maximum of 99, so tests can tell neighbours apart.
std::vector<Part> standardParts()
{
    return {{0, concat({pointBytes(1, 2), pointBytes(3, 4, 2), pointBytes(5, 6)})},
            {1, concat({lineBytes(10, 11, 12, 13), lineBytes(20, 21, 22, 23, 99.0f)})},
            {2, concat({lineBytes(1, 1, 9, 9), lineBytes(2, 2, 8, 8), lineBytes(3, 3, 7, 7), lineBytes(4, 4, 6, 6)})},
            {3, imageBytes()}};
}

} // namespace

TEST(MtRecords, PointReadFieldByField)
{
    const Bytes b = pointBytes(320, 240);
    const MT_POINT p = MT_POINT::fromBytes(b.data());
    EXPECT_EQ(p.CtrlFlag, 1u);
    EXPECT_TRUE(p.enabled());
    EXPECT_EQ(p.stPt.x, 320);
    EXPECT_EQ(p.stPt.y, 240);
    EXPECT_EQ(p.EmissX1000, 950) << "0.95";
    EXPECT_EQ(p.Gray, -5);
    EXPECT_EQ(p.ObjDistX10, 50u) << "5.0 m";
    EXPECT_FLOAT_EQ(p.Temper, 30.0f);
    EXPECT_FLOAT_EQ(p.BKTemper, 21.5f);
    EXPECT_FLOAT_EQ(p.ReviseTemper, -0.5f);
    EXPECT_EQ(p.AlarmType.enAlarmType, 4u);
    EXPECT_EQ(p.AlarmType.AlarmlFlag, 0x30u);
    EXPECT_FLOAT_EQ(p.AlarmType.HighTemper, 80.0f);
    EXPECT_FLOAT_EQ(p.AlarmType.LowTemper, -10.0f);
    EXPECT_EQ(p.AlarmType.AlarmIoOutSwitch, 1);
    // The 0xEE fill makes the comparison fail if toBytes leaves a single byte of the record
    // unwritten, padding included.
    Bytes back(60, 0xEE);
    p.toBytes(back.data());
    EXPECT_EQ(back, b);
    EXPECT_FALSE(MT_POINT::fromBytes(pointBytes(0, 0, 2).data()).enabled()) << "CtrlFlag 2: bit 0 clear";
}

TEST(MtRecords, LineRectAndImageRoundTrip)
{
    const Bytes l = lineBytes(1, 2, 3, 4);
    const MT_LINE line = MT_LINE::fromBytes(l.data());
    EXPECT_EQ(line.EndPt.x, 3);
    EXPECT_EQ(line.MaxGray, 1234);
    EXPECT_EQ(line.ObjDistX10, 75u);
    EXPECT_FLOAT_EQ(line.MaxTemper, 40.0f);
    EXPECT_EQ(line.MaxPt.x, 7);
    EXPECT_EQ(line.AlarmType.enAlarmType, 4u);
    // The same bytes are read as a box, and writing that box back must reproduce the line's bytes.
    const MT_RECT rect = MT_RECT::fromBytes(l.data());
    EXPECT_EQ(rect.DownRight.y, 4);
    Bytes back(84, 0);
    rect.toBytes(back.data());
    EXPECT_EQ(back, l);

    const Bytes i = imageBytes();
    const MT_IMG_INFO info = MT_IMG_INFO::fromBytes(i.data());
    EXPECT_EQ(info.InstrumentType, 10600u);
    EXPECT_EQ(info.stResolution[RESOLUTION_TYPE_ORIGINAL].x, 640);
    EXPECT_EQ(info.stResolution[RESOLUTION_TYPE_ORIGINAL].y, 480);
    EXPECT_FLOAT_EQ(info.MaxTemper, 55.5f);
    EXPECT_EQ(info.SCMode, 2);
    EXPECT_EQ(info.stMtPara.StallNo, 1);
    EXPECT_EQ(info.stMtPara.StallNum, 2);
    EXPECT_EQ(info.stMtPara.Hum, 80);
    EXPECT_FLOAT_EQ(info.stMtPara.Emissivity, 0.95f);
    EXPECT_EQ(info.stMtPara.ObjDistX10, 50u);
    EXPECT_EQ(info.AlarmType.enAlarmType, 4u);
    EXPECT_FLOAT_EQ(info.SensorTemper[0], 31.0f);
    EXPECT_FLOAT_EQ(info.ftTransCoff, 0.9f);
    EXPECT_EQ(info.TempEqualFlag, 1);
    EXPECT_EQ(info.HighTempProtectEnable, 1u);
    EXPECT_EQ(info.HighTempProtect[0].ThresholdAX10, -15);
    EXPECT_EQ(info.HighTempProtect[1].ThresholdBX10, 30);
    back.assign(260, 0);
    info.toBytes(back.data());
    EXPECT_EQ(back, i);
    // The parameters are read straight from offset 80 of the image record, so the separate 28-byte
    // reader must agree with the layout embedded there.
    const MtMeasureParams params = MtMeasureParams::fromBytes(i.data() + 80);
    back.assign(28, 0);
    params.toBytes(back.data());
    EXPECT_EQ(back, Bytes(i.begin() + 80, i.begin() + 108));
}

TEST(RealInfoBlock, KnownCountsYieldSpotsLinesAndBoxes)
{
    const Bytes b = block(standardParts());
    RealInfoBlock r;
    QString error;
    ASSERT_TRUE(RealInfoBlock::read(b.data(), b.size(), r, &error)) << error.toStdString();
    ASSERT_EQ(r.points.size(), 3u);
    ASSERT_EQ(r.lines.size(), 2u);
    ASSERT_EQ(r.rects.size(), 4u);
    EXPECT_EQ(r.points[2].stPt.x, 5);
    EXPECT_FALSE(r.points[1].enabled());
    EXPECT_FLOAT_EQ(r.lines[1].MaxTemper, 99.0f);
    EXPECT_EQ(r.rects[3].TopLeft.x, 4);
    EXPECT_EQ(r.rects[3].DownRight.y, 6);
    EXPECT_EQ(r.imageInfo.InstrumentType, 10600u);
    EXPECT_FALSE(r.hasAux);
}

TEST(RealInfoBlock, PartLengthsAndOptionalParts)
{
    // A point part of 200 bytes holds 3 whole spots.
    auto parts = standardParts();
    // 200 bytes are three records of 60 and a rest of 20, which the reader ignores instead of
    // rejecting the block.
    parts[0].bytes.resize(200);
    Bytes b = block(parts);
    RealInfoBlock r;
    ASSERT_TRUE(RealInfoBlock::read(b.data(), b.size(), r));
    EXPECT_EQ(r.points.size(), 3u);

    // Version 1000 with 7 entries: no auxiliary record whatever entry 4 says.
    parts = standardParts();
    parts.push_back({4, Bytes(108, 0xA1)});
    // Two records of 28 bytes and 5 spare ones make 61 bytes, of which 56 are kept.
    parts.push_back({5, Bytes(28 * 2 + 5, 0xB2)});
    parts.push_back({6, Bytes(104, 0xC3)});
    b = block(parts, 1000, 7);
    ASSERT_TRUE(RealInfoBlock::read(b.data(), b.size(), r));
    EXPECT_FALSE(r.hasAux);
    EXPECT_EQ(r.tempPoints.size(), 56) << "whole 28-byte records";
    EXPECT_EQ(r.markers.size(), 104);

    // From version 1200 with more than four entries the auxiliary record is read.
    b = block(parts, 1200, 5);
    // The same object is read into again, so the 56 bytes from the previous read must be cleared
    // for the tempPoints check below to hold.
    ASSERT_TRUE(RealInfoBlock::read(b.data(), b.size(), r));
    EXPECT_TRUE(r.hasAux);
    EXPECT_EQ(Bytes(r.aux.bytes, r.aux.bytes + 108), Bytes(108, 0xA1));
    EXPECT_TRUE(r.tempPoints.isEmpty()) << "entry 5 is not in use with 5 entries";
}

TEST(RealInfoBlock, HostileBlocksAreRejected)
{
    const Bytes good = block(standardParts());
    struct Case
    {
        const char *what;
        Bytes bytes;
        size_t received; // 0: all bytes
    };
    // Each change works on a fresh copy of the good block, so a case contains its own damage and
    // nothing else.
    auto with = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    // Version 1200 with five entries puts entry 4 in use; otherwise its bad offset or length would
    // not be looked at. Its fields are at bytes 68 and 72.
    auto versionWithAux = [&](uint32_t auxOffset, uint32_t auxLength) {
        auto parts = standardParts();
        parts.push_back({4, Bytes(108, 1)});
        Bytes b = block(parts, 1200, 5);
        put32(b, 20 + 12 * 4, auxOffset);
        put32(b, 24 + 12 * 4, auxLength);
        return b;
    };
    // Entry n keeps type, offset and length at 16, 20 and 24 plus 12n, so byte 28 is the type of
    // entry 1 and byte 60 the length of entry 3. In the wrapping case 0xFFFFFFF0 plus 0x20 gives
    // 0x10 in 32 bits, which would look in range unless the sum is made wider or avoided.
    const Case cases[] = {
        {"directory points past the block length", with([](Bytes &b) { put32(b, 24, 5000); }), 0},
        {"offset past the block length", with([](Bytes &b) { put32(b, 20 + 24, 9000); }), 0},
        {"offset plus length wraps 32 bits", with([](Bytes &b) { put32(b, 20, 0xFFFFFFF0u); put32(b, 24, 0x20); }), 0},
        {"block length beyond the bytes received", good, good.size() - 1},
        {"block length below the head", with([](Bytes &b) { put32(b, 4, 99); }), 0},
        {"shorter than a head", Bytes(good.begin(), good.begin() + 99), 0},
        {"line entry with the wrong type", with([](Bytes &b) { put32(b, 28, 2); }), 0},
        {"only three entries", with([](Bytes &b) { put32(b, 12, 3); }), 0},
        {"eight entries", with([](Bytes &b) { put32(b, 12, 8); }), 0},
        {"image part shorter than its record", with([](Bytes &b) { put32(b, 24 + 36, 259); }), 0},
        {"auxiliary part past the end", versionWithAux(2000, 108), 0},
        {"auxiliary part too short", versionWithAux(100, 50), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // An exact-size copy, so a read past the end is caught by the address sanitizer.
        const size_t n = c.received ? c.received : c.bytes.size();
        std::unique_ptr<uint8_t[]> exact(new uint8_t[n]);
        std::copy(c.bytes.begin(), c.bytes.begin() + long(n), exact.get());
        RealInfoBlock r;
        QString error;
        EXPECT_FALSE(RealInfoBlock::read(exact.get(), n, r, &error));
        // A rejection must also give a reason, not just return false.
        EXPECT_FALSE(error.isEmpty());
    }
}
