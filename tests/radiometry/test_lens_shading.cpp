// Lens-shading correction: the radial profiles, the coefficient mixing, the per-pixel
// correction for every frame size and the flat-field builder.
#include "LensShading.h"
#include "qj_IRRawImgProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The expected values below take these as 640 and 480: column 639 and row 479 are the last ones,
// and a table entry is found at y * W + x.
constexpr int W = lens::TableWidth;
constexpr int H = lens::TableHeight;

// A 64 × 48 packet, zero except for word 1, which carries the switch. Pushing it turns the lens
// correction on, and the packet is not counted as a picture frame.
std::vector<uint16_t> stretchOn()
{
    std::vector<uint16_t> p(64 * 48, 0);
    p[1] = qj_IRRawImgProcess::ColumnStretchOn;
    return p;
}

// The profiles' centre is (360, 230), not the table's middle (320, 240), so the farthest corner is
// (0, 0): the root of 360² + 230² is 427.2.
TEST(LensShading, RadiusZeroIsUnityInEveryProfile)
{
    qj_IRRawImgProcess p;
    const int centre = 230 * W + 360;
    EXPECT_EQ(p.radiusMap()[centre], 0);
    EXPECT_EQ(p.radiusMap()[0], 427) << "the corner: 427.2 cut to 427";
}

