/*
 * Checks the radiometric picture class from its defaults to its thumbnail. Most tests fill a
 * picture with a synthetic gray frame and a calibration block, attach spots, lines and boxes, and
 * refresh it. The refresh turns grays into temperatures that are read back from the items and the
 * picture. Items are handed over before the refresh, and the expected values come from the same
 * conversion helpers, so the tests compare how pixels are chosen rather than the conversion
 * itself.
 */
#include "JpgPlusImg.h"
#include "LogLines.h"
#include "PictureFixture.h"
#include "TempUnits.h"

#include <gtest/gtest.h>

using namespace PictureFixture;

TEST(JpgPlusImg, Construction)
{
    JpgPlusImg p;
    EXPECT_EQ(p.GetFilePalette(), -1);
    EXPECT_EQ(p.GetPalette(), 0);
    EXPECT_EQ(p.GetTempUnit(), 0);
    EXPECT_EQ(p.GetImageInfo().lens, QStringLiteral("/"));
    EXPECT_EQ(p.GetImageInfo().created, QStringLiteral("2017/05/24 18:45:27"));
    EXPECT_FALSE(p.IsValid());
    const JpgPlusImg::FileParams want = {0.95f, 20.0f, 1.0f, 20.0f, 20.0f, 1.0f, 0.5f};
    EXPECT_EQ(p.GetFileParams(), want);
    EXPECT_EQ(OverlayFont.family(), QStringLiteral("SimSun"));
    EXPECT_EQ(OverlayFont.pixelSize(), 12);
    EXPECT_TRUE(EndsWithMeasureEndMarker(QByteArray("xyzQRVB_MTEND")));
}

TEST(JpgPlusImg, PaletteAndUnitSetters)
{
    JpgPlusImg p;
    LogLines log;
    p.SetPalette(3);
    // Palettes 0 to 14 are accepted. 15 and -1 lie just outside, so each logs one line and leaves
    // 3 in place.
    p.SetPalette(15);
    p.SetPalette(-1);
    EXPECT_EQ(p.GetPalette(), 3);
    EXPECT_EQ(log.count(QStringLiteral("Ruler Index Out of range ")), 2);
    p.SetPalette(14);
    EXPECT_EQ(p.GetPalette(), 14);

    p.SetTempUnit(2);
    // Setting the unit it already has logs nothing, hence one line for the two calls. An unknown
    // unit such as 7 falls back to 0 instead of being refused like a bad palette.
    p.SetTempUnit(2);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Camera TempUnit Changed")), 1);
    p.SetTempUnit(7);
    EXPECT_EQ(p.GetTempUnit(), 0);
    p.SetTempUnit(1);
    EXPECT_EQ(p.GetTempUnit(), 1);
}

TEST(JpgPlusImg, CopyToAndValidity)
{
    JpgPlusImg a;
    const auto raw = rampFrame(16, 8, 20, 30);
    fill(a, 16, 8, raw, calibrationBlock());
    a.SetNote(QStringLiteral("note"));
    a.SetMtObjects({spot(0, 1, 1)}, {}, {});
    EXPECT_TRUE(a.IsValid());
    EXPECT_FALSE(a.CopyTo(nullptr));
    JpgPlusImg b;
    ASSERT_TRUE(a.CopyTo(&b));
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.GetNote(), QStringLiteral("note"));
    EXPECT_EQ(b.Spots().size(), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(b.GetRawData()), b.GetRawLength()),
              QByteArray(reinterpret_cast<const char *>(a.GetRawData()), a.GetRawLength()));
    // Busy pictures keep their items.
    b.SetBusy(true);
    b.SetMtObjects({}, {}, {});
    EXPECT_EQ(b.Spots().size(), 1);
}

