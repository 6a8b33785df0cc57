// Video grid: layouts, the active window, maximising, relays and fan-outs.
#include "LiveviewFakes.h"
#include "ProgramSettings.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"

#include <QApplication>
#include <QGridLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Grid = WidgetOnlinePreview_multiVideo;

struct GridFixture : ::testing::Test
{
    // Declared before the grid, which gets a pointer to it: members are destroyed in reverse
    // order, so the services outlive the grid and its windows.
    const LiveViewServices fakes = fakeControllers();
    Grid grid{nullptr, &fakes};

    void SetUp() override
    {
        grid.resize(800, 600);
        grid.show();
        settle();
    }
    // Activating the layout places the windows at once, and the event pass then delivers what that
    // posted. Call it after each layout change, before reading positions or cell rectangles.
    void settle()
    {
        if (grid.layout())
            grid.layout()->activate();
        QApplication::processEvents();
    }
    // Row first, then column, in the grid's own coordinates, so the centre can go straight to
    // QTest::mouseClick on the grid.
    QRect cell(int r, int c) { return qobject_cast<QGridLayout *>(grid.layout())->cellRect(r, c); }
    QList<bool> shown()
    {
        QList<bool> v;
        for (auto *w : grid.GetVideos())
            v << w->isVisible();
        return v;
    }
    FakeVideoWindowController *fake(int i) { return fakeOf(grid.GetVideo(i)->controller()); }
    // The overlay's signal carries no position, so the pointer is faked through cursorPosition()
    // before the signal goes out. The centre is captured by value because the function stays
    // installed after this returns.
    void clickOverlayOf(int window)
    {
        auto *w = grid.GetVideo(window);
        const QPoint centre = w->mapToGlobal(QPoint(w->width() / 2, w->height() / 2));
        Grid::cursorPosition() = [centre] { return centre; };
        emit w->GetContainer()->overlayDialog()->SpecialMouseClick();
    }
};

TEST_F(GridFixture, AfterConstructionTwoWindowsSideBySideWindowZeroActive)
{
    EXPECT_EQ(grid.gridLayoutType(), 5);
    EXPECT_EQ(shown(), (QList<bool>{true, true, false, false}));
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(0));
    EXPECT_LT(grid.GetVideo(0)->x(), grid.GetVideo(1)->x());
    EXPECT_EQ(grid.GetVideo(0)->y(), grid.GetVideo(1)->y());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid.GetVideo(i)->GetWindowIndex(), i);
        EXPECT_EQ(grid.GetVideo(i)->GetContainer()->windowIndex(), i);
        // Each window's port lies two above the one before: window 3 gets 10006.
        EXPECT_EQ(fake(i)->rtpPort, 10000 + 2 * i);
    }
    // An index outside 0 to 3 gives null, at either end of the range.
    EXPECT_EQ(grid.GetVideo(4), nullptr);
    EXPECT_EQ(grid.GetVideo(-1), nullptr);
}

TEST_F(GridFixture, PairsAreLinked)
{
    // Windows pair as 0 with 1 and 2 with 3. Only the even window holds the decoder link; the odd
    // one buffers its frames and takes the even one's session as its face session.
    EXPECT_EQ(fake(0)->paired, fake(1)->decoder());
    EXPECT_EQ(fake(2)->paired, fake(3)->decoder());
    EXPECT_EQ(fake(1)->paired, nullptr);
    EXPECT_TRUE(fake(1)->frameBuffering);
    EXPECT_TRUE(fake(3)->frameBuffering);
    EXPECT_FALSE(fake(0)->frameBuffering);
    EXPECT_EQ(fake(1)->faceSession, fake(0)->pyranoThread());
    EXPECT_EQ(fake(3)->faceSession, fake(2)->pyranoThread());
    EXPECT_TRUE(fake(1)->calls.filter("setTileMapPos").size() == 1);
}

