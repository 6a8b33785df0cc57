// The image analysis editor's lines, boxes and circles, the palette menu and the range ruler,
// offscreen over radiometric ramps whose temperatures come from the measurement library.
#include "DlgItemFlagProInterface.h"
#include "EditImageGraphicsItem.h"
#include "EditImageGraphicsScene.h"
#include "EditImageGraphicsView.h"
#include "EditImageItemCircle.h"
#include "EditImageItemLine.h"
#include "EditImageItemPoint.h"
#include "EditImageItemRect.h"
#include "EditImageShapeText.h"
#include "JpgPlusImg.h"
#include "PaletteTable.h"
#include "PictureColouring.h"
#include "PictureFixture.h"
#include "TempUnits.h"
#include "WidgetEditImage.h"
#include "ui_WidgetEditImage.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <cmath>
#include <future>
#include <memory>
#include <set>

namespace {

// The frame size that ramp, picture and the expected values share. Expected positions after a
// quarter turn are worked out from H, and pixel edges are tested right up to W and H, so a change
// here shifts those cases too.
constexpr int W = 384;
constexpr int H = 288;

// The temperature rises along x only, so a pixel's expected value depends on its column alone. The
// tests rely on this when they read row 0 in place of the row a line really passes through.
std::vector<int16_t> ramp(float from = 20.0f, float to = 60.0f)
{
    return PictureFixture::rampFrame(W, H, from, to);
}

// Rows are stored one after another, so pixel (x, y) is at y * W + x; for example (3, 1) is sample
// 387. The expected temperatures go through the fixture's conversion and not through the editor's
// measuring code.
float celsiusAt(const std::vector<int16_t> &raw, int x, int y)
{
    return PictureFixture::celsiusFor(raw[size_t(y * W + x)]);
}

// The calibration block goes in together with the raw samples, and the tests that measure assert
// isRadiometric() on the result first. The caller owns the picture; the scene tests pass it on by
// reference as *picture(...).
std::unique_ptr<JpgPlusImg> picture(const std::vector<int16_t> &raw)
{
    auto p = std::make_unique<JpgPlusImg>();
    PictureFixture::fill(*p, W, H, raw, PictureFixture::calibrationBlock());
    return p;
}

// The parameters come as lines, boxes, spots, while SetMtObjects wants spots, lines, boxes. The
// lists have types of their own, so a mix-up does not compile.
QString writePicture(const QString &path, const LineInfoList &lines = {}, const RectInfoList &boxes = {},
                     const PointInfoList &spots = {})
{
    auto p = picture(ramp());
    p->SetMtObjects(spots, lines, boxes);
    std::shared_future<bool> written;
    // Save reports its real outcome through the future, so get() is called to wait for the write
    // before the path is handed back for loading. The && keeps get() from being called on an empty
    // future when Save itself refuses.
    EXPECT_TRUE(p->Save(path, false, &written) && written.get());
    return path;
}

// Centre of raw pixel (x, y) as a relative coordinate.
QPointF rel(double x, double y)
{
    // Adding a half puts the point in the middle of the pixel, clear of its edges, so a small
    // rounding error cannot move it to a neighbour. rel(3, 1) is (3.5 / 384, 1.5 / 288).
    return QPointF((x + 0.5) / W, (y + 0.5) / H);
}

// A scene with a view of fixed size and no window shown. The view is declared after the scene, so
// it is destroyed first and never outlives the scene it points to.
struct SceneInView
{
    EditImageGraphicsScene scene;
    EditImageGraphicsView view;
    SceneInView()
    {
        view.setScene(&scene);
        view.resize(1000, 600);
        scene.FitToView(1000, 600);
    }
    EditImageGraphicsItem *item() { return scene.GetImageItem(); }
    // Turns a relative coordinate into a scene one. The scene rectangle is read at each call, so
    // points must be worked out after the picture is set if setting it changes that rectangle.
    QPointF toScene(const QPointF &r) const
    {
        const QRectF s = scene.sceneRect();
        return QPointF(r.x() * s.width(), r.y() * s.height());
    }
    // Scene point of raw pixel corner (x, y).
    QPointF pixel(double x, double y) const { return toScene(QPointF(x / W, y / H)); }
};

LineInfo lineRecord(int emissX1000 = 1000)
{
    LineInfo r;
    r.line.EmissX1000 = uint16_t(emissX1000);
    r.line.BKTemper = 20.0f;
    r.line.ObjDistX10 = 0;
    return r;
}

// The same neutral parameters as lineRecord, so that box results too can be compared directly with
// celsiusFor.
RectInfo boxRecord()
{
    RectInfo r;
    r.box.EmissX1000 = 1000;
    r.box.BKTemper = 20.0f;
    r.box.ObjDistX10 = 0;
    return r;
}

// Calls LineStats directly with relative end points. The expected maximum, minimum and average are
// built from the raw columns each line passes, so direction must not matter and a line that leaves
// the picture must be refused.
TEST(EditorShapes, LineStatsAlongTheRampAgainstTheLibrarysTemperatures)
{
    const std::vector<int16_t> raw = ramp();
    SceneInView s;
    s.scene.SetJpgPlusImg(*picture(raw));
    ASSERT_TRUE(s.item()->isRadiometric());
    struct Case
    {
        const char *name;
        QPointF a, b;
        bool ok;
        std::vector<int> xs; // raw columns the walk passes (the ramp changes along x only)
    };
    // The upright line covers rows 5 to 50, which makes 46 samples of column 10. In the one-pixel
    // case 5.2 and 5.7 both fall in column 5, so there is no line to walk. The long diagonal
    // leaves its columns empty here and has them filled in below.
    const Case cases[] = {
        {"(0,0)-(3,1), 4 pixels", rel(0, 0), rel(3, 1), true, {0, 1, 2, 3}},
        {"backwards", rel(3, 1), rel(0, 0), true, {0, 1, 2, 3}},
        {"upright", rel(10, 5), rel(10, 50), true, std::vector<int>(46, 10)},
        {"long diagonal", rel(100, 20), rel(140, 60), true, {}},
        {"both ends on one pixel", QPointF(5.2 / W, 5.2 / H), QPointF(5.7 / W, 5.1 / H), false, {}},
        {"end 2 past the right edge", rel(10, 10), QPointF(1.0, 0.5), false, {}},
        {"end 1 above the top", QPointF(0.5, -0.01), rel(10, 10), false, {}},
    };
    for (const Case &c : cases) {
        LineInfo r = lineRecord();
        // An impossible temperature goes in first, so that a refused line can be shown to leave
        // the record as it was instead of writing a half-finished result.
        r.line.MaxTemper = r.line.MinTemper = r.line.AvgTemper = -99.0f;
        const bool ok = s.item()->LineStats(c.a.x(), c.a.y(), c.b.x(), c.b.y(), r);
        ASSERT_EQ(ok, c.ok) << c.name;
        if (!ok) {
            EXPECT_EQ(r.line.MaxTemper, -99.0f) << c.name;
            continue;
        }
        // Refused cases have already gone on to the next one, so an empty list here belongs to the
        // long diagonal. Its columns run from 100 to 140 with both ends counted, which is 41
        // samples.
        std::vector<int> xs = c.xs;
        if (xs.empty())
            for (int x = 100; x <= 140; ++x)
                xs.push_back(x);
        // The start values lie far outside the ramp, so the first sample replaces both of them.
        float maxC = -1e9f, minC = 1e9f;
        double sum = 0;
        for (int x : xs) {
            const float t = celsiusAt(raw, x, 0);
            maxC = std::max(maxC, t);
            minC = std::min(minC, t);
            sum += double(t);
        }
        EXPECT_FLOAT_EQ(r.line.MaxTemper, maxC) << c.name;
        EXPECT_FLOAT_EQ(r.line.MinTemper, minC) << c.name;
        // The mean is summed here in double and only then made a float. The fixed tolerance of
        // 1e-4 leaves room for a different order or precision of adding, while the extremes are
        // single samples and are held to float equality.
        EXPECT_NEAR(r.line.AvgTemper, float(sum / xs.size()), 1e-4) << c.name;
    }
}

TEST(EditorShapes, LabelTextsInEveryUnit)
{
    // TempUnit is global and other tests depend on it, so its value is kept here and put back at
    // the end.
    const int saved = TempUnit;
    struct Case
    {
        int unit;
        int displayed;
        QString text;
    };
    // Maximum 40.0, minimum 25.0, average 30.0 (Celsius).
    const Case cases[] = {
        {0, 0, "Max 40.0"}, {0, 1, "Min 25.0"},   {0, 2, "Avg 30.0"},   {0, 3, "Δ= 15.0"},
        {1, 0, "Max 104.0"}, {1, 1, "Min 77.0"},  {1, 2, "Avg 86.0"},   {1, 3, "Δ= 27.0"},
        {2, 0, "Max 313.1"}, {2, 1, "Min 298.1"}, {2, 2, "Avg 303.1"},  {2, 3, "Δ= 15.0"},
        {0, 7, "kept"},
    };
    for (const Case &c : cases) {
        TempUnit = c.unit;
        // A displayed value outside 0 to 3 gives back the text passed in last, which the case with
        // 7 checks.
        EXPECT_EQ(ShapeValueText(c.displayed, 40.0f, 25.0f, 30.0f, QStringLiteral("kept")), c.text)
            << c.unit << " " << c.displayed;
    }
    // The loop uses EXPECT and not ASSERT, so a wrong text does not end the test before the unit
    // is restored.
    TempUnit = saved;
}

// Mouse events on the viewport with the left button held while moving.
void drag(QGraphicsView *view, const QPointF &from, const QPointF &to)
{
    // A graphics view takes its mouse input through the viewport, so the events go there and not
    // to the view itself. mapFromScene rounds to whole pixels, which is why callers compare the
    // resulting positions with a tolerance.
    QWidget *vp = view->viewport();
    const QPoint a = view->mapFromScene(from), b = view->mapFromScene(to);
    QTest::mousePress(vp, Qt::LeftButton, {}, a);
    for (int i = 1; i <= 4; ++i) {
        // Multiplying before dividing makes the fourth step land exactly on b. From (0, 0) to
        // (100, 40) the moves go to (25, 10), (50, 20), (75, 30) and (100, 40).
        const QPoint p = a + (b - a) * i / 4;
        // A move event has no button of its own, so the first button argument is NoButton; the
        // held left button is in the second. Without it the move would look like hovering and not
        // like a drag.
        QMouseEvent move(QEvent::MouseMove, p, vp->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
    }
    QTest::mouseRelease(vp, Qt::LeftButton, {}, b);
}

// Runs the drawing tools as a user would: choose the tool, drag on the viewport, then look at the
// shape, the tool state, the result table and the effect of deleting.
TEST(EditorShapes, LinesAndBoxesDrawnThroughTheViewport)
{
    QTemporaryDir dir;
    WidgetEditImage dialog;
    dialog.resize(1400, 720);
    // The file mode is set from the suffix before the list is loaded, the same order as in the
    // other tests that open files. The temporary directory is declared before the dialog, so the
    // picture stays on disk while the dialog lives.
    dialog.SetFileModeBySuffix(dir.filePath("a.jpg"));
    dialog.SetFileList({writePicture(dir.filePath("a.jpg"))}, 0);
    dialog.show();
    // The drags below are mapped through the view, so the window must have its real layout first;
    // a later resize would change where the points fall.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "not within 5 s";
    EditImageGraphicsScene *scene = dialog.scene();
    QGraphicsView *view = dialog.form()->_graphicsView;
    auto at = [&](double rx, double ry) {
        const QRectF r = scene->sceneRect();
        return QPointF(rx * r.width(), ry * r.height());
    };
    // Two spots first: lines and boxes number on their own.
    scene->AddSpotAt(at(0.1, 0.1));
    scene->AddSpotAt(at(0.2, 0.1));

    dialog.on__btnToolDrawLine_clicked();
    drag(view, at(0.2, 0.3), at(0.6, 0.5));
    // An ASSERT, since the next line takes element 0 and must not run on an empty list.
    ASSERT_EQ(scene->lines().size(), 1);
    EditImageItemLine *line = scene->lines().at(0);
    EXPECT_EQ(line->labelName(), QStringLiteral("Li1"));
    QPointF a, b;
    line->GetRelEnds(a, b);
    // Two scene units expressed as a fraction of the scene width, since GetRelEnds and
    // GetRelCorners answer in relative coordinates.
    const double tol = 2.0 / scene->sceneRect().width(); // a view pixel
    EXPECT_NEAR(a.x(), 0.2, tol);
    EXPECT_NEAR(a.y(), 0.3, tol);
    EXPECT_NEAR(b.x(), 0.6, tol); // the drag stretched end 2
    EXPECT_NEAR(b.y(), 0.5, tol);
    EXPECT_TRUE(line->valueText().startsWith(QStringLiteral("Max "))) << line->valueText().toStdString();
    // One finished shape ends the drawing mode: the select tool is checked again and the mode is
    // back to 0. The box below therefore has to choose its own tool first.
    EXPECT_TRUE(dialog.form()->_btnToolSelect->isChecked());
    EXPECT_EQ(scene->GetDrawMode(), 0);

    // Drawing a box from its press point to the lower right: corner 3 ends there, corner 1
    // stays at the press point.
    dialog.on__btnToolDrawRect_clicked();
    drag(view, at(0.3, 0.2), at(0.5, 0.4));
    ASSERT_EQ(scene->boxes().size(), 1);
    EditImageItemRect *box = scene->boxes().at(0);
    EXPECT_EQ(box->labelName(), QStringLiteral("Bx1"));
    // Corner numbers belong to the handles and not to fixed places. In this drawn box corner 1 is
    // the upper left and corner 3 the lower right, while a box made by AddBoxAt has corners 0 and
    // 2 there.
    const auto corners = box->GetRelCorners();
    EXPECT_NEAR(corners[3].x(), 0.5, tol);
    EXPECT_NEAR(corners[3].y(), 0.4, tol);
    EXPECT_NEAR(corners[1].x(), 0.3, tol);
    EXPECT_NEAR(corners[1].y(), 0.2, tol);
    EXPECT_FALSE(box->valueText().isEmpty());

    // A click without a drag leaves no line, box or circle, and the select tool is back.
    for (auto tool : {&WidgetEditImage::on__btnToolDrawLine_clicked, &WidgetEditImage::on__btnToolDrawRect_clicked,
                      &WidgetEditImage::on__btnToolDrawCircle_clicked}) {
        (dialog.*tool)();
        // Press and release fall on the same pixel with no move between them, so the shape never
        // gets a size and must not stay in the scene. Each tool is chosen anew because the click
        // ends its mode.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->mapFromScene(at(0.7, 0.7)));
        EXPECT_EQ(scene->GetDrawMode(), 0);
    }
    // The one line and one box are those dragged above; the clicks have added nothing.
    EXPECT_EQ(scene->lines().size(), 1);
    EXPECT_EQ(scene->boxes().size(), 1);
    EXPECT_TRUE(scene->circles().isEmpty());

    // The results come to the table: spots, then lines and boxes with three rows each.
    dialog.slot_updateMt();
    EXPECT_EQ(dialog.lineResults().size(), 1);
    EXPECT_EQ(dialog.rectResults().size(), 1);
    // Two spots with one row each, then three rows for the line and three for the box, make 8. The
    // line therefore starts at row 2 and the box at row 2 + 3 = 5.
    EXPECT_EQ(dialog.form()->_tableWidgetMeasuring->rowCount(), 8);
    EXPECT_EQ(dialog.form()->_tableWidgetMeasuring->item(2, 0)->text(), QStringLiteral("Li1\tMax"));
    EXPECT_EQ(dialog.form()->_tableWidgetMeasuring->item(5, 0)->text(), QStringLiteral("Bx1\tMax"));

    // Delete the selected line only; Delete All leaves the picture.
    scene->clearSelection();
    // deleteCurItem works on the selection. It was cleared just before, so a box still selected
    // from drawing is not deleted along with the line.
    line->setSelected(true);
    scene->deleteCurItem();
    EXPECT_TRUE(scene->lines().isEmpty());
    EXPECT_EQ(scene->boxes().size(), 1);
    scene->deleteAllItem();
    EXPECT_TRUE(scene->boxes().isEmpty() && scene->spots().isEmpty());
    EXPECT_NE(scene->GetImageItem(), nullptr);
    // Deleting must also give the numbers back; a number left in these sets would stay taken
    // although no shape has it.
    EXPECT_TRUE(scene->lineNumbers().empty() && scene->boxNumbers().empty());
}

// Checks where a line can be grabbed: in a narrow band around it, and in a small square when both
// its ends coincide and there is no direction to build a band along.
TEST(EditorShapes, LineHitBandAndDegenerateSquare)
{
    SceneInView s;
    s.scene.SetJpgPlusImg(*picture(ramp()));
    EditImageItemLine *line = s.scene.AddLineAt(QPointF(100, 100), QPointF(300, 100));
    // items(p) also returns the picture and any other item under the point, so the hit is decided
    // by looking for this one line in the list.
    auto hits = [&](EditImageItemLine *l, QPointF p) {
        for (QGraphicsItem *i : s.scene.items(p))
            if (i == l)
                return true;
        return false;
    };
    struct Case
    {
        QPointF p;
        bool hit;
    };
    // The line lies at y 100 from x 100 to 300. Points 4 units above and below must hit, while 6.5
    // below and 7 above must miss, so the band ends somewhere between. The last point is level
    // with the line but 20 units past its end.
    for (const Case &c : {Case{{200, 100}, true}, Case{{200, 104}, true}, Case{{200, 96}, true},
                          Case{{200, 106.5}, false}, Case{{200, 93}, false}, Case{{320, 100}, false}})
        EXPECT_EQ(hits(line, c.p), c.hit) << c.p.x() << "," << c.p.y();
    // Both ends on one point: the 10 x 10 square to the lower right of it.
    EditImageItemLine *dot = s.scene.AddLineAt(QPointF(150, 200), QPointF(150, 200));
    for (const Case &c : {Case{{151, 201}, true}, Case{{159, 209}, true}, Case{{148, 198}, false},
                          Case{{161, 205}, false}})
        EXPECT_EQ(hits(dot, c.p), c.hit) << c.p.x() << "," << c.p.y();
    // Such a line can still be grabbed and moved, but it has nothing to measure, so it shows an
    // empty value and not an old or made-up one.
    EXPECT_FALSE(dot->UpdateMt()); // a walk of one pixel
    EXPECT_TRUE(dot->valueText().isEmpty());
}

// Compares RectStats with a plain loop over the raw samples. The test fixes two rules: how box
// edges are rounded to pixel edges, and that the average is taken over raw values before it is
// turned into a temperature.
TEST(EditorShapes, BoxStatsAreTheTemperaturesOfTheRegionsGrays)
{
    const std::vector<int16_t> raw = ramp();
    SceneInView s;
    s.scene.SetJpgPlusImg(*picture(raw));
    struct Case
    {
        const char *name;
        double x0, y0, x1, y1; // raw pixel edges
        bool ok;
    };
    // Edges are rounded first and checked afterwards. A right edge of 384.4 becomes 384 and is
    // accepted; 384.5 becomes 385 and is refused. From 40.2 to 40.4 both edges become 40, which
    // leaves no column to measure, so that is refused too.
    const Case cases[] = {
        {"inside", 10, 20, 50, 60, true},
        {"whole frame", 0, 0, W, H, true},
        {"one pixel at the corner", W - 1, H - 1, W, H, true},
        {"one pixel past the right edge", 300, 10, W + 1, 40, false},
        {"one pixel past the bottom", 10, 200, 40, H + 1, false},
        {"edges to the nearest pixel edge", 300.4, 9.6, W + 0.4, 40.2, true},
        {"past the edge after rounding", 300.5, 10, W + 0.5, 40, false},
        {"from the last column one pixel past the edge", W - 0.3, 10, W + 1.2, 40, false},
        {"no width after rounding", 40.2, 10, 40.4, 40, false},
        {"left of the picture", -1, 10, 40, 40, false},
    };
    for (const Case &c : cases) {
        RectInfo r = boxRecord();
        // RectStats takes left, top, width and height as fractions of the picture, unlike
        // LineStats, which takes two end points. The cases hold edges, so the size is worked out
        // here.
        const bool ok = s.item()->RectStats(c.x0 / W, c.y0 / H, (c.x1 - c.x0) / W, (c.y1 - c.y0) / H, r);
        ASSERT_EQ(ok, c.ok) << c.name;
        if (!ok)
            continue;
        // The sum needs 64 bits: the whole frame has 384 * 288 = 110592 samples, and at up to
        // 32767 each they can add up to about 3.6 thousand million, more than a 32-bit integer
        // holds.
        int64_t sum = 0;
        int16_t lo = INT16_MAX, hi = INT16_MIN;
        int n = 0;
        // Rounds halves upwards, so 300.4 gives 300 and 300.5 gives 301. The loops below include
        // the first edge and leave out the second, so a box from 10 to 50 covers columns 10 to 49.
        auto edge = [](double v) { return int(std::floor(v + 0.5)); };
        for (int y = edge(c.y0); y < edge(c.y1); ++y)
            for (int x = edge(c.x0); x < edge(c.x1); ++x) {
                const int16_t v = raw[size_t(y * W + x)];
                sum += v;
                lo = std::min(lo, v);
                hi = std::max(hi, v);
                ++n;
            }
        EXPECT_FLOAT_EQ(r.box.MaxTemper, PictureFixture::celsiusFor(hi)) << c.name;
        EXPECT_FLOAT_EQ(r.box.MinTemper, PictureFixture::celsiusFor(lo)) << c.name;
        // The mean raw value is cut to a whole number and then converted, so samples 100 and 101
        // count as 100. Averaging the single temperatures instead could give a slightly different
        // result.
        EXPECT_FLOAT_EQ(r.box.AvgTemper, PictureFixture::celsiusFor(int16_t(double(sum) / n))) << c.name;
    }
    // A box partly off the picture shows no value.
    EditImageItemRect *box = s.scene.AddBoxAt(QRectF(s.pixel(350, 100), s.pixel(420, 150)));
    // The right edge at column 420 is beyond 384, so the measurement is refused as a whole and not
    // limited to the part that is on the picture. The box stays in the scene and keeps its number.
    EXPECT_FALSE(box->UpdateMt());
    EXPECT_TRUE(box->valueText().isEmpty());
    EXPECT_EQ(box->labelName(), QStringLiteral("Bx1"));
}

// Drags one corner past the opposite one and checks the position of each corner, the bounding
// rectangle and the relative corners. Further down it moves whole shapes and line ends, where the
// label must stay in place.
TEST(EditorShapes, CornerCrossingKeepsAPositiveBoxAndTheDraggedCornerUnderThePointer)
{
    SceneInView s;
    s.scene.SetJpgPlusImg(*picture(ramp()));
    const QPointF tl(100, 100), br(300, 200);
    struct Case
    {
        int a;       // the dragged corner
        QPointF to;  // where it is dropped
        std::array<QPointF, 4> want; // corners 0..3 afterwards
    };
    const double L = 100, T = 100; // the corner that stays (opposite of a = 2)
    // Normally corner 1 has the x of corner 2 and the y of corner 0. When the drag crosses one
    // axis, corners 1 and 3 change places: with corner 2 at (400, 50), corner 1 goes to (100, 50)
    // and corner 3 to (400, 100). When both axes are crossed the usual rule fits again. The
    // corners thus keep running clockwise on screen.
    const Case cases[] = {
        // corner 2 dragged from the bottom right, opposite corner 0 at (100, 100)
        {2, {400, 300}, {{{L, T}, {400, T}, {400, 300}, {L, 300}}}},
        {2, {400, 50}, {{{L, T}, {L, 50}, {400, 50}, {400, T}}}},
        {2, {50, 300}, {{{L, T}, {L, 300}, {50, 300}, {50, T}}}},
        {2, {50, 50}, {{{L, T}, {50, T}, {50, 50}, {L, 50}}}},
        // corner 0 dragged from the top left, opposite corner 2 at (300, 200)
        {0, {350, 250}, {{{350, 250}, {300, 250}, {300, 200}, {350, 200}}}},
        {0, {350, 150}, {{{350, 150}, {350, 200}, {300, 200}, {300, 150}}}},
        {0, {250, 250}, {{{250, 250}, {250, 200}, {300, 200}, {300, 250}}}},
        {0, {150, 150}, {{{150, 150}, {300, 150}, {300, 200}, {150, 200}}}},
    };
    for (const Case &c : cases) {
        EditImageItemRect *box = s.scene.AddBoxAt(QRectF(tl, br));
        EditImageItemHandle *corner = box->corner(c.a);
        // A handle's position is in the coordinates of its box, so the scene point is mapped
        // first. Nothing else is called: moving the handle alone must make the box lay out its
        // other corners and its rectangle.
        corner->setPos(box->mapFromScene(c.to));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(box->corner(i)->scenePos().x(), c.want[size_t(i)].x(), 1e-9) << c.a << " corner " << i;
            EXPECT_NEAR(box->corner(i)->scenePos().y(), c.want[size_t(i)].y(), 1e-9) << c.a << " corner " << i;
        }
        const QRectF r = box->mapRectToScene(box->boundingRect());
        EXPECT_GT(r.width(), 0);
        EXPECT_GT(r.height(), 0);
        // After a crossing corner 0 may lie to the right of corner 2 or below it, so the rectangle
        // built from them can have a negative size. normalized() turns (100, 100) to (50, 50) into
        // left 50, top 50, 50 x 50.
        const QRectF want = QRectF(c.want[0], c.want[2]).normalized();
        EXPECT_NEAR(r.left(), want.left(), 1e-9);
        EXPECT_NEAR(r.top(), want.top(), 1e-9);
        EXPECT_NEAR(r.width(), want.width(), 1e-9);
        EXPECT_NEAR(r.height(), want.height(), 1e-9);
        // The relative corners follow.
        const QRectF scene = s.scene.sceneRect();
        const auto relCorners = box->GetRelCorners();
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(relCorners[size_t(i)].x() * scene.width(), c.want[size_t(i)].x(), 1e-6);
        // Deleting a graphics item also takes it out of its scene, so each case starts with a
        // fresh box at the same place.
        delete box;
    }
    // Dragged level with the opposite corner: height 0, the other corners unmoved.
    EditImageItemRect *box = s.scene.AddBoxAt(QRectF(tl, br));
    // The drop has the same y as corner 0, which gives neither an upright nor a crossed box.
    // Corner 1 stays at x 300 and does not follow to 400; it and corner 3 keep their old places.
    box->corner(2)->setPos(box->mapFromScene(QPointF(400, 100)));
    EXPECT_DOUBLE_EQ(box->boundingRect().height(), 0.0);
    EXPECT_EQ(box->corner(1)->scenePos(), QPointF(300, 100));
    EXPECT_EQ(box->corner(3)->scenePos(), QPointF(100, 200));

    // Moving the whole box: same rectangle and label place, relative corners move with it.
    EditImageItemRect *moved = s.scene.AddBoxAt(QRectF(tl, br));
    const QRectF before = moved->boundingRect();
    const QPointF label = moved->labelPos();
    const auto relBefore = moved->GetRelCorners();
    // boundingRect and labelPos are in the box's own coordinates and must not change when the box
    // is moved. The relative corners refer to the picture, so they shift by 30 and 20 divided by
    // the scene size.
    moved->setPos(moved->pos() + QPointF(30, 20));
    EXPECT_EQ(moved->boundingRect(), before);
    EXPECT_EQ(moved->labelPos(), label);
    const QRectF scene = s.scene.sceneRect();
    const auto relAfter = moved->GetRelCorners();
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(relAfter[size_t(i)].x(), relBefore[size_t(i)].x() + 30 / scene.width(), 1e-9);
        EXPECT_NEAR(relAfter[size_t(i)].y(), relBefore[size_t(i)].y() + 20 / scene.height(), 1e-9);
    }
    // A line body moved: both ends follow, the label keeps its place on the line.
    EditImageItemLine *line = s.scene.AddLineAt(QPointF(50, 60), QPointF(150, 90));
    QPointF a0, b0, a1, b1;
    line->GetRelEnds(a0, b0);
    line->setPos(line->pos() + QPointF(10, 5));
    line->GetRelEnds(a1, b1);
    EXPECT_NEAR(a1.x() - a0.x(), 10 / scene.width(), 1e-9);
    EXPECT_NEAR(b1.y() - b0.y(), 5 / scene.height(), 1e-9);
    // The label position is relative to the line item, so the same (20, -10) after the move means
    // that the label has travelled with the line.
    EXPECT_EQ(line->labelPos(), QPointF(20, -10));
    // Dragging end 1 leaves the label where it was.
    line->end1()->setPos(line->end1()->pos() + QPointF(-20, 7));
    EXPECT_EQ(line->labelPos(), QPointF(20, -10));
    QPointF a2, b2;
    line->GetRelEnds(a2, b2);
    EXPECT_NEAR(a2.x() - a1.x(), -20 / scene.width(), 1e-9);
    // Compared exactly, without a tolerance: moving end 1 must leave end 2 alone.
    EXPECT_EQ(b2, b1);
}

