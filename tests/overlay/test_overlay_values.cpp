// Values, alarms, markers, lists, styles, labels and the properties dialog of the items.
#include "OverlayFakes.h"
#include "DebugExeParams.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagHandle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QGraphicsItemStaticText.h"
#include "TempUnits.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionGraphicsItem>

#include <gtest/gtest.h>

namespace {

// Matches on the number type() reports and then casts without a check, so T must be the class that
// belongs to that number. QGraphicsScene::items() lists the topmost item first, so with several
// items of one type the stacking decides which comes back; the tests therefore call it while there
// is one. With T as QGraphicsItem it serves as a plain test for presence, and nullptr means there
// is no such item.
template <typename T>
T *firstOf(QGraphicsSceneDraw *scene, int type)
{
    for (QGraphicsItem *i : scene->items())
        if (i->type() == type)
            return static_cast<T *>(i);
    return nullptr;
}

// Restores the program-wide settings a test changes.
struct SettingsGuard
{
    // The default initialisers copy the globals at the moment the guard is built, so it has to be
    // declared before a test assigns a setting. The destructor writes them back on every way out
    // of the test, including the early return of a failed ASSERT.
    int unit = TempUnit;
    int32_t language = s_LanguageType;
    bool high = HighTempIndication, low = LowTempIndication, outline = bUSingOutlineText;
    bool sound = EnableAlarmSound, capture = EnableImageCapture, record = EnableImageRecord;
    ~SettingsGuard()
    {
        TempUnit = unit;
        s_LanguageType = language;
        HighTempIndication = high, LowTempIndication = low, bUSingOutlineText = outline;
        EnableAlarmSound = sound, EnableImageCapture = capture, EnableImageRecord = record;
    }
};

// Value-initialising the record zeroes the fields not set here, so a test sees the effect of the
// temperature and the alarm flag alone.
MT_POINT spotResult(float t, bool alarm)
{
    MT_POINT r{};
    r.Temper = t;
    r.AlarmType.AlarmlFlag = alarm ? 1u : 0u;
    return r;
}

// Source and target rectangles are equal, so one scene unit is one pixel and a test can read
// img.pixel at scene coordinates. The fill is needed because a new QImage holds undefined pixels.
QImage render(QGraphicsSceneDraw *scene, QSize size)
{
    QImage img(size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    scene->render(&p, QRectF(0, 0, size.width(), size.height()), QRectF(0, 0, size.width(), size.height()));
    return img;
}

TEST(OverlayValues, SpotTemperatureInTheDisplayUnit)
{
    SettingsGuard guard;
    struct Case
    {
        int unit;
        float celsius;
        const char *text;
    };
    // Unit 1 gives 36.56 x 1.8 + 32 = 97.808, shown as 97.8. Unit 2 adds 273.15, whose nearest
    // binary value lies just below it, so one decimal yields 273.1 and not 273.2. The negative
    // case shows that rounding goes to the nearest tenth: -12.34 becomes -12.3.
    const Case cases[] = {{0, 36.56f, "36.6"}, {1, 36.56f, "97.8"}, {2, 0.0f, "273.1"}, {0, -12.34f, "-12.3"}};
    for (const Case &c : cases) {
        OverlayFixture f;
        TempUnit = c.unit;
        f.scene()->AddPointInfo(0, 100, 50);
        auto *s = firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
        s->setResult(true, spotResult(c.celsius, false));
        EXPECT_EQ(s->label()->valueText(), QString::fromLatin1(c.text));
    }
}

TEST(OverlayValues, LineDisplayIndexChoosesTheValue)
{
    SettingsGuard guard;
    struct Case
    {
        int unit, index;
        const char *text;
    };
    // The difference is converted by scale alone. 40 - 30 = 10 degrees Celsius becomes 10 x 1.8 =
    // 18.0 in unit 1; adding the offset of 32 as for a plain temperature would give 50.0. The
    // maximum does take the offset: 40 x 1.8 + 32 = 104.0.
    const Case cases[] = {{0, 0, "Max 40.0"}, {0, 1, "Min 30.0"}, {0, 2, "Avg 35.0"}, {0, 3, "Δ= 10.0"},
                          {1, 3, "Δ= 18.0"},  {1, 0, "Max 104.0"}};
    for (const Case &c : cases) {
        OverlayFixture f;
        TempUnit = c.unit;
        f.scene()->AddLineInfo(0, QPointF(10, 10), QPointF(110, 10));
        auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
        l->setDisplayIndex(c.index);
        MT_LINE r{};
        r.MaxTemper = 40, r.MinTemper = 30, r.AvgTemper = 35;
        l->setResult(true, r);
        EXPECT_EQ(l->label()->valueText(), QString::fromUtf8(c.text));
    }
}

// A scene handed no alarm sound still turns its alarming spots red; it plays nothing and says
// so once, however many alarms follow.
TEST(OverlayValues, ASceneHandedNoSoundSaysSoOnce)
{
    SettingsGuard guard;
    EnableAlarmSound = true;
    EnableImageCapture = false;
    EnableImageRecord = false;
    OverlayFixture f(400, 300);
    f.scene()->AddPointInfo(0, 100, 100);
    f.scene()->AddPointInfo(1, 200, 100);
    // The capture starts before the first alarm, so the count below covers every delivery of both
    // spots.
    LogCapture log;
    int spots = 0;
    for (QGraphicsItem *i : f.scene()->items()) {
        if (i->type() != ItemSpot)
            continue;
        ++spots;
        auto *s = static_cast<QGraphicsItemFlagPoint *>(i);
        // Alarm, quiet, alarm makes two separate episodes for each spot. With two spots that is
        // four occasions to complain, of which one may reach the log.
        s->setResult(true, spotResult(50, true));
        s->setResult(true, spotResult(30, false));
        s->setResult(true, spotResult(50, true));
        EXPECT_TRUE(s->isAlarming());
    }
    // Without this count the checks inside the loop would pass unnoticed if the scene held no
    // spots at all.
    EXPECT_EQ(spots, 2);
    EXPECT_EQ(log.count("the overlay was handed no alarm sound"), 1) << log.joined().toStdString();
}

TEST(OverlayValues, AlarmTurnsSpotRedOnceAndQuietRestoresTheChosenColour)
{
    SettingsGuard guard;
    // The scene is given the address of this object, so it is declared before the fixture: locals
    // are destroyed in reverse order, and the sound then outlives the scene.
    FakeAlarmSound sound;
    EnableAlarmSound = true;
    EnableImageCapture = true;
    EnableImageRecord = false;
    OverlayFixture f(400, 300);
    f.scene()->setAlarmSound(&sound);
    f.scene()->AddPointInfo(0, 100, 100);
    auto *s = firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    // A colour other than the default white and the alarm red shows later that the chosen colour
    // comes back, not a default one.
    s->setColor(QColor(0, 0, 255));
    QSignalSpy capture(f.scene(), &QGraphicsSceneDraw::signal_CaptureImage);

    // Two alarming results in a row form one episode. The second, with 51 instead of 50 degrees,
    // must neither play the sound nor ask for a picture again, hence the counts of 1 below.
    s->setResult(true, spotResult(50, true));
    s->setResult(true, spotResult(51, true));
    EXPECT_TRUE(s->isAlarming());
    EXPECT_EQ(s->label()->color(), QColor(255, 0, 0));
    QImage img = render(f.scene(), QSize(400, 300));
    EXPECT_EQ(QColor(img.pixel(105, 100)), QColor(255, 0, 0)); // the cross arm's centre line
    EXPECT_EQ(sound.plays, 1);
    EXPECT_EQ(sound.lastLoops, 1);
    EXPECT_FLOAT_EQ(sound.lastVolume, 0.8f);
    EXPECT_EQ(capture.count(), 1); // once per alarm episode

    // The first quiet result closes the episode. It gives both the item and its label the chosen
    // colour back and arms the next alarm to count as new.
    s->setResult(true, spotResult(30, false));
    EXPECT_FALSE(s->isAlarming());
    EXPECT_EQ(s->color(), QColor(0, 0, 255));
    EXPECT_EQ(s->label()->color(), QColor(0, 0, 255));
    img = render(f.scene(), QSize(400, 300));
    EXPECT_EQ(QColor(img.pixel(105, 100)), QColor(0, 0, 255));

    s->setResult(true, spotResult(50, true)); // a new episode asks for a new picture
    EXPECT_EQ(capture.count(), 2);
}

TEST(OverlayValues, DeliveryWithoutResultKeepsTheColoursAndEmptiesTheValue)
{
    SettingsGuard guard;
    // With sound, picture and recording switched off, the alarm shows in the item's state and
    // colour alone.
    EnableAlarmSound = EnableImageCapture = EnableImageRecord = false;
    OverlayFixture f;
    f.scene()->AddPointInfo(0, 100, 100);
    auto *s = firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    s->setColor(QColor(0, 128, 0));
    s->setResult(true, spotResult(50, true));
    // The first argument says whether the delivery holds a result. False ends the alarm state and
    // empties the text, but the red stays, so state and colour differ here until the next true
    // delivery. The record passed along is not shown as 0.0.
    s->setResult(false, spotResult(0, false));
    EXPECT_FALSE(s->isAlarming());
    EXPECT_TRUE(s->label()->valueText().isEmpty());
    EXPECT_EQ(s->color(), QColor(255, 0, 0)); // still red until a result arrives
    s->setResult(true, spotResult(20, false));
    EXPECT_EQ(s->color(), QColor(0, 128, 0));
    EXPECT_EQ(s->label()->valueText(), QStringLiteral("20.0"));
}

TEST(OverlayValues, AlarmRecordingSignalsFollowEveryDelivery)
{
    SettingsGuard guard;
    EnableImageRecord = true;
    OverlayFixture f;
    // The number 3 differs from the 2 that the signal carries for a box, so swapped arguments
    // would be noticed.
    f.scene()->AddRectInfo(3, 10, 10, 50, 50);
    auto *b = firstOf<QGraphicsItemFlagRect>(f.scene(), ItemBox);
    QSignalSpy start(f.scene(), &QGraphicsSceneDraw::signal_StartRecordAlarmVideo);
    QSignalSpy stop(f.scene(), &QGraphicsSceneDraw::signal_StopRecordVideo);
    MT_RECT r{};
    r.AlarmType.AlarmlFlag = 1;
    b->setResult(true, r);
    ASSERT_EQ(start.count(), 1);
    // The first argument is the kind of item, 2 for a box, and the second is the item's own
    // number, counted from zero as it was passed to AddRectInfo.
    EXPECT_EQ(start.at(0).at(0).toInt(), 2);
    EXPECT_EQ(start.at(0).at(1).toInt(), 3);
    // The same record is sent again with the flag cleared. The quiet delivery is what asks for the
    // recording to stop; no separate call is made.
    r.AlarmType.AlarmlFlag = 0;
    b->setResult(true, r);
    EXPECT_EQ(stop.count(), 1);
}

TEST(OverlayValues, PropertiesAcceptedEmitRoundedParametersAndCancelEmitsNothing)
{
    SettingsGuard guard;
    // Holds what the fake dialogs answer and what they record. The maker captures it by reference
    // and hands its address to each dialog, so it has to be declared before the fixture and
    // outlive it.
    FakeItemDialog::Shared answers;
    OverlayFixture f;
    f.scene()->setItemDialogMaker([&] { return std::make_unique<FakeItemDialog>(&answers); });
    f.scene()->AddPointInfo(0, 100, 100);
    auto *s = firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    QSignalSpy alarm(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_AlarmPoint);
    QSignalSpy local(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_LocalParams_Point);

    // The cancel runs first, while the spot still has its default white, so a colour applied
    // despite the cancel would show at once.
    answers.accept = false;
    s->editProperties();
    EXPECT_EQ(answers.runs, 1);
    // Neither count can be negative, so a sum of zero proves that both signals stayed silent.
    EXPECT_EQ(alarm.count() + local.count(), 0);
    EXPECT_EQ(s->color(), QColor(255, 255, 255));

    answers.accept = true;
    s->editProperties();
    // The title counts from one while the signal carries the number from zero: the spot with
    // number 0 is titled Sp1.
    EXPECT_EQ(answers.title, QStringLiteral("Sp1"));
    EXPECT_EQ(answers.comboKind, 1);
    EXPECT_EQ(s->color(), answers.answerColor);
    ASSERT_EQ(alarm.count(), 1);
    EXPECT_EQ(alarm.at(0).at(0).toInt(), 0);
    EXPECT_EQ(alarm.at(0).at(1).toInt(), 1);
    EXPECT_FLOAT_EQ(alarm.at(0).at(2).toFloat(), 41.5f);
    EXPECT_FLOAT_EQ(alarm.at(0).at(3).toFloat(), 20.5f);
    ASSERT_EQ(local.count(), 1);
    // This value tells rounding from cutting off: 945.6 would be cut to 945. The 20.4 further down
    // gives 20 either way.
    EXPECT_EQ(local.at(0).at(1).toInt(), 946); // 0.9456 x 1000, rounded
    EXPECT_FLOAT_EQ(local.at(0).at(2).toFloat(), 23.5f);
    EXPECT_EQ(local.at(0).at(3).toInt(), 20); // 2.04 m x 10, rounded
}

TEST(OverlayValues, PropertiesDialogThatOutlivesItsItemChangesNothing)
{
    // The dialog stays open while the refresh (all items rebuilt) or a closing window takes
    // its item away; the operator's later answer finds no dialog to answer through.
    struct Case
    {
        const char *name;
        int kind;
        bool wholeOverlay; // the window's overlay goes, not only the item
    };
    // An item can vanish alone, when the items are rebuilt, or together with the whole overlay. In
    // both cases an open dialog must go with it, or a late answer would reach a destroyed item.
    const Case cases[] = {
        {"spot, items rebuilt", ItemSpot, false}, {"line, items rebuilt", ItemLine, false},
        {"box, items rebuilt", ItemBox, false},   {"spot, overlay gone", ItemSpot, true},
        {"box, overlay gone", ItemBox, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SettingsGuard guard;
        FakeItemDialog::Shared answers;
        // editProperties now returns while the dialog is still open, which leaves room to remove
        // the item before the answer.
        answers.answerAtOnce = false;
        // Kept in a unique_ptr so that a case can destroy the whole overlay halfway through the
        // test with reset().
        auto f = std::make_unique<OverlayFixture>();
        f->scene()->setItemDialogMaker([&] { return std::make_unique<FakeItemDialog>(&answers); });
        f->scene()->AddPointInfo(0, 100, 100);
        f->scene()->AddLineInfo(1, QPointF(10, 10), QPointF(100, 10));
        f->scene()->AddRectInfo(2, 200, 200, 50, 50);
        int signalled = 0;
        // The braced list compiles because the three signals have the same signature and so one
        // pointer type; a signal with other parameters would need a connect of its own. The shared
        // counter suffices, as the expected number is zero for each of them.
        for (auto sig : {&WidgetOnlinePreview_GraphicsView::signal_AlarmPoint,
                         &WidgetOnlinePreview_GraphicsView::signal_AlarmLine,
                         &WidgetOnlinePreview_GraphicsView::signal_AlarmRect})
            QObject::connect(&f->dlg, sig, [&] { ++signalled; });
        switch (c.kind) {
        case ItemSpot: firstOf<QGraphicsItemFlagPoint>(f->scene(), ItemSpot)->editProperties(); break;
        case ItemLine: firstOf<QGraphicsItemFlagLine>(f->scene(), ItemLine)->editProperties(); break;
        default: firstOf<QGraphicsItemFlagRect>(f->scene(), ItemBox)->editProperties(); break;
        }
        ASSERT_EQ(answers.runs, 1);
        // Proves that a dialog is really open at this point; otherwise the checks after the
        // removal would hold for the wrong reason.
        ASSERT_NE(answers.open, nullptr);
        if (c.wholeOverlay)
            f.reset();
        else
            f->scene()->deleteAllItem();
        // The dialog has been destroyed along with its item. close() therefore finds none to
        // answer through and returns false, and no signal follows.
        EXPECT_EQ(answers.destroyed, 1);
        EXPECT_FALSE(answers.close(true));
        EXPECT_EQ(signalled, 0);
        // After reset() there is no scene left to search, so this is looked up for the rebuilt
        // cases only.
        if (f) {
            EXPECT_EQ(firstOf<QGraphicsItem>(f->scene(), c.kind), nullptr);
        }
    }
}

TEST(OverlayValues, PropertiesDialogAnswersLaterAndOpensOncePerItem)
{
    SettingsGuard guard;
    FakeItemDialog::Shared answers;
    answers.answerAtOnce = false;
    OverlayFixture f;
    f.scene()->setItemDialogMaker([&] { return std::make_unique<FakeItemDialog>(&answers); });
    f.scene()->AddPointInfo(0, 100, 100);
    auto *s = firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot);
    QSignalSpy alarm(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_AlarmPoint);

    // Nothing is answered yet, so the dialog of this first call is still open when the second call
    // comes.
    s->editProperties();
    s->editProperties(); // a second double-click while it is open opens no second one
    EXPECT_EQ(answers.runs, 1);
    EXPECT_EQ(alarm.count(), 0); // nothing before the answer
    EXPECT_EQ(s->color(), QColor(255, 255, 255));
    // True means that an open dialog took the answer. The colour and the signal follow from here,
    // not from editProperties.
    ASSERT_TRUE(answers.close(true));
    EXPECT_EQ(s->color(), answers.answerColor);
    EXPECT_EQ(alarm.count(), 1);

    // Open again: the closed dialog gives way to a new one; a cancel changes nothing.
    s->editProperties();
    EXPECT_EQ(answers.runs, 2);
    // The first dialog is gone by the time the second one is open, so an item does not collect
    // closed dialogs.
    EXPECT_EQ(answers.destroyed, 1);
    ASSERT_TRUE(answers.close(false));
    EXPECT_EQ(alarm.count(), 1);
}

TEST(OverlayValues, LinePropertiesUseTheExtendedBoundsAndBoxTheRectBounds)
{
    SettingsGuard guard;
    FakeItemDialog::Shared answers;
    OverlayFixture f;
    f.scene()->setItemDialogMaker([&] { return std::make_unique<FakeItemDialog>(&answers); });
    // The numbers 1 and 2 differ, so a signal that carried the wrong item's number would be
    // caught.
    f.scene()->AddLineInfo(1, QPointF(10, 10), QPointF(100, 10));
    f.scene()->AddRectInfo(2, 200, 200, 50, 50);
    QSignalSpy line(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_AlarmLine);
    QSignalSpy box(&f.dlg, &WidgetOnlinePreview_GraphicsView::signal_AlarmRect);
    auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    l->editProperties();
    // The index and the switched-off indication come from the dialog's answer and are applied to
    // the line itself, besides the bounds that go out by signal.
    EXPECT_EQ(l->displayIndex(), 2);
    EXPECT_FALSE(l->highIndication());
    ASSERT_EQ(line.count(), 1);
    EXPECT_EQ(line.at(0).at(0).toInt(), 1);
    // The fake answers with a different bound per kind: 41.5 for a spot, 50.5 for a line and 60.5
    // for a box. Reading the wrong set of fields therefore fails here instead of passing by
    // chance.
    EXPECT_FLOAT_EQ(line.at(0).at(2).toFloat(), 50.5f);
    firstOf<QGraphicsItemFlagRect>(f.scene(), ItemBox)->editProperties();
    ASSERT_EQ(box.count(), 1);
    EXPECT_EQ(box.at(0).at(0).toInt(), 2);
    EXPECT_FLOAT_EQ(box.at(0).at(2).toFloat(), 60.5f);
}

TEST(OverlayMarkers, FrameExtremesAreScaledToTheView)
{
    SettingsGuard guard;
    HighTempIndication = LowTempIndication = true;
    OverlayFixture f;
    MT_IMG_INFO info{};
    info.stMaxPt = {192, 100};
    info.stMinPt = {10, 20};
    f.scene()->updateMaxMinMarkers(info, 384, 288);
    // The view is twice the size of the 384 x 288 image, so image point (192, 100) lands on (384,
    // 200) and (10, 20) on (20, 40).
    EXPECT_EQ(f.scene()->maxMarker()->pos(), QPointF(384, 200));
    EXPECT_EQ(f.scene()->minMarker()->pos(), QPointF(20, 40));
    EXPECT_TRUE(f.scene()->maxMarker()->isVisible());
    // The image size unknown: parked and hidden.
    f.scene()->updateMaxMinMarkers(info, -1, -1);
    EXPECT_FALSE(f.scene()->maxMarker()->isVisible());
    EXPECT_EQ(f.scene()->maxMarker()->pos(), QPointF(-30, -30));
    // Indication off for the maximum.
    HighTempIndication = false;
    // The two switches act independently and take effect with the next update: the maximum stays
    // hidden, while the minimum, hidden by the unknown size before, comes back.
    f.scene()->updateMaxMinMarkers(info, 384, 288);
    EXPECT_FALSE(f.scene()->maxMarker()->isVisible());
    EXPECT_TRUE(f.scene()->minMarker()->isVisible());
}

TEST(OverlayMarkers, LineAndBoxMarkersMapFromTheRecord)
{
    SettingsGuard guard;
    HighTempIndication = LowTempIndication = true;
    OverlayFixture f;
    // Horizontal line in the view from (100,100) to (300,100); camera record 50..150 at y 40.
    f.scene()->AddLineInfo(0, QPointF(100, 100), QPointF(300, 100));
    auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    MT_LINE r{};
    r.StartPt = {50, 40}, r.EndPt = {150, 40}, r.MaxPt = {75, 40}, r.MinPt = {150, 40};
    l->setResult(true, r);
    EXPECT_EQ(l->maxMarker()->pos(), QPointF(50, 0)); // top edge of the line's rectangle
    EXPECT_EQ(l->minMarker()->pos(), QPointF(200, 0));
    EXPECT_TRUE(l->maxMarker()->isVisible());
    // Both ends on one point: hidden.
    r.EndPt = r.StartPt;
    // A record of zero length offers no scale to place a marker by, so the marker is hidden
    // although the line on the view still has its length.
    l->setResult(true, r);
    EXPECT_FALSE(l->maxMarker()->isVisible());

    f.scene()->AddRectInfo(0, 100, 200, 200, 100);
    auto *b = firstOf<QGraphicsItemFlagRect>(f.scene(), ItemBox);
    MT_RECT br{};
    // The record's 100 x 50 pixels map onto a box of 200 x 100. The maximum (100, 125) is halfway
    // on both axes and gives (100, 50); the minimum (50, 150) is the lower left corner and gives
    // (0, 100). Positions count from the box's own corner, not from the scene's.
    br.TopLeft = {50, 100}, br.DownRight = {150, 150}, br.MaxPt = {100, 125}, br.MinPt = {50, 150};
    b->setResult(true, br);
    EXPECT_EQ(b->maxMarker()->pos(), QPointF(100, 50));
    EXPECT_EQ(b->minMarker()->pos(), QPointF(0, 100));
    // A flat box record gives no position: hidden, not NaN.
    br.DownRight.y = br.TopLeft.y;
    // The width of the record is still 100. One flat side is enough to hide both markers.
    b->setResult(true, br);
    EXPECT_FALSE(b->maxMarker()->isVisible());
    EXPECT_FALSE(b->minMarker()->isVisible());
}

TEST(OverlayLists, ColumnNamesAndMeasuredItems)
{
    OverlayFixture f;
    // The lists start with contents so that an untouched list can be told from an emptied one.
    QList<ValueColumn> columns{{QStringLiteral("old\t"), 1.0f}};
    std::vector<PointInfo> spots(1);
    std::vector<LineInfo> lines;
    std::vector<RectInfo> boxes;
    f.scene()->getColumnNames(columns);
    f.scene()->getMeasuredItems(spots, lines, boxes);
    EXPECT_EQ(columns.size(), 1); // an empty scene leaves the caller's lists alone
    EXPECT_EQ(spots.size(), 1u);

    f.scene()->AddLineInfo(0, QPointF(10, 10), QPointF(100, 10));
    // Spot 1 is added before spot 0 on purpose: the results below must follow the numbers, not the
    // order of adding.
    f.scene()->AddPointInfo(1, 50, 50);
    f.scene()->AddPointInfo(0, 80, 50);
    auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    l->setChartMax(true), l->setChartMin(true), l->setChartAvg(true);
    MT_LINE r{};
    r.MaxTemper = 40, r.MinTemper = 30, r.AvgTemper = 35;
    std::vector<PointInfo> ps;
    std::vector<LineInfo> ls;
    std::vector<RectInfo> bs;
    // Mind the two similar names. getMeasureItems lists the items that are to be measured; the
    // caller fills in the results and hands the lists back through updateItemValues.
    // getMeasuredItems, used above and below, reads out the items with their results.
    f.scene()->getMeasureItems(ps, ls, bs);
    ASSERT_EQ(ls.size(), 1u);
    ls[0].line = r;
    for (PointInfo &p : ps)
        p.spot.Temper = 20.0f + p.index;
    f.scene()->updateItemValues(ps, ls, bs, 0);
    // The list still holds the old column, and the expected size is three, not four: new names
    // replace the contents instead of being appended.
    f.scene()->getColumnNames(columns);
    ASSERT_EQ(columns.size(), 3); // spots have results but no chart flag
    EXPECT_EQ(columns[0].name, QStringLiteral("Li1.Max\t"));
    EXPECT_EQ(columns[1].name, QStringLiteral("Li1.Min\t"));
    EXPECT_EQ(columns[2].name, QStringLiteral("Li1.Avg\t"));
    EXPECT_FLOAT_EQ(columns[1].value, 30.0f);
    f.scene()->getMeasuredItems(spots, lines, boxes);
    ASSERT_EQ(spots.size(), 2u);
    EXPECT_EQ(spots[0].index, 0); // sorted by number
    EXPECT_FLOAT_EQ(spots[1].spot.Temper, 21.0f);
    EXPECT_EQ(lines.size(), 1u);

    QPoint a, b;
    // First and second spot are told apart by number. Number 0 was added last, yet its place (80,
    // 50) comes back first.
    EXPECT_TRUE(f.scene()->getSpot1Spot2Pos(a, b));
    EXPECT_EQ(a, QPoint(80, 50));
    EXPECT_EQ(b, QPoint(50, 50));
}

TEST(OverlayLists, StylesSurviveARebuild)
{
    OverlayFixture f;
    f.scene()->AddPointInfo(0, 50, 50);
    f.scene()->AddLineInfo(2, QPointF(10, 10), QPointF(100, 10));
    // There is one spot at this moment, so firstOf cannot pick another. The colours differ from
    // each other and from white, so a mix-up between spot and line would show.
    firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot)->setColor(QColor(1, 2, 3));
    firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot)->setChartFlag(true);
    auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    l->setColor(QColor(4, 5, 6)), l->setChartMin(true), l->setDisplayIndex(3), l->setLowIndication(false);
    // The order matters: styles are saved while the items exist, and restored after new items with
    // the same kind and number have been added. The positions differ after the rebuild, so they
    // play no part in the matching.
    f.scene()->SaveMarkerData();
    f.scene()->deleteAllItem();
    f.scene()->AddPointInfo(0, 60, 60);
    f.scene()->AddLineInfo(2, QPointF(20, 20), QPointF(100, 20));
    f.scene()->AddPointInfo(1, 70, 70); // no saved entry: keeps its own
    f.scene()->RestoreMarkerData();
    for (QGraphicsItem *i : f.scene()->items()) {
        if (i->type() == ItemSpot) {
            auto *s = static_cast<QGraphicsItemFlagPoint *>(i);
            EXPECT_EQ(s->color(), s->number() == 0 ? QColor(1, 2, 3) : QColor(255, 255, 255));
            EXPECT_EQ(s->chartFlag(), s->number() == 0);
        }
    }
    // The pointer has to be fetched again, because deleteAllItem destroyed the line it referred
    // to.
    l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    EXPECT_EQ(l->color(), QColor(4, 5, 6));
    EXPECT_TRUE(l->chartMin());
    // Settings that were not changed before saving come back with their former values too: the
    // maximum stays out of the chart and the high indication stays on.
    EXPECT_FALSE(l->chartMax());
    EXPECT_EQ(l->displayIndex(), 3);
    EXPECT_FALSE(l->lowIndication());
    EXPECT_TRUE(l->highIndication());
}

