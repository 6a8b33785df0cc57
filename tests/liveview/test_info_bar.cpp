// Video info bar: handle placement from the camera's reports, bar ranges, drag limits, the
// manual range limiter, titles, units and the history of played devices.
#include "DebugExeParams.h"
#include "LiveviewFakes.h"
#include "WidgetHistogram.h"
#include "widgetTwoHandles.h"
#include "TempAppDir.h"
#include "TempUnits.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <gtest/gtest.h>

namespace {

using Bar = WidgetOnlinePreview_singleVideo;

// Holds one shown bar with its strip and handles looked up by object name, plus a helper that
// drags a handle with synthetic mouse events.
struct InfoBarFixture : ::testing::Test
{
    // Declared before bar, so it is destroyed after it: the bar is given a pointer to this object.
    const LiveViewServices fakes = fakeControllers();
    std::unique_ptr<Bar> bar;
    // Children owned by the bar. They dangle once the bar is replaced, so SetUp looks them up
    // again whenever it builds a new one.
    WidgetHistogram *strip = nullptr;
    widgetTwoHandles *left = nullptr, *centre = nullptr, *right = nullptr;
    QPushButton *autoButton = nullptr;

    // Tests also call this themselves to go on with a fresh bar, so it must work on a fixture that
    // already holds one.
    void SetUp() override
    {
        // The unit is a global that other tests change, so it is put back to Celsius before the
        // bar is built.
        TempUnit = 0;
        bar = std::make_unique<Bar>(nullptr, &fakes);
        strip = bar->findChild<WidgetHistogram *>("_widgetHistogram");
        left = bar->findChild<widgetTwoHandles *>("_handleLeft");
        centre = bar->findChild<widgetTwoHandles *>("_handleCenter");
        right = bar->findChild<widgetTwoHandles *>("_handleRight");
        autoButton = bar->findChild<QPushButton *>("_btnAutoAdjustRuler");
        ASSERT_TRUE(strip && left && centre && right && autoButton);
        // The strip is hidden in the page; shown here so it has a real width.
        bar->findChild<QWidget *>("_widgetSlideHistogram")->show();
        // The layout has to run before the strip has its final width, hence the event processing.
        // The handle checks turn fractions into pixels and would say little on a strip of a few
        // pixels.
        bar->resize(823, 471);
        bar->show();
        QApplication::processEvents();
        ASSERT_GT(strip->width(), 100);
    }
    int W() const { return strip->width(); }
    FakeVideoWindowController *fake() { return fakeOf(bar->controller()); }
    // Presses at the middle of the handle and sends a single move by dx. Positions are global, and
    // the local one is worked out again for the move. The events go straight to the handle, so the
    // real mouse pointer plays no part. No release follows.
    void drag(widgetTwoHandles *h, int dx)
    {
        const QPoint local(h->width() / 2, h->height() / 2);
        const QPoint start = h->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h, &press);
        const QPoint end = start + QPoint(dx, 0);
        // A move event carries NoButton as its cause, while the held left button goes into the
        // button state.
        QMouseEvent move(QEvent::MouseMove, h->mapFromGlobal(end), end, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(h, &move);
    }
};

TEST_F(InfoBarFixture, RightAfterConstruction)
{
    EXPECT_TRUE(bar->isAutomaticRange());
    EXPECT_EQ(autoButton->text(), "Auto");
    EXPECT_FLOAT_EQ(bar->barMaximum(), 150.0f);
    EXPECT_FLOAT_EQ(bar->barMinimum(), -20.0f);
    EXPECT_EQ(bar->paletteIndex(), 1);
    // The selected part starts out from 10% to 70% of the strip. On a strip 1000 pixels wide the
    // centre begins at 100 and is 600 wide, and the right handle begins at 700.
    EXPECT_EQ(centre->x(), int(std::trunc(0.1 * W())));
    EXPECT_EQ(centre->width(), int(std::trunc(0.7 * W() - 0.1 * W())));
    // The outer handles touch the centre without a gap: the left one ends where it begins, the
    // right one begins where it ends.
    EXPECT_EQ(left->x(), centre->x() - left->width());
    EXPECT_EQ(right->x(), centre->x() + centre->width());
    EXPECT_TRUE(centre->styleSheet().contains("白热_H.bmp"));
    // A second bar is needed because SetUp has already shown the histogram container of the first
    // one.
    Bar fresh(nullptr, &fakes);
    EXPECT_TRUE(fresh.findChild<QWidget *>("_widgetRuler")->isHidden());
    EXPECT_TRUE(fresh.findChild<QWidget *>("_widgetSlideHistogram")->isHidden());
}

// The Part's numbers as one table: each row starts from a fresh bar.
struct ReportCase
{
    const char *name;
    bool manualFirst;          // switch to manual before the report
    float stallLow, stallHigh; // measuring range given first (high <= low: none)
    // Mode 0 puts a manual bar back to "Auto" and lets the handles move. Mode 3 leaves it on
    // "Manual" with the handles in place.
    int mode;
    float max, min;
    bool handlesMove;
    const char *button;
    double barMin, barMax;
};

TEST_F(InfoBarFixture, CameraReportsAndRanges)
{
    // The bar takes the measuring range plus 5% of its span at both ends: -40..160 spans 200, so
    // 10 is added on each side, giving -50..170. The implausible range falls back to -20..150 with
    // the same margin, 8.5, giving -28.5..158.5. A maximum of 150 on a bar ending at 150 already
    // counts as outside, so the handles stay.
    const std::vector<ReportCase> cases = {
        {"auto report", false, 0, 0, 0, 100.0f, 0.0f, true, "Auto", -20.0, 150.0},
        {"manual, report mode 0", true, 0, 0, 0, 100.0f, 0.0f, true, "Auto", -20.0, 150.0},
        {"manual, report mode 3", true, 0, 0, 3, 100.0f, 0.0f, false, "Manual", -20.0, 150.0},
        {"max at bar end", false, 0, 0, 0, 150.0f, 0.0f, false, "Auto", -20.0, 150.0},
        {"range -40..160", false, -40.0f, 160.0f, 0, 1000.0f, 0.0f, false, "Auto", -50.0, 170.0},
        {"implausible range", false, -300.0f, 20000.0f, 0, 1000.0f, 0.0f, false, "Auto", -28.5, 158.5},
        {"inverted range ignored", false, 50.0f, 10.0f, 0, 1000.0f, 0.0f, false, "Auto", -20.0, 150.0},
    };
    for (const ReportCase &c : cases) {
        SetUp();
        if (c.manualFirst)
            autoButton->click();
        // A pair of zeros means that the row gives no measuring range, so the bar keeps its
        // initial one.
        if (c.stallLow != 0 || c.stallHigh != 0)
            bar->slot_UpdateStallValue(c.stallLow, c.stallHigh);
        // Taken after the click and the range change, so the comparison below sees the effect of
        // the report alone.
        const QRect before = centre->geometry();
        bar->slotAgcModeAndHistMaxMinTemper(c.mode, c.max, c.min);
        EXPECT_EQ(autoButton->text(), c.button) << c.name;
        EXPECT_NEAR(bar->barMinimum(), c.barMin, 1e-4) << c.name;
        EXPECT_NEAR(bar->barMaximum(), c.barMax, 1e-4) << c.name;
        if (c.handlesMove) {
            // 0 and 100 degrees on a bar from -20 to 150 lie 20 and 120 degrees above its start,
            // out of 170. On a strip of 1000 pixels the centre begins at 117 and is 588 wide.
            const double lo = 20.0 / 170.0, hi = 120.0 / 170.0;
            EXPECT_EQ(centre->x(), int(std::trunc(lo * W()))) << c.name;
            // The width is truncated once, after the subtraction. Subtracting two truncated edges
            // can differ by a pixel.
            EXPECT_EQ(centre->width(), int(std::trunc(hi * W() - lo * W()))) << c.name;
            EXPECT_EQ(left->toolTip(), "0.0") << c.name;
            EXPECT_EQ(right->toolTip(), c.max == 100.0f ? "100.0" : "") << c.name;
        } else {
            EXPECT_EQ(centre->geometry(), before) << c.name;
        }
        if (std::string(c.name) == "max at bar end") {
            EXPECT_EQ(right->toolTip(), "150.0"); // tips follow in automatic mode
        }
    }
}

TEST_F(InfoBarFixture, DragLimits)
{
    // The left handle dragged far past the right one stops just left of it.
    drag(left, 2 * W());
    EXPECT_EQ(left->x() + left->width(), right->x());
    // The right handle dragged far left stops at the left handle's last column.
    drag(right, -2 * W());
    // Builds on the drag before it, which has brought the two handles together. The limits differ
    // by one pixel: with the left handle at 200 and 10 wide, the right one stops at 209, not 210.
    EXPECT_EQ(right->x(), left->x() + left->width() - 1);
    SetUp();
    // The centre never leaves the strip.
    drag(centre, 3 * W());
    // The centre stops early enough to leave room for the right handle, whose outer edge then
    // meets the end of the strip.
    EXPECT_EQ(centre->x() + centre->width() + right->width(), W());
    EXPECT_EQ(right->x(), centre->x() + centre->width());
    // Starts from the right-hand stop, so this drag crosses the full travel to the other end,
    // where the left handle sits at 0.
    drag(centre, -3 * W());
    EXPECT_EQ(centre->x(), left->width());
    EXPECT_EQ(left->x(), 0);
}

TEST_F(InfoBarFixture, AutomaticDragSendsNothingManualDragIsLimitedAndEndsWithTheLast)
{
    // Milliseconds of a hand-driven clock. It stands still until the test moves it, so the
    // limiter's interval does not depend on the speed of the machine.
    qint64 now = 1000;
    // A copy of the shared clock function, put back at the end because the replacement refers to a
    // local variable of this test.
    auto previous = Bar::clock();
    Bar::clock() = [&now] { return now; };
    QSignalSpy spy(bar.get(), &Bar::signalSetAgcModeAndHistMaxMinTemper);
    drag(centre, -5);
    EXPECT_EQ(spy.count(), 0);

    autoButton->click(); // manual: the current range goes out at once
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 3);
    EXPECT_EQ(autoButton->text(), "Manual");