// Opens the saved picture and gives its line and box records as the scene measures them.
struct Stored
{
    LineInfoList lines;
    RectInfoList boxes;
    int circles = 0;
};

// Loads the file into a new scene, so nothing from the dialog that wrote it can hide a loss. The
// lists come from GatherMtObjects and so hold measured values. The spots are collected because the
// call fills three lists, and are then dropped.
Stored reopen(const QString &path)
{
    SceneInView s;
    EXPECT_TRUE(s.scene.LoadFile(path));
    Stored out;
    PointInfoList points;
    s.scene.GatherMtObjects(points, out.lines, out.boxes);
    out.circles = s.scene.circles().size();
    return out;
}

// exec() blocks in its own event loop, so the action is queued beforehand and runs once that loop
// has started. The action has to close the dialog, or exec() does not return. With the dialog as
// context the call is dropped if the dialog goes away first.
int execWith(WidgetEditImage &dialog, std::function<void()> action)
{
    QTimer::singleShot(0, &dialog, action);
    return dialog.exec();
}

// A box or circle given a rectangle draws that rectangle, its corners at its corners, even
// when it was laid out elsewhere before.
template <class Shape>
void expectDrawsTheGivenRectangle(EditImageGraphicsScene &scene, Shape *shape, const QRectF &given)
{
    // The shape is laid out at (10, 10) to (20, 20) before SetRect is called, so any position or
    // corner left over from that first layout would show up as a wrong rectangle. The function
    // takes over the shape it is given and deletes it at the end.
    scene.addItem(shape);
    shape->SetCorners(QPointF(10, 10), QPointF(20, 10), QPointF(20, 20), QPointF(10, 20));
    shape->SetRect(given.x(), given.y(), given.width(), given.height());
    EXPECT_EQ(shape->mapRectToScene(shape->boundingRect()), given);
    EXPECT_EQ(shape->corner(0)->scenePos(), given.topLeft());
    EXPECT_EQ(shape->corner(2)->scenePos(), given.bottomRight());
    delete shape;
}