TEST(OverlayLists, ResizeDoublesEveryItem)
{
    OverlayFixture f(400, 300);
    f.scene()->AddPointInfo(0, 100, 50);
    f.scene()->AddLineInfo(0, QPointF(10, 20), QPointF(110, 70));
    f.scene()->AddRectInfo(0, 200, 100, 50, 40);
    // The tool is a static member, so it is chosen through the class and not through this one
    // scene. The circle is drawn with the mouse: the drag spans 40 x 60 from (300, 200), which
    // doubles to 80 x 120 at (600, 400).
    QGraphicsSceneDraw::DrawTool = DrawCircle;
    f.drag({300, 200}, {340, 260});
    f.dlg.resize(800, 600);
    // The new size reaches the scene through events, so the positions are read only after
    // viewWidth has followed. The wait is an ASSERT because the checks below mean nothing at the
    // old size.
    ASSERT_TRUE(waitUntil([&] { return f.dlg.graphicsView()->isVisible() && f.scene()->viewWidth == 800; }));
    EXPECT_EQ(firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot)->scenePos(), QPointF(200, 100));
    auto *l = firstOf<QGraphicsItemFlagLine>(f.scene(), ItemLine);
    EXPECT_EQ(l->startScenePos(), QPointF(20, 40));
    EXPECT_EQ(l->endScenePos(), QPointF(220, 140));
    auto *b = firstOf<QGraphicsItemFlagRect>(f.scene(), ItemBox);
    // An item's rectangle is in its own coordinates. Mapping it to the scene gives the same answer
    // however the item splits its place between position and rectangle.
    EXPECT_EQ(b->mapRectToScene(b->rect()), QRectF(400, 200, 100, 80));
    auto *c = firstOf<QGraphicsItemFlagCircle>(f.scene(), ItemCircle);
    EXPECT_EQ(c->mapRectToScene(c->rect()), QRectF(600, 400, 80, 120));
    EXPECT_EQ(f.scene()->hoverState(), 0);
}