TEST_F(GridFixture, SameLayoutDoesNothingNewLayoutResetsActive)
{
    // The spy starts after construction, so signals sent while the grid was being built are not
    // counted.
    QSignalSpy changed(&grid, &Grid::activeVideoChanged);
    grid.ChangeGridLayout(5);
    EXPECT_EQ(changed.count(), 0);
    grid.ChangeGridLayout(1);
    settle();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(shown(), (QList<bool>{true, true, true, true}));
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(0));
    // Layout 1 is two by two: window 2 starts the second row, so it must lie lower than window 0.
    EXPECT_GT(grid.GetVideo(2)->y(), grid.GetVideo(0)->y());
}

TEST_F(GridFixture, ClickSelectsTheCellUnderThePress)
{
    grid.ChangeGridLayout(1);
    settle();
    QSignalSpy changed(&grid, &Grid::activeVideoChanged);
    // In the two by two layout, row 1 and column 1 give index 1 * 2 + 1 = 3.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, cell(1, 1).center());
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(3));
    EXPECT_EQ(changed.count(), 1);
    // The right button selects too, and the signal goes out for a press on the window that is
    // already active.
    QTest::mouseClick(&grid, Qt::RightButton, {}, cell(1, 1).center());
    EXPECT_EQ(changed.count(), 2); // again, unchanged
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(3));
}

TEST_F(GridFixture, DoubleClickOnAnOverlayMaximisesAndRestores)
{
    grid.ChangeGridLayout(1);
    settle();
    // The single click comes first, as it does with a real mouse. It leaves window 2 active, and
    // that is the window the double click then enlarges.
    clickOverlayOf(2);
    emit grid.GetVideo(2)->GetContainer()->overlayDialog()->SpecialMouseDoubleClick();
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(2));
    EXPECT_TRUE(grid.isMaximised());
    EXPECT_EQ(shown(), (QList<bool>{false, false, true, false}));

    // A click while maximised changes nothing.
    QSignalSpy changed(&grid, &Grid::activeVideoChanged);
    // In the two by two layout this corner belongs to window 0, so a press that was still looked
    // up by cell would move the active window from 2 to 0.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(2));

    emit grid.GetVideo(2)->GetContainer()->overlayDialog()->SpecialMouseDoubleClick();
    EXPECT_FALSE(grid.isMaximised());
    EXPECT_EQ(shown(), (QList<bool>{true, true, true, true}));
}

TEST_F(GridFixture, LayoutZeroIgnoresClicks)
{
    grid.ChangeGridLayout(0);
    settle();
    EXPECT_EQ(shown(), (QList<bool>{true, false, false, false}));
    QSignalSpy changed(&grid, &Grid::activeVideoChanged);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(700, 500));
    QTest::mouseDClick(&grid, Qt::LeftButton, {}, QPoint(700, 500));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(grid.isMaximised());
}

// A layout number with the shape it must produce; the columns also turn a running cell index into
// a row and a column.
struct ManyCells
{
    int layout, columns, rows;
};