TEST(EditorShapes, BoxesAndCirclesDrawTheRectangleTheyAreGiven)
{
    SceneInView s;
    s.scene.SetJpgPlusImg(*picture(ramp()));
    // The second rectangle has height 0. It must be kept as it is, with corner 0 at (200, 150) and
    // corner 2 at (260, 150), and must not be dropped or given a default size.
    const QRectF given[] = {QRectF(40, 30, 120, 80), QRectF(200, 150, 60, 0)};
    for (const QRectF &r : given) {
        SCOPED_TRACE(QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString());
        expectDrawsTheGivenRectangle(s.scene, new EditImageItemRect(&s.scene), r);
        expectDrawsTheGivenRectangle(s.scene, new EditImageItemCircle, r);
    }
}

// Follows stored shapes through opening, adding more, an optional quarter turn, saving and opening
// again. The raw positions and temperatures gathered before the save must match what the reopened
// file gives.
TEST(EditorShapes, StoredLinesAndBoxesComeBackAtTheirRawPositionsAlsoAfterAQuarterTurn)
{
    QTemporaryDir dir;
    for (int turns : {0, 1}) {
        // Each round writes a file of its own, so the turned picture is not built on the file
        // saved in the round before. The last argument of line and box is the displayed value: 1
        // shows as Min and 2 as Avg.
        const QString path = writePicture(dir.filePath(QStringLiteral("t%1.jpg").arg(turns)),
                                          {PictureFixture::line(0, 10, 20, 200, 120, 1)},
                                          {PictureFixture::box(0, 40, 50, 90, 100, 2)},
                                          {PictureFixture::spot(0, 123, 45)});
        // Declared outside the inner block because they are compared after the dialog is gone.
        LineInfoList lines;
        RectInfoList boxes;
        {
            WidgetEditImage dialog;
            dialog.SetFileModeBySuffix(path);
            dialog.SetFileList({path}, 0);
            EditImageGraphicsScene *scene = dialog.scene();
            ASSERT_EQ(scene->lines().size(), 1);
            ASSERT_EQ(scene->boxes().size(), 1);
            EXPECT_EQ(scene->lines().at(0)->record().line.StartPt.x, 10);
            EXPECT_EQ(scene->boxes().at(0)->record().box.DownRight.y, 100);
            EXPECT_EQ(scene->lines().at(0)->displayedValue(), 1);
            EXPECT_TRUE(scene->lines().at(0)->valueText().startsWith(QStringLiteral("Min ")));
            EXPECT_TRUE(scene->boxes().at(0)->valueText().startsWith(QStringLiteral("Avg ")));
            const QRectF r = scene->sceneRect();
            // Adds shapes given in scene coordinates beside the stored ones, so that the save has
            // to write both kinds: records that came from the file and records worked out from the
            // scene.
            scene->AddLineAt(QPointF(0.5 * r.width(), 0.25 * r.height()), QPointF(0.75 * r.width(), 0.5 * r.height()));
            scene->AddBoxAt(QRectF(QPointF(0.1 * r.width(), 0.6 * r.height()), QPointF(0.3 * r.width(), 0.9 * r.height())));
            // A circle is drawn and turned with the rest, but never stored.
            dialog.on__btnToolDrawCircle_clicked();
            QGraphicsView *view = dialog.form()->_graphicsView;
            // The dialog has not been shown at this point, so no layout can be relied on; the view
            // gets a size before the drag is mapped through it.
            view->resize(1000, 600);
            drag(view, QPointF(0.6 * r.width(), 0.6 * r.height()), QPointF(0.8 * r.width(), 0.8 * r.height()));
            ASSERT_EQ(scene->circles().size(), 1);
            const auto circleBefore = scene->circles().at(0)->GetRelCorners();
            // The stored shapes measure the same pixels before and after the turn.
            EditImageItemLine *storedLine = scene->lines().at(0);
            EditImageItemRect *storedBox = scene->boxes().at(0);
            EditImageItemPoint *storedSpot = scene->spots().at(0);
            // The measuring calls bring the records up to date before they are copied. The copies
            // are needed because measuring again after the turn writes into the same records.
            ASSERT_TRUE(storedLine->UpdateMt() && storedBox->UpdateMt() && storedSpot->UpdateMt());
            const MT_LINE lineBefore = storedLine->record().line;
            const MT_RECT boxBefore = storedBox->record().box;
            const float spotBefore = storedSpot->record().spot.Temper;
            if (turns)
                scene->slot_rotateRight();
            ASSERT_TRUE(storedLine->UpdateMt() && storedBox->UpdateMt() && storedSpot->UpdateMt());
            EXPECT_FLOAT_EQ(storedLine->record().line.MaxTemper, lineBefore.MaxTemper) << turns;
            EXPECT_FLOAT_EQ(storedLine->record().line.MinTemper, lineBefore.MinTemper) << turns;
            EXPECT_FLOAT_EQ(storedLine->record().line.AvgTemper, lineBefore.AvgTemper) << turns;
            EXPECT_FLOAT_EQ(storedBox->record().box.MaxTemper, boxBefore.MaxTemper) << turns;
            EXPECT_FLOAT_EQ(storedBox->record().box.MinTemper, boxBefore.MinTemper) << turns;
            EXPECT_FLOAT_EQ(storedBox->record().box.AvgTemper, boxBefore.AvgTemper) << turns;
            EXPECT_FLOAT_EQ(storedSpot->record().spot.Temper, spotBefore) << turns;
            if (turns) {
                // Turned clockwise: raw (x, y) of the 384 x 288 frame is (287 - y, x).
                EXPECT_EQ(storedLine->record().line.StartPt.x, H - 1 - 20);
                EXPECT_EQ(storedLine->record().line.StartPt.y, 10);
                EXPECT_EQ(storedSpot->record().spot.stPt.x, H - 1 - 45);
                EXPECT_EQ(storedSpot->record().spot.stPt.y, 123);
                // Box corners are edges and not pixels, so there is no -1 here. The old rows 50 to
                // 100 become columns 288 - 100 = 188 to 288 - 50 = 238. Larger y values end up
                // further left, so the old bottom edge gives the new left one.
                EXPECT_EQ(storedBox->record().box.TopLeft.x, H - 100);
                EXPECT_EQ(storedBox->record().box.TopLeft.y, 40);
                EXPECT_EQ(storedBox->record().box.DownRight.x, H - 50);
                EXPECT_EQ(storedBox->record().box.DownRight.y, 90);
            }
            if (turns) {
                const auto c = scene->circles().at(0)->GetRelCorners();
                // The same turn in relative coordinates: (x, y) becomes (1 - y, x). Corner 0 keeps
                // its number, although after the turn it is no longer the upper left one.
                EXPECT_NEAR(c[0].x(), 1.0 - circleBefore[0].y(), 1e-9);
                EXPECT_NEAR(c[0].y(), circleBefore[0].x(), 1e-9);
            }
            PointInfoList points;
            scene->GatherMtObjects(points, lines, boxes);
            // One stored and one added shape of each kind. The lists are gathered after the turn,
            // so they hold the positions the saved file has to bring back.
            ASSERT_EQ(lines.size(), 2);
            ASSERT_EQ(boxes.size(), 2);
            EXPECT_EQ(execWith(dialog, [&] { dialog.form()->_btnSaveAndClose->click(); }), QDialog::Accepted);
        }
        const Stored back = reopen(path);
        EXPECT_EQ(back.circles, 0);
        // The sizes are asserted because the loops below index both lists with the same counter.
        ASSERT_EQ(back.lines.size(), lines.size()) << turns;
        ASSERT_EQ(back.boxes.size(), boxes.size()) << turns;
        for (int i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(back.lines[i].index, lines[i].index);
            EXPECT_EQ(back.lines[i].line.StartPt.x, lines[i].line.StartPt.x) << turns << " line " << i;
            EXPECT_EQ(back.lines[i].line.StartPt.y, lines[i].line.StartPt.y) << turns << " line " << i;
            EXPECT_EQ(back.lines[i].line.EndPt.x, lines[i].line.EndPt.x) << turns << " line " << i;
            EXPECT_EQ(back.lines[i].line.EndPt.y, lines[i].line.EndPt.y) << turns << " line " << i;
            EXPECT_FLOAT_EQ(back.lines[i].line.MaxTemper, lines[i].line.MaxTemper);
            EXPECT_FLOAT_EQ(back.lines[i].line.AvgTemper, lines[i].line.AvgTemper);
            EXPECT_EQ(back.lines[i].level, lines[i].level);
        }
        for (int i = 0; i < boxes.size(); ++i) {
            EXPECT_EQ(back.boxes[i].box.TopLeft.x, boxes[i].box.TopLeft.x) << turns << " box " << i;
            EXPECT_EQ(back.boxes[i].box.TopLeft.y, boxes[i].box.TopLeft.y) << turns << " box " << i;
            EXPECT_EQ(back.boxes[i].box.DownRight.x, boxes[i].box.DownRight.x) << turns << " box " << i;
            EXPECT_EQ(back.boxes[i].box.DownRight.y, boxes[i].box.DownRight.y) << turns << " box " << i;
            EXPECT_FLOAT_EQ(back.boxes[i].box.AvgTemper, boxes[i].box.AvgTemper);
        }
    }
}