TEST(OverlayLabels, NamesAndTheBlackBodyRule)
{
    SettingsGuard guard;
    struct Case
    {
        int language;
        const char *in, *out;
    };
    // The replacement needs the Russian language and the exact name: a lower-case letter, one more
    // digit or another language leaves the text as given.
    const Case cases[] = {{Lan_Russian, "Sp17", "АЧТ"}, {Lan_Russian, "sp17", "sp17"}, {Lan_Russian, "Sp170", "Sp170"},
                          {Lan_English, "Sp17", "Sp17"}};
    for (const Case &c : cases) {
        s_LanguageType = c.language;
        QGraphicsItemStaticText label;
        label.setName(QString::fromUtf8(c.in));
        EXPECT_EQ(label.name(), QString::fromUtf8(c.out));
    }
    QGraphicsItemStaticText label;
    // A label with nothing set composes an empty name, the line break and XXX in place of the
    // value.
    EXPECT_EQ(label.composedText(), QStringLiteral("\nXXX"));
    label.setValueText(QStringLiteral("36.6"));
    label.setName(QStringLiteral("Sp1"));
    EXPECT_EQ(label.composedText(), QStringLiteral("Sp1\n36.6"));

    OverlayFixture f;
    // With ten places, number 9 is the last one and gets the black-body name. The count is set
    // before the spot is added, because the name is given on adding.
    f.scene()->objectCount()->points = 10;
    f.scene()->AddPointInfo(9, 10, 10);
    EXPECT_EQ(firstOf<QGraphicsItemFlagPoint>(f.scene(), ItemSpot)->label()->name(), QStringLiteral("Blackbody"));
}