TEST_F(GridFixture, LayoutsWithMoreCellsThanWindowsLeaveTheExtraCellsEmpty)
{
    // The shapes have 9, 16 and 8 cells for four windows, so each has a fifth cell without one.
    for (const ManyCells &m : {ManyCells{2, 3, 3}, ManyCells{3, 4, 4}, ManyCells{4, 4, 2}}) {
        grid.ChangeGridLayout(m.layout);
        settle();
        auto *layout = qobject_cast<QGridLayout *>(grid.layout());
        ASSERT_NE(layout, nullptr);
        // The empty cells hold layout items of their own: with the windows alone the count would
        // be 4 in each layout.
        EXPECT_EQ(layout->count(), m.columns * m.rows) << m.layout;
        EXPECT_EQ(shown(), (QList<bool>{true, true, true, true})) << m.layout;
        // The fifth cell holds no window.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell(4 / m.columns, 4 % m.columns).center());
        // The active index counts cells, not windows, so it moves to 4 while GetActiveVideo()
        // gives null. Index 4 is row 1, column 1 with three columns, and row 1, column 0 with
        // four.
        EXPECT_EQ(grid.activeIndex(), 4) << m.layout;
        EXPECT_EQ(grid.GetActiveVideo(), nullptr) << m.layout;
        // Maximising an empty cell does nothing; no window is marked active.
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, cell(4 / m.columns, 4 % m.columns).center());
        EXPECT_FALSE(grid.isMaximised()) << m.layout;
        // The last cell works as well, and the fourth window is still reachable.
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell(m.rows - 1, m.columns - 1).center());
        EXPECT_EQ(grid.GetActiveVideo(), nullptr);
        QTest::mouseClick(&grid, Qt::LeftButton, {}, cell(3 / m.columns, 3 % m.columns).center());
        EXPECT_EQ(grid.GetActiveVideo(), grid.GetVideo(3)) << m.layout;
        // Maximise and restore stay within the four windows.
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, QPoint(0, 0));
        // The double click lands in the grid's top left corner, yet window 3 is the one enlarged:
        // the active window decides, not the place of the click.
        EXPECT_TRUE(grid.isMaximised());
        EXPECT_EQ(shown(), (QList<bool>{false, false, false, true}));
        QTest::mouseDClick(&grid, Qt::LeftButton, {}, QPoint(0, 0));
        EXPECT_EQ(shown(), (QList<bool>{true, true, true, true}));
    }
    // Back to two windows: the empty cells go.
    grid.ChangeGridLayout(5);
    settle();
    // Besides the fillers, windows 2 and 3 have left the layout too, so just the two visible
    // windows are counted.
    EXPECT_EQ(grid.layout()->count(), 2);
    EXPECT_EQ(shown(), (QList<bool>{true, true, false, false}));
}

TEST_F(GridFixture, SavedFileIsRelayedOnce)
{
    QSignalSpy spy(&grid, &Grid::signalAdd2History);
    emit fake(2)->signalAdd2History("/tmp/a.jpg");
    // A second connection from the same window would make this 2. It is an ASSERT because the next
    // line reads the first entry.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "/tmp/a.jpg");
}

TEST_F(GridFixture, FanOutsReachEveryWindow)
{
    // The global switch gates the sound. The off case runs first, since the fakes keep their call
    // lists and an earlier sound would stay in them.
    SoundAlarm = false;
    grid.PlayImageAlarmSounds();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(fake(i)->calls.contains("playImageAlarmSound"));
    SoundAlarm = true;
    grid.PlayImageAlarmSounds();
    grid.TickWindows();
    grid.CheckScheduledRecordings();
    grid.UpdateChannelOsds();
    grid.SetAutoSaveDataFlow(true);
    for (int i = 0; i < 4; ++i)
        for (const char *c : {"playImageAlarmSound", "tick", "checkScheduledRecording", "updateChannelOsd",
                              "AutoSaveDataFlow 1"})
            EXPECT_TRUE(fake(i)->calls.contains(c)) << i << c;

    fake(1)->scheduled = true;
    grid.UpdateRecordButtons();
    grid.SetWindowPorts(20000);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fake(i)->rtpPort, 20000 + 2 * i);

    CollectTemperParams p;
    p.captureFolder = "/tmp/collect";
    // Collecting starts before the screenshot step because the folder in these parameters is what
    // each window's GetRawFrame receives.
    grid.StartCollectTemper(p);
    // The timer handlers are called directly, so the test does not wait for real intervals.
    grid.timerDone_Screenshot();
    grid.timerDone_AutoFocus();
    grid.StopCollectTemper();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(fake(i)->calls.contains("GetRawFrame /tmp/collect"));
        EXPECT_TRUE(fake(i)->calls.contains("AutoFocus"));
    }
}

} // namespace