// Feeds stored numbers that clash or make no sense and checks that each shape ends up with a
// number of its own, and that its label is that number plus one.
TEST(EditorShapes, StoredLineAndBoxNumbersRepeatedOrOutOfRangeGetFreeOnesAndTheirLabels)
{
    struct Case
    {
        QList<int> stored;
        QStringList lines, boxes;
    };
    // With 4 stored twice one shape shows 5, and the other gets the lowest free number 0, shown as
    // 1. The numbers -3 and 10000 are not accepted, so these three shapes end up with 0, 1 and 2.
    // Lines and boxes are numbered apart, so both lists look alike.
    const Case cases[] = {
        {{0, 1, 2}, {"Li1", "Li2", "Li3"}, {"Bx1", "Bx2", "Bx3"}},
        {{4, 4}, {"Li1", "Li5"}, {"Bx1", "Bx5"}},
        {{-3, 10000, 1}, {"Li1", "Li2", "Li3"}, {"Bx1", "Bx2", "Bx3"}},
    };
    for (const Case &c : cases) {
        LineInfoList lines;
        RectInfoList boxes;
        int x = 10;
        for (int n : c.stored) {
            // Line and box get the same stored number on purpose, since neither kind may take
            // numbers from the other. The shapes are 20 columns wide and start 40 apart, so they
            // do not overlap.
            lines << PictureFixture::line(n, x, 10, x + 20, 40);
            boxes << PictureFixture::box(n, x, 100, x + 20, 140);
            x += 40;
        }
        auto image = picture(ramp());
        image->SetMtObjects({}, lines, boxes);
        SceneInView s;
        s.scene.SetJpgPlusImg(*image);
        QStringList lineLabels, boxLabels;
        std::set<int> lineNumbers, boxNumbers;
        for (EditImageItemLine *l : s.scene.lines()) {
            lineLabels << l->labelName();
            EXPECT_EQ(l->labelName(), QStringLiteral("Li%1").arg(l->number() + 1));
            lineNumbers.insert(l->number());
        }
        for (EditImageItemRect *b : s.scene.boxes()) {
            boxLabels << b->labelName();
            EXPECT_EQ(b->labelName(), QStringLiteral("Bx%1").arg(b->number() + 1));
            boxNumbers.insert(b->number());
        }
        // The check is about which labels exist and not about the order in which the scene lists
        // its shapes, so they are sorted before comparing.
        lineLabels.sort();
        boxLabels.sort();
        EXPECT_EQ(lineLabels, c.lines);
        EXPECT_EQ(boxLabels, c.boxes);
        // The scene's own record of used numbers must agree with the shapes. If a refused number
        // stayed in it, that number would be blocked; if a replacement were missing, it could be
        // given out twice.
        EXPECT_EQ(s.scene.lineNumbers(), lineNumbers);
        EXPECT_EQ(s.scene.boxNumbers(), boxNumbers);
        // A new line and box take the lowest free numbers.
        EditImageItemLine *extra = s.scene.AddLineAt(s.pixel(300, 10), s.pixel(320, 40));
        EXPECT_EQ(lineNumbers.count(extra->number()), 0u);
        // Works out the answer independently: with 0 and 4 in use it stops at 1, and with 0, 1 and
        // 2 in use at 3.
        int lowest = 0;
        while (lineNumbers.count(lowest))
            ++lowest;
        EXPECT_EQ(extra->number(), lowest);
    }
}