// A spot near the view's right edge keeps its whole label in the view: the label moves left
// by what it would reach past the edge; elsewhere it keeps its place beside the cross.
TEST(OverlayLabels, ASpotAtTheRightEdgeKeepsItsLabelInTheView)
{
    OverlayFixture f(400, 300);
    MtObjectCount camera;
    camera.flags = 1;
    // Three places make number 2 the black-body spot, so the spot at the edge also has the longer
    // name.
    camera.points = 3;
    f.scene()->adoptObjectCount(camera);
    f.scene()->AddPointInfo(0, 100, 100);
    // Five units are left between this spot and the edge at 400, less than its label needs.
    f.scene()->AddPointInfo(2, 395, 100);
    std::vector<PointInfo> spots;
    std::vector<LineInfo> lines;
    std::vector<RectInfo> boxes;
    f.scene()->getMeasureItems(spots, lines, boxes);
    for (PointInfo &s : spots)
        s.spot.Temper = 123.4f;
    f.scene()->updateItemValues(spots, lines, boxes, 0);
    for (QGraphicsItem *i : f.scene()->items()) {
        if (i->type() != ItemSpot)
            continue;
        auto *p = static_cast<QGraphicsItemFlagPoint *>(i);
        const QRectF label = p->label()->sceneBoundingRect();
        SCOPED_TRACE(p->label()->name().toStdString());
        EXPECT_LE(label.right(), 400.0);
        // The spot in the open keeps the standard offset exactly, which shows that the shift is
        // made for the label at the edge alone.
        if (p->number() == 0)
            EXPECT_EQ(p->label()->pos().x(), QGraphicsItemStaticText::labelOffsetX);
        else
            EXPECT_LT(p->label()->pos().x(), QGraphicsItemStaticText::labelOffsetX);
    }
}

