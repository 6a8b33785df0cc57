/*
 * Checks the texts and drawings laid over a thermal picture: parameter pairs, measurement results,
 * level labels, the information overlay and items drawn at another scale. Texts follow the global
 * display units, which DisplayUnits sets for one scope and then puts back, so the tests do not
 * depend on their order. Drawings are judged by comparing a picture with a clone taken before, or
 * by probing single pixels, and the last test also leaves a PNG to look at.
 */
#include "JpgPlusImg.h"
#include "Palettes.h"
#include "PictureColouring.h"
#include "PictureFixture.h"
#include "PictureOverlays.h"
#include "TempUnits.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace PictureFixture;

namespace {

// Sets the global display units for as long as the object lives. Keep it a named local: a
// temporary would restore the old units at the end of its own statement.
struct DisplayUnits
{
    // Default member initialisers run before the constructor body, so the old units are saved
    // before they are overwritten.
    int temp = TempUnit;
    int distance = DistanceUnit;
    DisplayUnits(int t, int d)
    {
        TempUnit = t;
        DistanceUnit = d;
    }
    // Runs on an early return from a failed ASSERT too, so a failing test does not pass its units
    // on to the next.
    ~DisplayUnits()
    {
        TempUnit = temp;
        DistanceUnit = distance;
    }
};

// Sets the parameters the pair texts show. The record is fetched as a copy and takes effect only
// when handed back. Distance is in tenths, so 10 is shown as 1.0 m, and humidity in percent, so 50
// is shown as 0.50.
void parameters(JpgPlusImg &p)
{
    MT_IMG_INFO info = p.GetImageParams();
    info.stMtPara.Emissivity = 0.95f;
    info.stMtPara.BKTemper = 20.0f;
    info.stMtPara.ObjDistX10 = 10;
    info.stMtPara.Hum = 50;
    info.ReviseTemper = 0.0f;
    info.ftTransCoff = 1.0f;
    p.SetImageParams(info);
}

// Counts channel values, not pixels: reshape(1) lays the three channels side by side, because
// countNonZero takes one channel only. A pixel changed in all three counts as 3.
int changedPixels(const cv::Mat &a, const cv::Mat &b)
{
    cv::Mat diff;
    cv::absdiff(a, b, diff);
    return cv::countNonZero(diff.reshape(1));
}

} // namespace

TEST(PictureOverlays, ParameterPairsAsShown)
{
    JpgPlusImg p;
    parameters(p);
    {
        DisplayUnits units(0, 0);
        EXPECT_EQ(BuildMtParamPairs(p),
                  QStringLiteral("Emissivity:(^_^)0.95(^_^)Refl. Temp.(℃)(^_^)20.0(^_^)Distance:(m)(^_^)1.0(^_^)"
                                 "Relative Humidity(^_^)0.50(^_^)Modified Temp.(℃)(^_^)0.0(^_^)"
                                 "Transmittance(^_^)1.00(^_^)"));
    }
    {
        // Fahrenheit and feet: the reflected temperature converts once, the correction as a
        // difference.
        DisplayUnits units(1, 1);
        MT_IMG_INFO info = p.GetImageParams();
        info.ReviseTemper = 2.0f;
        p.SetImageParams(info);
        // 20 °C is 68 °F and 1 m is 3.28 ft, shown as 3.3. The correction of 2.0 is only
        // multiplied by 1.8, giving 3.6; adding 32 would be wrong for a difference.
        EXPECT_EQ(BuildMtParamPairs(p),
                  QStringLiteral("Emissivity:(^_^)0.95(^_^)Refl. Temp.(℉)(^_^)68.0(^_^)Distance:(ft)(^_^)3.3(^_^)"
                                 "Relative Humidity(^_^)0.50(^_^)Modified Temp.(℉)(^_^)3.6(^_^)"
                                 "Transmittance(^_^)1.00(^_^)"));
    }
}