// The properties dialog as a person uses it: shows what it is given and, accepted, answers
// with what it shows, changed only where the test says.
class ShownDialog : public DlgItemFlagProInterface
{
public:
    // Kept outside the dialog because the scene has a new dialog made for an edit, and the test
    // still wants to read what was shown after that dialog is gone. The -1 values mean that the
    // setter has not been called.
    struct Record
    {
        QColor shownColour;
        int shownIndex = -1;
        int shownEmiss = -1;
        float shownBk = 0;
        int shownDist = -1;
        bool accept = true;
        float emissivity = -1; // -1: as shown
    };
    // Only the pointer is stored, so the record must outlive the dialog.
    explicit ShownDialog(Record *r) : m(r) {}
    void InitTempCombo(int) override {}
    void SetTitle(const QString &) override {}
    void SetAlarm(const MtAlarmInfo &) override {}
    void SetLocalParameters(int e, float bk, int d) override
    {
        m->shownEmiss = e;
        m->shownBk = bk;
        m->shownDist = d;
    }
    void SetColor(const QColor &c) override { m->shownColour = c; }
    void HideTempIndication() override {}
    void SetTempIndication(bool, bool) override {}
    void SetTempDisplayIndex(int i) override { m->shownIndex = i; }
    void SetTempUnit(int) override {}
    // Answers at once instead of waiting for input. EditProperties has therefore already applied
    // or dropped the result when it returns, and the test can check the shape on the next line.
    void open(std::function<void(bool)> finished) override { finished(m->accept); }
    QColor GetColor() const override { return m->shownColour.isValid() ? m->shownColour : QColor(Qt::white); }
    int GetTempDisplayIndex() const override { return m->shownIndex < 0 ? 0 : m->shownIndex; }
    bool IsHighTempIndication() const override { return false; }
    bool IsLowTempIndication() const override { return false; }
    int GetAlarmMode() const override { return 0; }
    float GetAlarmValue() const override { return 0; }
    float GetAlarmUpperBound() const override { return 0; }
    float GetAlarmLowerBound() const override { return 0; }
    float GetAlarmUpperBoundEx() const override { return 0; }
    float GetAlarmLowerBoundEx() const override { return 0; }
    float GetRectAlarmUpperBound() const override { return 0; }
    float GetRectAlarmLowerBound() const override { return 0; }
    // The setter takes thousandths and tenths as whole numbers, while this getter answers in plain
    // units: 1000 becomes 1.0 and a distance of 25 becomes 2.5. A shape must convert back when it
    // stores the answer.
    void GetLocalParameters(float &emissivity, float &bk, float &distance) const override
    {
        emissivity = m->emissivity >= 0 ? m->emissivity : float(m->shownEmiss) / 1000.0f;
        bk = m->shownBk;
        distance = float(m->shownDist) / 10.0f;
    }

private:
    Record *m;
};