// Spots drawn before the camera's capacities were known are named again when they arrive:
// the last place of the camera's capacity is the black-body spot in every window.
TEST(OverlayLabels, SpotsAreNamedAgainWhenTheCamerasCapacityArrives)
{
    OverlayFixture f;
    for (int n = 0; n < 3; ++n)
        f.scene()->AddPointInfo(n, 10 + 20 * n, 10);
    // Walks the numbers in an outer loop because items() comes in stacking order, while the
    // comparisons need the names in the order of the numbers.
    const auto names = [&] {
        QStringList v;
        for (int n = 0; n < 3; ++n)
            for (QGraphicsItem *i : f.scene()->items())
                if (i->type() == ItemSpot && static_cast<QGraphicsItemFlagPoint *>(i)->number() == n)
                    v << static_cast<QGraphicsItemFlagPoint *>(i)->label()->name();
        return v;
    };
    EXPECT_EQ(names(), (QStringList{"Sp1", "Sp2", "Sp3"})); // capacity 10 until the camera's count
    MtObjectCount camera;
    camera.flags = 1;
    camera.points = 3;
    f.scene()->adoptObjectCount(camera);
    EXPECT_TRUE(f.scene()->objectCount()->valid());
    EXPECT_EQ(names(), (QStringList{"Sp1", "Sp2", "Blackbody"}));
    // Number 3 lies beyond the capacity of three. Adding it must not move the black-body name away
    // from number 2; names() looks at the numbers 0 to 2 only.
    f.scene()->AddPointInfo(3, 90, 10);
    EXPECT_EQ(names(), (QStringList{"Sp1", "Sp2", "Blackbody"}));
}