TEST(JpgPlusImg, RefreshThroughTheMeasurementLibrary)
{
    JpgPlusImg p;
    const int w = 12, h = 6;
    std::vector<int16_t> raw(size_t(w * h), grayFor(25.0f));
    for (int x = 0; x < 10; ++x)
        raw[size_t(x)] = grayFor(20.0f + float(x)); // row 0: 20, 21, ... 29 °C
    fill(p, w, h, raw, calibrationBlock());
    // With width 12 the last column is 11, so x = 12 is the first one outside. The -99 put into
    // this and the other unusable items is a mark that the refresh must leave alone.
    PointInfo outside = spot(1, w, 0);
    outside.spot.Temper = -99;
    // Start and end are the same point, so the line has no length and is skipped.
    LineInfo dot = line(1, 10, 3, 10, 3);
    dot.line.MaxTemper = -99;
    // The right edge at 13 lies beyond the width of 12, and the next box has equal left and right
    // edges. Both are skipped whole, not clipped.
    RectInfo wide = box(0, 2, 2, 13, 4);
    wide.box.MaxTemper = -99;
    RectInfo flat = box(1, 2, 2, 2, 4);
    flat.box.MaxTemper = -99;
    p.SetMtObjects({spot(0, 3, 0), outside}, {line(0, 0, 0, 9, 0), dot}, {box(2, 0, 1, 4, 3), wide, flat});
    p.RefreshTemperatures();

    // Expected values straight from the library, pixel by pixel.
    const float tol = 1e-4f;
    // The grays only approximate the nominal degrees, so results must match the converted grays
    // closely but the round figures only within 0.5. The mean of 20 to 29 is 24.5.
    float sum = 0;
    for (int x = 0; x < 10; ++x)
        sum += celsiusFor(raw[size_t(x)]);
    EXPECT_NEAR(p.Spots()[0].spot.Temper, celsiusFor(raw[3]), tol);
    EXPECT_EQ(p.Spots()[1].spot.Temper, -99);
    const MT_LINE &l = p.Lines()[0].line;
    EXPECT_NEAR(l.MaxTemper, celsiusFor(raw[9]), tol);
    EXPECT_NEAR(l.MinTemper, celsiusFor(raw[0]), tol);
    EXPECT_NEAR(l.AvgTemper, sum / 10, tol);
    EXPECT_NEAR(l.MaxTemper, 29.0f, 0.5f);
    EXPECT_NEAR(l.MinTemper, 20.0f, 0.5f);
    EXPECT_NEAR(l.AvgTemper, 24.5f, 0.5f);
    EXPECT_EQ(p.Lines()[1].line.MaxTemper, -99);
    // The box starts at row 1, below the ramp, so its maximum is that of the first pixel of that
    // row.
    EXPECT_NEAR(p.Boxes()[0].box.MaxTemper, celsiusFor(raw[size_t(w)]), tol); // 25 °C everywhere
    EXPECT_EQ(p.Boxes()[1].box.MaxTemper, -99);
    EXPECT_EQ(p.Boxes()[2].box.MaxTemper, -99);
    EXPECT_NEAR(p.GetMaxTemper(), celsiusFor(raw[9]), tol);
    EXPECT_NEAR(p.GetMinTemper(), celsiusFor(raw[0]), tol);

    // Results stay Celsius whatever unit the picture is shown in.
    p.SetTempUnit(1);
    p.RefreshTemperatures();
    EXPECT_NEAR(p.Lines()[0].line.MaxTemper, celsiusFor(raw[9]), tol);
    EXPECT_NEAR(p.GetMaxTemper(), celsiusFor(raw[9]), tol);
}

TEST(JpgPlusImg, RefreshWithABadCalibrationBlockKeepsTemperatures)
{
    const auto raw = rampFrame(8, 4, 20, 30);
    // Three unusable blocks: 40 filler bytes, a valid block cut to 100 bytes, and 8 zero bytes.
    // The preset 42 must survive each.
    for (const QByteArray &cal : {QByteArray(40, '\x11'), calibrationBlock().left(100), QByteArray(8, '\0')}) {
        JpgPlusImg p;
        fill(p, 8, 4, raw, cal);
        PointInfo s = spot(0, 1, 1);
        s.spot.Temper = 42;
        p.SetMtObjects({s}, {}, {});
        p.RefreshTemperatures();
        EXPECT_EQ(p.Spots()[0].spot.Temper, 42);
        EXPECT_EQ(p.GetImageParams().MaxGray, raw[7]); // the gray values still follow the frame
    }
    // A raw frame shorter than the size is left alone.
    JpgPlusImg p;
    fill(p, 8, 4, raw, calibrationBlock());
    // 80 by 40 needs 3200 values but the frame has 32, so the refresh stops before it updates the
    // gray range.
    p.SetSize(80, 40);
    p.RefreshTemperatures();
    EXPECT_EQ(p.GetImageParams().MaxGray, 0);
}

TEST(JpgPlusImg, HighAlarms)
{
    JpgPlusImg p;
    fill(p, 8, 4, rampFrame(8, 4, 20, 40), calibrationBlock());
    p.SetMtObjects({}, {}, {box(0, 1, 1, 6, 3)});
    p.RefreshTemperatures();
    MT_IMG_INFO rec{};
    rec.AlarmType.enAlarmType = 0;
    rec.AlarmType.HighTemper = 35;
    EXPECT_TRUE(p.IsMaxAboveHighAlarm(rec));
    rec.AlarmType.enAlarmType = 1;
    EXPECT_FALSE(p.IsMaxAboveHighAlarm(rec));

    MT_RECT boxes[1]{};
    // The box is matched to the picture's own by its corners, here (2, 0) and (8, 5) against (1,
    // 1) and (6, 3). Differences of up to 2 pixels still match; moving the left edge to 4 makes it
    // 3, and no box is found.
    boxes[0].TopLeft = {2, 0};
    boxes[0].DownRight = {8, 5};
    boxes[0].AlarmType.HighTemper = 25;
    float maximum = 0;
    EXPECT_TRUE(p.FindBoxAboveHighAlarm(boxes, 0, &maximum));
    EXPECT_GT(maximum, 25);
    boxes[0].TopLeft = {4, 0}; // 3 pixels away
    EXPECT_FALSE(p.FindBoxAboveHighAlarm(boxes, 0, &maximum));
}

TEST(JpgPlusImg, Thumbnail)
{
    JpgPlusImg p;
    EXPECT_TRUE(MakeJpgPlusImgIcon(&p, 64, 48, 0).isNull());
    EXPECT_TRUE(MakeJpgPlusImgIcon(nullptr, 64, 48, 0).isNull());
    fill(p, 16, 8, rampFrame(16, 8, 20, 30), calibrationBlock());
    const QIcon icon = MakeJpgPlusImgIcon(&p, 64, 48, 1);
    ASSERT_FALSE(icon.isNull());
    // The frame is 2:1 and the icon 4:3, so the icon has exactly the requested size whatever the
    // picture's proportions.
    EXPECT_EQ(icon.availableSizes().value(0), QSize(64, 48));
}