    // Ten mouse steps within the same instant: none leaves now, the last leaves later.
    for (int i = 0; i < 10; ++i)
        drag(centre, -1);
    // No time has passed since the click sent its range, so the steps are held back.
    EXPECT_EQ(spy.count(), 1);
    // The low end as a temperature: a fraction of 0.1 on -20..150 gives -20 + 0.1 * 170 = -3. It
    // is read after the last step, so a delayed message carrying an earlier step's range would not
    // match.
    const float low = bar->barMinimum() + float(bar->lowFraction()) * (bar->barMaximum() - bar->barMinimum());
    // The delayed message needs the event loop, which this macro keeps running. The test's clock
    // does not advance meanwhile, so the sending must not wait for it.
    QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 10000);
    EXPECT_EQ(spy.at(1).at(0).toInt(), 3);
    EXPECT_NEAR(spy.at(1).at(2).toFloat(), low, 1e-3);
    EXPECT_EQ(left->toolTip(), QString::number(double(low), 'f', 1));

    // After the interval a step leaves at once.
    now += Bar::ManualRangeIntervalMs;
    drag(centre, -1);
    EXPECT_EQ(spy.count(), 3);

    // Back to automatic: mode 0 once.
    autoButton->click();
    // The four messages are the click to manual, the delayed step, the immediate step and this
    // click.
    EXPECT_EQ(spy.count(), 4);
    EXPECT_EQ(spy.at(3).at(0).toInt(), 0);
    Bar::clock() = previous;
}