TEST(EditorShapes, PropertiesDialogStartsFromTheShapeAndReMeasuresOnNewParameters)
{
    ShownDialog::Record record;
    SceneInView s;
    // The maker creates a new dialog per call, and they share the one record through the captured
    // reference.
    s.scene.setItemDialogMaker([&] { return std::make_unique<ShownDialog>(&record); });
    s.scene.SetJpgPlusImg(*picture(ramp()));
    LineInfo stored = PictureFixture::line(0, 10, 20, 200, 120, 1);
    stored.colour = QColor(255, 0, 0);
    EditImageItemLine *line = s.scene.AddLineAt(s.pixel(10, 20), s.pixel(200, 120));
    line->SetLineInfo(stored);
    // Set after the stored record, so the line starts from emissivity 1.0, background 20 and
    // distance 0 whatever the record carried.
    line->SetLocalParams(1000, 20.0f, 0);
    RectInfo storedBox = PictureFixture::box(0, 40, 50, 90, 100, 3);
    storedBox.colour = QColor(0, 0, 255);
    EditImageItemRect *box = s.scene.AddBoxAt(QRectF(s.pixel(40, 50), s.pixel(90, 100)));
    box->SetRectInfo(storedBox);
    box->SetLocalParams(1000, 20.0f, 0);

    // Wraps a line or a box in the same set of functions, so that one loop can check both. The
    // functions read the shape when called, so they show its state after each edit.
    struct Shape
    {
        std::function<void()> edit;
        std::function<QColor()> colour;
        std::function<int()> level;
        std::function<bool()> measure;
        std::function<float()> max;
        std::function<int()> emiss;
        QColor want;
        int wantLevel;
    };
    const Shape shapes[] = {
        {[&] { line->EditProperties(); }, [&] { return line->colour(); }, [&] { return line->displayedValue(); },
         [&] { return line->UpdateMt(); }, [&] { return line->record().line.MaxTemper; },
         [&] { return int(line->record().line.EmissX1000); }, QColor(255, 0, 0), 1},
        {[&] { box->EditProperties(); }, [&] { return box->colour(); }, [&] { return box->displayedValue(); },
         [&] { return box->UpdateMt(); }, [&] { return box->record().box.MaxTemper; },
         [&] { return int(box->record().box.EmissX1000); }, QColor(0, 0, 255), 3},
    };
    for (const Shape &sh : shapes) {
        ASSERT_TRUE(sh.measure());
        const float maxBefore = sh.max();
        // Cleared before each edit, so that values shown by an earlier dialog cannot pass for
        // values of this one, and so that accept and emissivity are back at their defaults.
        record = {};
        sh.edit();
        EXPECT_EQ(record.shownColour, sh.want);
        EXPECT_EQ(record.shownIndex, sh.wantLevel);
        EXPECT_EQ(record.shownEmiss, 1000);
        // Accepted unchanged: nothing changes.
        EXPECT_EQ(sh.colour(), sh.want);
        EXPECT_EQ(sh.level(), sh.wantLevel);
        EXPECT_EQ(sh.emiss(), 1000);
        EXPECT_FLOAT_EQ(sh.max(), maxBefore);
        // Rejected with another emissivity: nothing changes either.
        record = {};
        record.accept = false;
        record.emissivity = 0.5f;
        sh.edit();
        // The dialog did offer 0.5, so a shape that read the answers before looking at the accept
        // flag would hold 500 here.
        EXPECT_EQ(sh.emiss(), 1000);
        // Accepted with emissivity 0.5: the shape measures again with it.
        record = {};
        record.emissivity = 0.5f;
        sh.edit();
        EXPECT_EQ(sh.emiss(), 500);
        // At half the emissivity the same radiation means a hotter object, as long as it is warmer
        // than the 20 degree background. The maximum must rise by more than a degree, which shows
        // that the shape was measured again and not only given the new number.
        EXPECT_GT(sh.max(), maxBefore + 1.0f);
    }
}