TEST(PictureOverlays, ResultTextInTheDisplayUnit)
{
    JpgPlusImg p;
    // Items are numbered from 1 in the text: index 0 gives Sp1, index 1 gives Li2 and index 4
    // gives Bx5.
    PointInfo s = spot(0, 1, 1);
    s.spot.Temper = 25.3f;
    LineInfo l = line(1, 0, 0, 5, 0);
    l.line.MaxTemper = 30.0f;
    l.line.MinTemper = 20.0f;
    l.line.AvgTemper = 25.0f;
    RectInfo b = box(4, 0, 0, 5, 5);
    b.box.MaxTemper = 100.0f;
    b.box.MinTemper = 0.0f;
    b.box.AvgTemper = -40.0f;
    p.SetMtObjects({s}, {l}, {b});
    {
        DisplayUnits units(0, 0);
        // The separator follows each value except the very last one of the text.
        EXPECT_EQ(BuildMtResultText(p),
                  QStringLiteral("Sp1(^_^)25.3(^_^)Li2\tMax(^_^)30.0(^_^)\tMin(^_^)20.0(^_^)\tAvg(^_^)25.0(^_^)"
                                 "Bx5\tMax(^_^)100.0(^_^)\tMin(^_^)0.0(^_^)\tAvg(^_^)-40.0"));
    }
    {
        DisplayUnits units(1, 0);
        // 25.3 °C is 77.54 °F, shown as 77.5, while -40 reads the same on both scales.
        EXPECT_EQ(BuildMtResultText(p),
                  QStringLiteral("Sp1(^_^)77.5(^_^)Li2\tMax(^_^)86.0(^_^)\tMin(^_^)68.0(^_^)\tAvg(^_^)77.0(^_^)"
                                 "Bx5\tMax(^_^)212.0(^_^)\tMin(^_^)32.0(^_^)\tAvg(^_^)-40.0"));
    }
    {
        DisplayUnits units(2, 0);
        EXPECT_TRUE(BuildMtResultText(p).startsWith(QStringLiteral("Sp1(^_^)298.5(^_^)")));
    }
    // Without spots the text begins directly with the line, with no empty leading field.
    p.SetMtObjects({}, {l}, {});
    EXPECT_TRUE(BuildMtResultText(p).startsWith(QStringLiteral("Li")));
}

TEST(PictureOverlays, LevelLabels)
{
    EXPECT_EQ(MtLevelLabel(3, 30.0f, 20.0f, 25.0f, 0), QStringLiteral("Δ= 10.0"));
    EXPECT_EQ(MtLevelLabel(3, 30.0f, 20.0f, 25.0f, 1), QStringLiteral("Δ= 18.0")); // a difference, not 50 °F
    EXPECT_EQ(MtLevelLabel(3, 30.0f, 20.0f, 25.0f, 2), QStringLiteral("Δ= 10.0"));
    // A level outside 1 to 3 falls back to the maximum.
    EXPECT_EQ(MtLevelLabel(9, 30.0f, 20.0f, 25.0f, 0), QStringLiteral("Max 30.0"));
    // 20 °C is 293.15 K, which floating point holds just below the half, so it is shown as 293.1.
    EXPECT_EQ(MtLevelLabel(1, 30.0f, 20.0f, 25.0f, 2), QStringLiteral("Min 293.1"));
    EXPECT_EQ(MtLevelLabel(2, 30.0f, 20.0f, 25.0f, 1), QStringLiteral("Avg 77.0"));
}

TEST(PictureOverlays, InformationOverlayLimits)
{
    LoadPalettes();
    // The overlay needs more than 50 pixels: at 50 nothing may change, at 51 something must.
    for (int size : {50, 51}) {
        cv::Mat m(size, size, CV_8UC3, cv::Scalar(90, 90, 90));
        const cv::Mat before = m.clone();
        DrawImageInfo(m, 2, 30.0f, 20.0f, true, true, false, false, 0);
        EXPECT_EQ(changedPixels(m, before) > 0, size == 51) << size;
    }
    cv::Mat m(100, 100, CV_8UC3, cv::Scalar(90, 90, 90));
    cv::Mat before = m.clone();
    DrawImageInfo(m, 2, 30.0f, 20.0f, false, false, true, true, 0);
    EXPECT_EQ(changedPixels(m, before), 0); // flags 3 and 4 draw nothing of their own
    for (int palette : {-1, 15}) {
        cv::Mat n = before.clone();
        DrawImageInfo(n, palette, 30.0f, 20.0f, true, true, false, false, 0);
        // The bar belongs in the right-hand 40 columns, so an index without a palette must leave
        // them alone while the mark is still drawn elsewhere.
        cv::Mat right = n(cv::Rect(60, 0, 40, 100)).clone();
        EXPECT_EQ(changedPixels(right, before(cv::Rect(60, 0, 40, 100))), 0) << palette; // no bar
        EXPECT_GT(changedPixels(n, before), 0);                                          // the mark
    }
    cv::Mat bar = before.clone();
    // Only the bar is switched on here. Its colours are probed at column 82, near its top and
    // bottom, and its frame at column 74.
    DrawImageInfo(bar, 1, 30.0f, 20.0f, false, true, false, false, 0);
    // White hot bar: the top of the bar is the hottest colour (white), the bottom black.
    EXPECT_GT(bar.at<cv::Vec3b>(31, 100 - 18)[0], 230);
    EXPECT_LT(bar.at<cv::Vec3b>(68, 100 - 18)[0], 25);
    EXPECT_EQ(bar.at<cv::Vec3b>(50, 100 - 26), cv::Vec3b(255, 255, 255)); // frame
}