TEST_F(InfoBarFixture, RangeReachesTheControllerQueued)
{
    autoButton->click();
    // The request crosses a queued connection, so it arrives once events are processed and not
    // during the click.
    QTRY_COMPARE_WITH_TIMEOUT(fake()->agcRequests.size(), 1, 10000);
    EXPECT_EQ(fake()->agcRequests.at(0).at(0).toInt(), 3);
    emit fake()->signalImgMaxMinTemper(36.5f, 20.25f);
    emit fake()->signal_updateRulerIndex(2);
    QApplication::processEvents();
    EXPECT_EQ(bar->findChild<QLineEdit *>("_lineEditRulerUpTemp")->text(), "36.5");
    // 20.25 is exact in binary, so this is a true tie and fixes that one decimal rounds it up to
    // 20.3.
    EXPECT_EQ(bar->findChild<QLineEdit *>("_lineEditRulerDownTemp")->text(), "20.3");
    EXPECT_EQ(bar->paletteIndex(), 2);
    EXPECT_TRUE(centre->styleSheet().contains("铁红_H.bmp"));
    bar->slotUpdateRulerIndex(40); // out of range: the pictures stay
    EXPECT_TRUE(centre->styleSheet().contains("铁红_H.bmp"));
}

TEST_F(InfoBarFixture, FahrenheitTexts)
{
    // Set before the slot is called, because the texts are made during that call: 100 * 9/5 + 32 =
    // 212 and 0 gives 32.
    TempUnit = 1;
    bar->slotImgMaxMinTemper(100.0f, 0.0f);
    EXPECT_EQ(bar->findChild<QLineEdit *>("_lineEditRulerUpTemp")->text(), "212.0");
    EXPECT_EQ(bar->findChild<QLineEdit *>("_lineEditRulerDownTemp")->text(), "32.0");
    // The global outlives this test, so it is reset for those that have no fixture.
    TempUnit = 0;
}