TEST(OverlayLabels, OutlineGivesAOnePixelBlackRim)
{
    SettingsGuard guard;
    // The label asks for an outline in both runs, so the program-wide switch is the one difference
    // between the two images. The scene owns the label after addItem and deletes it.
    auto paintLabel = [](bool outline) {
        bUSingOutlineText = outline;
        QGraphicsScene scene;
        auto *label = new QGraphicsItemStaticText;
        label->setOutline(true);
        label->setName(QStringLiteral("Sp1"));
        label->setColor(Qt::white);
        label->setPos(30, 20);
        scene.addItem(label);
        QImage img(60, 40, QImage::Format_ARGB32);
        // On a grey ground, white text blends into shades between grey and white. Black can then
        // come from the rim alone, which the count of zero for the plain label confirms.
        img.fill(QColor(128, 128, 128));
        QPainter p(&img);
        scene.render(&p, QRectF(0, 0, 60, 40), QRectF(0, 0, 60, 40));
        return img;
    };
    // The mask drops the alpha byte, so colours are compared by red, green and blue only.
    auto count = [](const QImage &img, QRgb colour) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    };
    const QImage plain = paintLabel(false), outlined = paintLabel(true);
    EXPECT_EQ(count(plain, qRgb(0, 0, 0)), 0);
    EXPECT_GT(count(outlined, qRgb(0, 0, 0)), 10);
    // Every black pixel touches the text: within one pixel of a pixel the plain label inked.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            if ((outlined.pixel(x, y) & 0xFFFFFF) != 0)
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // The bounds are tested before the pixel is read, since the neighbours of a
                    // border pixel may lie outside the image. Any colour other than the grey
                    // ground counts as inked, including the soft edges of the letters.
                    near = nx >= 0 && ny >= 0 && nx < 60 && ny < 40 && plain.pixel(nx, ny) != qRgb(128, 128, 128);
                }
            EXPECT_TRUE(near) << x << "," << y;
        }
}