// Covers three things: the palette menu applies a palette on hovering, the ruler strips hold the
// same colours as the palette table, and an index past the end of the table gives grey.
TEST(EditorShapes, PaletteMenuHoverAppliesEscapeKeepsAndStripsComeFromTheTable)
{
    QTemporaryDir dir;
    WidgetEditImage dialog;
    dialog.SetFileModeBySuffix(dir.filePath("p.jpg"));
    dialog.SetFileList({writePicture(dir.filePath("p.jpg"))}, 0);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "not within 5 s";
    QMenu *menu = dialog.paletteMenu();
    ASSERT_NE(menu, nullptr);
    // One title entry and 15 palettes. The title is menu action 0, so palette i is not menu action
    // i; paletteAction(i) is used for that.
    ASSERT_EQ(menu->actions().size(), 16);
    auto *title = qobject_cast<QWidgetAction *>(menu->actions().at(0));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(qobject_cast<QLabel *>(title->defaultWidget())->text(), QStringLiteral("Palette"));
    const QStringList texts = {"Black hot", "White hot", "Iron oxide red", "Rainbow", "Lava",
                               "Rainbow enhanced", "Melted metal", "Blue-red", "Amber", "Amber reversal",
                               "Arctic", "High contrast", "Gray reversal", "HT Red", "LT Blue"};
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(dialog.paletteAction(i)->text(), texts[i]);
        EXPECT_FALSE(dialog.paletteAction(i)->icon().availableSizes().isEmpty()) << i; // icon resource exists
    }

    dialog.form()->_btnSelectPalettes->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu)) << "not within 5 s";
    // No entry is clicked. Making it the active one must already change the image, the ruler's
    // palette and both style sheets.
    menu->setActiveAction(dialog.paletteAction(4)); // the pointer rests on "Lava"
    EXPECT_EQ(dialog.scene()->GetJpgPlusImg()->GetPalette(), 4);
    EXPECT_EQ(dialog.rulerPalette(), 4);
    EXPECT_EQ(dialog.form()->_labelRulerImage->styleSheet(),
              QStringLiteral("border-image:url(:/Image/res/色标/熔岩.bmp);"));
    EXPECT_EQ(dialog.form()->_handleCenter->styleSheet(),
              QStringLiteral("widgetTwoHandles{border-image:url(:/Image/res/色标/熔岩_H.bmp);}"));
    // Escape closes the menu without going back to the palette from before it was opened.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(dialog.scene()->GetJpgPlusImg()->GetPalette(), 4);

    // The strips the ruler shows hold the palette's own colours: vertical hot at the top,
    // horizontal cold at the left.
    for (int p : {0, 2, 4, 14}) {
        // Cuts off the four characters of the .bmp ending, so that _H can be put before it for the
        // horizontal strip.
        const QString name = QString::fromUtf8(PaletteBitmapName(p)).chopped(4);
        const QImage h(QStringLiteral(":/Image/res/色标/%1_H.bmp").arg(name));
        const QImage v(QStringLiteral(":/Image/res/色标/%1.bmp").arg(name));
        ASSERT_EQ(h.width(), 256) << p;
        for (int k : {0, 1, 100, 200, 255}) {
            // A palette row holds three bytes per entry in the order blue, green, red, while qRgb
            // wants red first, hence 2, 1, 0. Entry k is at column k of the horizontal strip and
            // at row 255 - k of the vertical one, which puts entry 255 at the top.
            const uint8_t *c = PaletteRow(p) + k * 3;
            EXPECT_EQ(h.pixel(k, 5), qRgb(c[2], c[1], c[0])) << p << " entry " << k;
            EXPECT_EQ(v.pixel(10, 255 - k), qRgb(c[2], c[1], c[0])) << p << " entry " << k;
        }
    }
    for (const char *skin : {":/Image/res/框选按钮/leftNormal3.png", ":/Image/res/框选按钮/rightNormal3.png",
                             ":/Image/res/视频监控区/线31x2.png"})
        EXPECT_FALSE(QImage(QString::fromUtf8(skin)).isNull()) << skin;

    // An index past the list greys the picture; the image keeps its palette.
    EditImageGraphicsItem *item = dialog.scene()->GetImageItem();
    // The palettes run from 0 to 14, so 15 is the first index past the end. It is set on the
    // picture item alone; the image behind it must still report 4.
    item->SetPalette(15);
    EXPECT_EQ(dialog.scene()->GetJpgPlusImg()->GetPalette(), 4);
    const QImage grey = item->pixmap().toImage();
    for (int x : {0, 100, 383}) {
        const QRgb c = grey.pixel(x, 100);
        EXPECT_TRUE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << x;
    }
}

// Follows the range ruler through a new picture, the reset button, a resize of the strip and a
// flat picture, checking the full range, the bar's fractions, the texts and the handle positions.
TEST(EditorShapes, RulerRangeResetFractionsAndRelayout)
{
    auto image = picture(ramp(10.0f, 50.0f));
    // The stated extremes of 20 and 40 are narrower than the ramp from 10 to 50, so the test can
    // tell that the ruler takes its range from these parameters and not from the raw samples.
    MT_IMG_INFO info = image->GetImageParams();
    info.MaxTemper = 40.0f;
    info.MinTemper = 20.0f;
    image->SetImageParams(info);
    image->SetEmissivity(1.0f);
    image->SetBackgroundTemper(20.0f);
    image->SetDistant(0);
    const int savedUnit = TempUnit;
    TempUnit = 0;
    WidgetEditImage dialog;
    // The dialog is never shown here, so the strip gets its size by hand; the expected handle
    // positions are worked out from these 400 pixels.
    dialog.form()->_widgetHistogram->resize(400, 28);
    dialog.SetFileMode(0);
    dialog.SetJpgPlusImg(image.get());
    // The full range goes 2 degrees past the extremes on both sides, from 18 to 42. The bar then
    // starts at (20 - 18) / 24 = 1/12 and ends at (40 - 18) / 24 = 11/12.
    EXPECT_FLOAT_EQ(dialog.fullRangeMax(), 42.0f);
    EXPECT_FLOAT_EQ(dialog.fullRangeMin(), 18.0f);
    EXPECT_NEAR(dialog.lowFraction(), 1.0 / 12, 1e-6);
    EXPECT_NEAR(dialog.highFraction(), 11.0 / 12, 1e-6);
    EXPECT_EQ(dialog.form()->_lineEditRulerUpTemp->text(), QStringLiteral("40.0"));
    EXPECT_EQ(dialog.form()->_lineEditRulerDownTemp->text(), QStringLiteral("20.0"));
    EXPECT_TRUE(std::isnan(dialog.scene()->rulerRange().first)); // the arrival leaves the colours

    // Moves the bar away from its start position first, so that the reset button has something to
    // undo.
    dialog.form()->_handleCenter->setGeometry(150, 5, 50, 18);
    dialog.UpdateRulerFractions();
    dialog.form()->_btnAutoAdjustRuler->click();
    EXPECT_NEAR(dialog.lowFraction(), 1.0 / 12, 1e-6);
    EXPECT_NEAR(dialog.highFraction(), 11.0 / 12, 1e-6);
    // The range is a pair with the upper temperature first. Before the reset it was not a number;
    // pressing the button also sets the colour window.
    EXPECT_NEAR(dialog.scene()->rulerRange().first, 40.0f, 1e-4);
    EXPECT_NEAR(dialog.scene()->rulerRange().second, 20.0f, 1e-4);
    EXPECT_EQ(dialog.form()->_lineEditRulerUpTemp->text(), QStringLiteral("40.0"));
    EXPECT_EQ(dialog.form()->_lineEditRulerDownTemp->text(), QStringLiteral("20.0"));
    EXPECT_EQ(dialog.form()->_handleLeft->toolTip(), QStringLiteral("20.0"));
    EXPECT_EQ(dialog.form()->_handleRight->toolTip(), QStringLiteral("40.0"));

    // 400 px: a bar from 100 to 299; the strip grows to 800 px.
    dialog.form()->_handleCenter->setGeometry(100, 5, 200, 18);
    dialog.UpdateRulerFractions();
    // The low end is the bar's first column, 100 / 400, and the high end its last column, 299 /
    // 400. The last column is x + width - 1, which is why the result is 0.7475 and not 0.75.
    EXPECT_DOUBLE_EQ(dialog.lowFraction(), 0.25);
    EXPECT_DOUBLE_EQ(dialog.highFraction(), 0.7475);
    dialog.form()->_widgetHistogram->resize(800, 28);
    dialog.HistogramWidgetResize(QSize(800, 28), QSize(400, 28));
    // The layout is rebuilt from the fractions: 0.25 * 800 = 200 and 0.7475 * 800 = 598, a width
    // of 398. The left handle is 16 wide and ends where the bar starts, at 184; the right one
    // starts at 598.
    EXPECT_EQ(dialog.form()->_handleCenter->geometry(), QRect(200, 5, 398, 18));
    EXPECT_EQ(dialog.form()->_handleLeft->x(), 200 - 16);
    EXPECT_EQ(dialog.form()->_handleRight->x(), 200 + 398);

    // A flat picture leaves the full range as it was.
    auto flat = picture(std::vector<int16_t>(size_t(W * H), PictureFixture::grayFor(30.0f)));
    MT_IMG_INFO flatInfo = flat->GetImageParams();
    // With equal extremes the span is 0 and gives no usable scale, so the range of the picture
    // before is kept.
    flatInfo.MaxTemper = flatInfo.MinTemper = 30.0f;
    flat->SetImageParams(flatInfo);
    dialog.SetJpgPlusImg(flat.get());
    EXPECT_FLOAT_EQ(dialog.fullRangeMax(), 42.0f);
    EXPECT_FLOAT_EQ(dialog.fullRangeMin(), 18.0f);
    TempUnit = savedUnit;
}