TEST(PictureOverlays, ScaledItems)
{
    JpgPlusImg p;
    fill(p, 160, 120, rampFrame(160, 120, 20, 40), calibrationBlock());
    p.SetMtObjects({spot(0, 80, 60)}, {line(0, 10, 100, 150, 100)}, {box(0, 20, 30, 60, 70)});
    cv::Mat target(120, 160, CV_8UC3, cv::Scalar(40, 40, 40));
    const cv::Mat before = target.clone();
    DrawMtObjectsScaled(p, target, 160, 240); // own width: untouched
    EXPECT_EQ(changedPixels(target, before), 0);
    // A width of 15 is refused: the picture keeps its 160 columns.
    DrawMtObjectsScaled(p, target, 15, 240);
    EXPECT_EQ(target.cols, 160);
    // A width of 322 is brought down to 320, exactly twice the source, so item positions double.
    DrawMtObjectsScaled(p, target, 322, 240);
    EXPECT_EQ(target.cols, 320);
    // The arguments are row, then column: this is three pixels right of the cross's centre, green
    // in blue-green-red order.
    EXPECT_EQ(target.rows, 240);
    // The spot cross lands at the scaled position (160, 120).
    EXPECT_EQ(target.at<cv::Vec3b>(120, 163), cv::Vec3b(0, 255, 0));
}

// Renders a picture with every kind of overlay for a look at it (PNG beside the binary).
TEST(PictureOverlays, RenderedExample)
{
    DisplayUnits units(1, 0);
    JpgPlusImg p;
    fill(p, 320, 240, rampFrame(320, 240, 10, 60), calibrationBlock());
    p.SetPalette(2);
    p.SetTempUnit(1);
    p.SetMtObjects({spot(0, 60, 120), spot(1, 250, 60)}, {line(0, 40, 200, 280, 200, 3)},
                   {box(0, 120, 60, 200, 140, 2)});
    p.RefreshTemperatures();
    cv::Mat gray = RawToGray8(reinterpret_cast<const int16_t *>(p.GetRawData()), 320, 240, p.GetHistBuffer());
    cv::Mat picture = ApplyPalette(gray, 2);
    const cv::Mat before = picture.clone();
    p.DrawMtObjects(picture);
    DrawImageInfo(picture, 2, p.GetMaxTemper(), p.GetMinTemper(), true, true, false, false, p.GetTempUnit());
    // The limit counts changed channel values, so it stands for far fewer than 500 pixels.
    EXPECT_GT(changedPixels(picture, before), 500);
    // Spot cross at (60, 120) in its colour.
    EXPECT_EQ(picture.at<cv::Vec3b>(120, 63), cv::Vec3b(0, 255, 0));
    // The image only wraps the matrix's memory, so the matrix must live until the save is done;
    // step gives the bytes per row.
    const QImage image(picture.data, picture.cols, picture.rows, int(picture.step), QImage::Format_BGR888);
    EXPECT_TRUE(image.save(QStringLiteral(MORAVEL_BINARY_DIR "/overlay_example.png")));
    // The maximum shown is in Fahrenheit: 60 °C is 140 °F (checked by eye on the PNG).
    EXPECT_NEAR(CelsiusToUnit(p.GetMaxTemper(), 1), 140.0f, 0.5f);
}