// A label's whole text is painted: the ink stays clear of the bounding rectangle's right edge
// (painting is clipped there, so a cut-off text runs into the last column). A name wider than
// the standard 60 pixels, the black-body spot's, was cut off.
TEST(OverlayLabels, TheInkStaysInsideTheBoundingRectangle)
{
    SettingsGuard guard;
    // Without the rim, the ink counted below is that of the text itself.
    bUSingOutlineText = false;
    struct Case
    {
        const char *name, *value;
    };
    const Case cases[] = {{"Sp1", "36.6"}, {"Blackbody", "25.2"}, {"Blackbody", ""}, {"L1", "-20.5~150.0"},
                          {"АЧТ", "30.0"}};
    for (const Case &c : cases) {
        QGraphicsScene scene;
        auto *label = new QGraphicsItemStaticText;
        label->setName(QString::fromUtf8(c.name));
        label->setValueText(QString::fromUtf8(c.value));
        label->setColor(Qt::white);
        // Placed well inside the image, so text that ran over an edge of its rectangle would still
        // land on pixels that are examined.
        label->setPos(200, 100);
        scene.addItem(label);
        QImage img(400, 200, QImage::Format_ARGB32);
        img.fill(Qt::black);
        QPainter p(&img);
        scene.render(&p, QRectF(0, 0, 400, 200), QRectF(0, 0, 400, 200));
        p.end();
        // boundingRect is in the label's own coordinates and is moved to where the label stands.
        // Taking one unit off the right side makes ink in the last column count as outside, which
        // is how clipped text gives itself away.
        const QRectF box = label->boundingRect().translated(200, 100).adjusted(0, 0, -1, 0);
        int inked = 0, outside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                if ((img.pixel(x, y) & 0xFFFFFF) == 0)
                    continue;
                ++inked;
                // Tests the centre of the pixel, so a pixel on the border belongs to the side
                // where most of it lies.
                outside += !box.contains(x + 0.5, y + 0.5);
            }
        // An image without text would satisfy the next check as well, so there must be some ink
        // first.
        EXPECT_GT(inked, 10) << c.name;
        EXPECT_EQ(outside, 0) << c.name << " " << c.value;
    }
}

} // namespace