// A left-button drag of a range handle by dx screen pixels.
void dragHandle(widgetTwoHandles *handle, int dx)
{
    // The local position stays the same and only the screen position changes, as when a handle
    // travels with the pointer. The handle has to work out its movement from the screen position.
    const QPointF local(5, 5);
    const QPointF screen(1000, 500);
    QMouseEvent press(QEvent::MouseButtonPress, local, local, screen, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    const QPointF to = screen + QPointF(dx, 0);
    QMouseEvent move(QEvent::MouseMove, local, local, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, local, local, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // In a release the left button is the one that changed and is no longer among those held, so
    // the buttons argument is NoButton.
    QApplication::sendEvent(handle, &release);
}

// Drags the two end handles and the bar between them to free and forbidden places. The handles may
// not leave the strip or pass each other, and the bar has to fit between them.
TEST(EditorShapes, RangeHandlesAreClampedToTheStripAndToEachOther)
{
    WidgetEditImage dialog;
    dialog.form()->_widgetHistogram->resize(400, 28);
    dialog.SetRulerFractions(0.25, 0.5);
    widgetTwoHandles *left = dialog.form()->_handleLeft, *centre = dialog.form()->_handleCenter,
                     *right = dialog.form()->_handleRight;
    // Fractions 0.25 and 0.5 of 400 pixels put the bar on columns 100 to 199, with the 16 wide
    // handles at 100 - 16 = 84 and at 200.
    ASSERT_EQ(centre->geometry(), QRect(100, 5, 100, 18));
    ASSERT_EQ(left->x(), 84);
    ASSERT_EQ(right->x(), 200);
    struct Case
    {
        const char *name;
        widgetTwoHandles *handle;
        int to; // the proposed left edge
        int want;
    };
    // The cases build on one another, so their order matters. The limit 200 - 16 = 184 needs the
    // right handle still at 200, and 184 + 15 = 199 needs the left handle left at 184 by the third
    // case. The right handle may share the left one's last column, but go no further.
    const Case cases[] = {
        {"left, free", left, 60, 60},
        {"left, past x 0", left, -30, 0},
        {"left, onto the right handle", left, 190, 200 - 16},
        {"right, free", right, 300, 300},
        {"right, past the strip's end", right, 395, 400 - 16},
        {"right, onto the left handle's last column", right, 100, 184 + 15},
        {"centre, free", centre, 150, 150},
        {"centre, into the left end", centre, 5, 16},
        {"centre, into the right end", centre, 390, 400 - 16 - centre->width()},
    };
    for (const Case &c : cases) {
        // The centre's width changes with the side handles; the expectations read it first.
        const int want = std::string(c.name) == "centre, into the right end" ? 400 - 16 - centre->width() : c.want;
        // dragHandle moves by a distance, so the target is turned into a difference from where the
        // handle stands after the case before.
        dragHandle(c.handle, c.to - c.handle->x());
        EXPECT_EQ(c.handle->x(), want) << c.name;
        // The bar always spans the gap between the handles.
        EXPECT_EQ(left->x() + left->width() - 1 <= centre->x(), true) << c.name;
        EXPECT_LE(centre->x() + centre->width() - 1, right->x()) << c.name;
        // After each drag the fractions must match the bar as drawn, again counted from its first
        // to its last column.
        EXPECT_NEAR(dialog.lowFraction(), double(centre->x()) / 400, 1e-12) << c.name;
        EXPECT_NEAR(dialog.highFraction(), double(centre->x() + centre->width() - 1) / 400, 1e-12) << c.name;
    }
    // Dragging the bar moves both handles with it and changes both temperatures.
    const QString lowBefore = left->toolTip(), highBefore = right->toolTip();
    dragHandle(centre, -40);
    EXPECT_EQ(left->x(), centre->x() - 16);
    EXPECT_EQ(right->x(), centre->x() + centre->width());
    // Both temperatures must change, since the bar shifts the window as a whole.
    EXPECT_NE(left->toolTip(), lowBefore);
    EXPECT_NE(right->toolTip(), highBefore);
}

// Checks the colour of each pixel in two rows against its own temperature: first colour below the
// window, last colour from the upper limit on, and the usual palette entry in between.
TEST(EditorShapes, WindowColoursEveryPixelByItsLibraryTemperature)
{
    const std::vector<int16_t> raw = ramp(10.0f, 50.0f);
    auto image = picture(raw);
    image->SetPalette(2);
    SceneInView s;
    s.scene.SetJpgPlusImg(*image);
    ASSERT_TRUE(s.item()->isRadiometric());
    std::vector<uint16_t> histogram(16384);
    // The gray levels come from the whole frame and are worked out once. The window does not
    // stretch the palette: a pixel inside it must keep the entry it has without a window, for wide
    // and narrow windows alike.
    const cv::Mat gray = RawToGray8(raw.data(), W, H, histogram.data());
    const uint8_t *palette = PaletteRow(2);
    // Palette bytes are stored blue first, so the index order is reversed for qRgb.
    auto entry = [&](int k) { return qRgb(palette[k * 3 + 2], palette[k * 3 + 1], palette[k * 3]); };
    struct Window
    {
        float upper, lower;
    };
    // The ramp climbs 40 degrees over 384 columns, about 0.1 per column, so the second window is
    // only about one column wide. The third has limits that do not lie evenly around the middle.
    for (const Window &w : {Window{40.0f, 20.0f}, Window{30.05f, 29.95f}, Window{45.0f, 12.5f}}) {
        s.scene.SetRulerRange(w.upper, w.lower);
        const QImage shown = s.item()->pixmap().toImage();
        int below = 0, above = 0, inside = 0;
        for (int y : {0, 143}) {
            for (int x = 0; x < W; ++x) {
                const float t = celsiusAt(raw, x, y);
                // The lower limit belongs to the window and the upper one does not: a pixel
                // exactly at the lower temperature keeps its gray entry, while one exactly at the
                // upper temperature takes entry 255.
                const QRgb want = t < w.lower ? entry(0) : t >= w.upper ? entry(255) : entry(gray.at<uint8_t>(y, x));
                (t < w.lower ? below : t >= w.upper ? above : inside)++;
                // An ASSERT, so that a wrong window reports its first bad pixel and not hundreds
                // of them.
                ASSERT_EQ(shown.pixel(x, y), want) << w.upper << "/" << w.lower << " at x " << x << " (" << t << ")";
            }
        }
        // Makes sure that each of the three branches was really tested; a window outside the ramp
        // would leave one of them empty.
        EXPECT_GT(below, 0);
        EXPECT_GT(above, 0);
        EXPECT_GT(inside, 0);
    }
    // Another palette keeps the window: colder pixels take its first colour, hotter its last.
    s.scene.SetPalette(4);
    const uint8_t *lava = PaletteRow(4);
    auto lavaEntry = [&](int k) { return qRgb(lava[k * 3 + 2], lava[k * 3 + 1], lava[k * 3]); };
    const QImage relit = s.item()->pixmap().toImage();
    for (int x = 0; x < W; ++x) {
        const float t = celsiusAt(raw, x, 0);
        // The limits are those of the last window in the loop, 45.0 and 12.5. They were not set
        // again after the palette changed, so they must have been kept.
        const QRgb want = t < 12.5f ? lavaEntry(0) : t >= 45.0f ? lavaEntry(255) : lavaEntry(gray.at<uint8_t>(0, x));
        ASSERT_EQ(relit.pixel(x, 0), want) << x;
    }
    // A flat frame keeps its colours.
    SceneInView f;
    f.scene.SetJpgPlusImg(*picture(std::vector<int16_t>(size_t(W * H), PictureFixture::grayFor(30.0f))));
    const QImage before = f.item()->pixmap().toImage();
    f.scene.SetRulerRange(31.0f, 29.0f);
    // The 30 degree frame lies inside the window from 29 to 31, and a flat frame has no spread to
    // colour, so the whole picture must be equal to the one before.
    EXPECT_EQ(f.item()->pixmap().toImage(), before);
}

} // namespace