TEST(InfoBarTitles, RolesAndHistory)
{
    const LiveViewServices fakes = fakeControllers();
    struct Row
    {
        int index;
        QString ip, title;
    };
    // Even windows are infrared and odd ones visible light, numbered by index / 2 + 1: window 3 is
    // Visible Light-2. Window 7 has no role and shows the bare address. An empty address still
    // keeps the role, with its leading blank.
    const std::vector<Row> rows = {{0, "abc", "abc (Infrared-1)"},      {1, "abc", "abc (Visible Light-1)"},
                                   {2, "abc", "abc (Infrared-2)"},      {3, "abc", "abc (Visible Light-2)"},
                                   {7, "abc", "abc"},                   {0, "", " (Infrared-1)"}};
    for (const Row &r : rows) {
        Bar bar(nullptr, &fakes);
        bar.SetWindowIndex(r.index);
        bar.SetVideoTitle(r.ip);
        EXPECT_EQ(bar.titleText(), r.title) << r.index;
    }
    Bar bar(nullptr, &fakes);
    bar.SetWindowIndex(1);
    bar.SetHistoryIp("192.0.2.7");
    // The history is keyed by window index, so the index has to be set before the address.
    EXPECT_EQ(PlayedDeviceHistory.value(1), "192.0.2.7");
    emit fakeOf(bar.controller())->signal_ClearVideoInfo();
    EXPECT_EQ(bar.titleText(), " (Visible Light-1)");
    // Clearing the video empties the history entry too. value() would give the same empty text for
    // a removed entry.
    EXPECT_EQ(PlayedDeviceHistory.value(1), "");
}

TEST(InfoBarTitles, HistoryEntriesReadBackByConfigparser)
{
    const LiveViewServices fakes = fakeControllers();
    TempAppDir dir;
    {
        // Opening for writing creates an empty file, and the block closes it again before the
        // settings are saved.
        QFile f(DebugExeParams::filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The history is global and may hold entries from earlier tests.
    PlayedDeviceHistory.clear();
    {
        Bar w0(nullptr, &fakes), w2(nullptr, &fakes);
        w0.SetWindowIndex(0);
        w2.SetWindowIndex(2);
        w0.SetHistoryIp("192.0.2.10");
        w2.SetHistoryIp("198.51.100.4");
    } // destruction writes each window's entry once more
    // Saves after the block, so that what the destructors wrote is in the file.
    DebugExeParams::save();
    // Another program's parser reads the file, so a format that just this program understands
    // would fail. configparser lowers option names by default, so the case of the keys in the file
    // does not matter, but that of the section does.
    QProcess py;
    py.start(MORAVEL_PYTHON, {"-c",
                              "import configparser,sys\n"
                              "c=configparser.ConfigParser()\n"
                              "c.read(sys.argv[1])\n"
                              "print(c['Layout']['wop_wnd0']+'|'+c['Layout']['wop_wnd2'])\n",
                              DebugExeParams::filePath()});
    ASSERT_TRUE(py.waitForFinished(60000)) << "not within 60 s";
    EXPECT_EQ(QString::fromUtf8(py.readAllStandardOutput()).trimmed(), "192.0.2.10|198.51.100.4")
        << py.readAllStandardError().toStdString();
}

} // namespace