// The expected values are spelled as integer arithmetic because the order matters: 4 * 200 / 290
// gives 2, hence 4098, while dividing first would give 0. The corner gives 4150 + 37 * 100 / 30 =
// 4273.
TEST(LensShading, ProfileValues)
{
    qj_IRRawImgProcess p;
    struct Case
    {
        int table, x, y, expected;
    } cases[] = {
        {0, 360, 230, 4096},
        {1, 360, 230, 4096},
        {2, 360, 230, 4096},
        // radius 200 straight below the centre, bottom-right quadrant
        {0, 360, 430, (4100 - 4096) * 200 / 290 + 4096},
        {2, 360, 430, (4150 - 4096) * 200 / 270 + 4096},
        // the corner (0, 0): radius 427, top-left, beyond r1 = 390 (T30)
        {0, 0, 0, 4150 + (427 - 390) * (4250 - 4150) / (420 - 390)},
        // (639, 0): radius 361, top-right in T70, just beyond r1 = 360
        {2, 639, 0, 4280 + (361 - 360) * (5800 - 4280) / (400 - 360)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(p.lensShadingTable(c.table)[c.y * W + c.x], c.expected) << c.table << " " << c.x << "," << c.y;
}

// The setter limits its argument to 10..200 and rebuilds the mixed table only when the limited
// value differs from the current one.
TEST(LensShading, CoefficientIsLimitedAndRebuildsOnlyOnChange)
{
    qj_IRRawImgProcess p;
    EXPECT_EQ(p.lensCoefficient(), 30);
    EXPECT_EQ(p.lensTableBuilds(), 0);
    for (int i = 0; i < W * H; i += 997)
        ASSERT_EQ(p.lensTable()[i], 4096) << "coefficient 30 at start: the table stays at 1.0";

    p.SetLensCoefficient(5);
    EXPECT_EQ(p.lensCoefficient(), 10);
    EXPECT_EQ(p.lensTableBuilds(), 1);
    // The 5 above was stored as 10, so this is no change and the build count stays at 1.
    p.SetLensCoefficient(10);
    EXPECT_EQ(p.lensTableBuilds(), 1);
    p.SetLensCoefficient(500);
    EXPECT_EQ(p.lensCoefficient(), 200);
    EXPECT_EQ(p.lensTableBuilds(), 2);

    // Mixing: c > 50 extrapolates from T70 and T50; c ≤ 50 from T50 and T30. Row 0 takes row 1.
    struct Case
    {
        int c;
    } cases[] = {{10}, {30}, {50}, {51}, {70}, {200}};
    for (const Case &k : cases) {
        p.SetLensCoefficient(k.c);
        // Row 0 is left out here because it holds a copy of row 1 instead of its own mix; the loop
        // below checks that copy.
        for (int i : {W + 5, 300 * W + 600, 479 * W + 0, 240 * W + 320}) {
            const float t30 = p.lensShadingTable(0)[i], t50 = p.lensShadingTable(1)[i], t70 = p.lensShadingTable(2)[i];
            // At c = 70 this is exactly t70 and at c = 50 exactly t50. At 200 it is t70 + 6.5 *
            // (t70 - t50); at 10 it goes a third of the T30 to T50 step beyond t30.
            const float v = k.c > 50 ? t70 + float(k.c - 70) / 20.0f * (t70 - t50) : t50 + float(k.c - 50) / 30.0f * (t50 - t30);
            EXPECT_EQ(p.lensTable()[i], int16_t(int32_t(v))) << "c " << k.c << " at " << i;
        }
        for (int x = 0; x < W; ++x)
            ASSERT_EQ(p.lensTable()[x], p.lensTable()[W + x]);
    }
}

TEST(LensShading, CorrectionOffReturnsTheInput)
{
    qj_IRRawImgProcess p;
    p.SetLensCoefficient(70);
    const int corner = 0;
    // With a factor of 4096 the corrected and the uncorrected value would be equal, and the checks
    // below could not tell on from off.
    ASSERT_NE(p.lensTable()[W + corner], 4096);
    EXPECT_FLOAT_EQ(p.CorrectPixel(25.5f, W + corner), 25.5f);
    std::vector<float> v(W * H, 25.5f);
    p.CorrectPixels(v.data(), W, H);
    EXPECT_FLOAT_EQ(v[W], 25.5f);

    auto on = stretchOn();
    p.pushPacket(on.data(), 64, 48);
    ASSERT_TRUE(p.lensCorrection());
    // The processor's frame size is the last frame's; a type 5 packet does not change it.
    EXPECT_FLOAT_EQ(p.CorrectPixel(25.5f, W + corner), 25.5f * p.lensTable()[W] / 4096.0f);
    EXPECT_FLOAT_EQ(p.CorrectPixel(25.5f, W * H), 25.5f) << "outside the frame: unchanged";
    EXPECT_FLOAT_EQ(p.CorrectPixel(25.5f, -1), 25.5f);
    // The array still holds 25.5 everywhere if the first pass changed nothing, so a single
    // multiplication is expected here. CorrectPixels works in place; calling it twice with the
    // correction on would apply the factor twice.
    p.CorrectPixels(v.data(), W, H);
    EXPECT_FLOAT_EQ(v[W * H - 1], 25.5f * p.lensTable()[W * H - 1] / 4096.0f);
}

// A pixel is mapped through its centre, (x + 0.5) * W / width, cut to an integer. With 3 rows, the
// first lands on 0.5 * 160 = 80 and the last on 2.5 * 160 = 400; a single pixel lands on the
// middle, (320, 240).
TEST(LensShading, OtherFrameSizesStayInsideTheTables)
{
    struct Case
    {
        int width, height, first, last; // table entries of the first and the last pixel
    } cases[] = {
        {384, 288, 0, W * H - 1},
        {1024, 768, 0, W * H - 1},
        {640, 480, 0, W * H - 1},
        {1, 1, 240 * W + 320, 240 * W + 320},
        {1000, 3, 80 * W, 400 * W + 639},
    };
    for (const Case &c : cases) {
        auto p = std::make_unique<qj_IRRawImgProcess>();
        p->SetLensCoefficient(70);
        auto on = stretchOn();
        p->pushPacket(on.data(), 64, 48);
        // The 1 × 1 case pushes no picture: its buffer has no word 1 to mark. CorrectPixels can
        // still be checked, as it is given the size.
        if (c.width >= 20 && c.height >= 3) {
            std::vector<uint16_t> frame(size_t(c.width) * c.height, 6000);
            frame[0] = 200;
            frame[1] = qj_IRRawImgProcess::PictureFrame;
            ASSERT_EQ(p->pushPacket(frame.data(), c.width, c.height), 1);
            ASSERT_EQ(p->width(), c.width);
        }
        std::vector<float> v(size_t(c.width) * c.height, 10.0f);
        p->CorrectPixels(v.data(), c.width, c.height);
        // Nearest position by pixel centres.
        EXPECT_FLOAT_EQ(v.back(), 10.0f * p->lensTable()[c.last] / 4096.0f) << c.width;
        EXPECT_FLOAT_EQ(v.front(), 10.0f * p->lensTable()[c.first] / 4096.0f) << c.width;
        // CorrectPixel takes only an index and relies on the size of the last picture pushed, so
        // it is compared only where one was pushed.
        if (c.width >= 20) {
            const int last = c.width * c.height - 1;
            EXPECT_FLOAT_EQ(p->CorrectPixel(10.0f, last), v.back());
        }
    }
    EXPECT_EQ(lens::tableIndex(384 * 288 - 1, 384, 288), W * H - 1);
    // Pixel (192, 144): 192.5 * 640 / 384 = 320.8 and 144.5 * 480 / 288 = 240.8, both cut. The
    // next call passes an index one past the last pixel and gets -1.
    EXPECT_EQ(lens::tableIndex(192 + 144 * 384, 384, 288), 240 * W + 320);
    EXPECT_EQ(lens::tableIndex(1024 * 768, 1024, 768), -1);
}

TEST(LensShading, FlatFieldBuilderFollowsTheMeasuredMeans)
{
    std::vector<int16_t> field(W * H, 4096); // unmeasured
    // Both ends of the row and column ranges are included.
    const auto fill = [&](int r0, int r1, int c0, int c1, int v) {
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x)
                field[y * W + x] = int16_t(v);
    };
    fill(210, 269, 290, 349, 4000); // centre
    fill(220, 259, 10, 29, 4300);   // left
    fill(0, 19, 300, 339, 4200);    // top
    fill(220, 259, 610, 629, 4100); // right
    fill(460, 479, 300, 339, 4400); // bottom
    std::vector<uint16_t> radius(W * H);
    lens::buildCentredRadiusMap(radius.data(), W, H);
    // The top-left corner ring measured at 4,500; the other corners unmeasured.
    for (int y = 0; y < H / 2; ++y)
        for (int x = 0; x < W / 2; ++x)
            if (radius[y * W + x] >= 376 && radius[y * W + x] <= 389)
                field[y * W + x] = 4500;

    // Starts at 0, a value no case expects, so an entry the builder failed to write would show.
    std::vector<int16_t> table(W * H, 0);
    lens::buildLensTablesFromFlatField(table.data(), field.data(), radius.data(), W, H);

    // Each axis profile runs linearly from the centre mean to the patch mean over the distance
    // between them: 320 - 20 = 300 columns sideways, 240 - 10 = 230 rows up or down.
    const auto left = [](int k) { return 4000 + k * 300 / 300; };
    const auto top = [](int k) { return 4000 + k * 200 / 230; };
    const auto right = [](int k) { return 4000 + k * 100 / 300; };
    const auto bottom = [](int k) { return 4000 + k * 400 / 230; };
    // Between the axes the two profiles are weighted by the offsets: (400, 300) lies 80 right and
    // 60 down at radius 100, so (4173 * 60 + 4033 * 80) / 140 = 4093. Beyond radius 330 the mean
    // of both profiles at 329 runs towards the corner target, reached at 390 and extrapolated past
    // it: 4307 + 193 * 70 / 60 = 4532 at (0, 0).
    struct Case
    {
        const char *what;
        int x, y, expected;
    } cases[] = {
        {"centre: mean of bottom and right", 320, 240, (bottom(0) + right(0)) / 2},
        {"left on the horizontal axis", 100, 240, left(220)},
        {"top on the vertical axis", 320, 100, top(140)},
        {"top-left diagonal blend", 220, 140, (top(141) * 100 + left(141) * 100) / 200},
        {"bottom-right blend", 400, 300, (bottom(100) * 60 + right(100) * 80) / 140},
        {"top-left corner profile", 0, 0,
         (top(329) + left(329)) / 2 + (4500 - (top(329) + left(329)) / 2) * (400 - 330) / 60},
        {"bottom-right corner, unmeasured target 4,096", 639, 479,
         (bottom(329) + right(329)) / 2 + (4096 - (bottom(329) + right(329)) / 2) * (398 - 330) / 60},
    };
    for (const Case &c : cases)
        EXPECT_EQ(table[c.y * W + c.x], c.expected) << c.what << " r=" << radius[c.y * W + c.x];
}

} // namespace
