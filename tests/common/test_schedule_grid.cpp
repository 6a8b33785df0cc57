// The weekly schedule grid: what mouse drags, clicks and the whole-grid operations do to the
// 1,008 cells, and what the painted grid shows.
#include "KWidgetSchedule.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QRubberBand>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Cells start at x 50, y 30, after the labels, and repeat every 11 pixels. Row 7, column 25 gives
// (330, 112). The offset of 5 keeps the point clear of the lines between cells.
QPoint centre(int row, int column)
{
    return QPoint(50 + 11 * column + 5, 30 + 11 * row + 5);
}

// Counts through the exported bytes and not the cells array, so the export is exercised as well.
// Any nonzero byte counts once.
int setCells(const KWidgetSchedule &g)
{
    int n = 0;
    for (char b : g.scheduleBytes())
        n += b != 0;
    return n;
}

// In Qt, button is the one that caused the event and held is the state after it: a press includes
// its button, a release no longer does, and a move has no causing button. sendEvent delivers at
// once, so the grid can be checked on return.
void send(KWidgetSchedule &g, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), g.mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(&g, &e);
}

// A press at the first point, moves through the others with the button held, and the release
// at the last.
void drag(KWidgetSchedule &g, const std::vector<QPoint> &points, Qt::MouseButton button = Qt::LeftButton)
{
    send(g, QEvent::MouseButtonPress, points.front(), button, button);
    for (size_t i = 1; i < points.size(); ++i)
        send(g, QEvent::MouseMove, points[i], Qt::NoButton, button);
    send(g, QEvent::MouseButtonRelease, points.back(), button, Qt::NoButton);
}

struct Fixture
{
    Fixture()
    {
        // The 48 columns end at x 50 + 48 * 11 = 578 and the 21 rows at y 30 + 21 * 11 = 261, so
        // every cell fits and a strip stays free to the right and below.
        grid.setFixedSize(590, 270);
    }
    KWidgetSchedule grid;
};

} // namespace

TEST(ScheduleGrid, StartsEmptyDrawingNormalOnly)
{
    KWidgetSchedule g;
    EXPECT_EQ(g.objectName(), QStringLiteral("KWidgetSchedule"));
    EXPECT_EQ(g.scheduleBytes().size(), 1008);
    EXPECT_EQ(setCells(g), 0);
    EXPECT_EQ(g.editMode, 1);
    EXPECT_TRUE(g.normalEnabled);
    EXPECT_FALSE(g.eventEnabled);
    EXPECT_FALSE(g.alarmEnabled);
}

// Rows run day by day with three kinds each, so row = 3 * day + kind, and a cell's byte is 48 *
// row + column, one column per half hour. Wednesday is day 2 and event is kind 1: row 7, and 12:30
// is column 25, which gives byte 7 * 48 + 25 = 361.
TEST(ScheduleGrid, MouseEditing)
{
    enum Kinds { N = 1, E = 2, A = 4 };
    struct Case
    {
        const char *name;
        int kinds;       // enabled kinds
        bool erase;      // erase mode, on a grid filled with every kind first
        std::vector<QPoint> points;
        Qt::MouseButton button;
        int expectedSet;                  // cells set afterwards
        std::vector<int> setBytes;        // bytes that must be 1
        std::vector<int> clearBytes;      // bytes that must be 0
    };
    // Beyond the widget's right edge at x 590, though level with its first rows.
    const QPoint outside(620, 40);
    // Expected counts are enabled rows times columns. The union case covers days 0 to 2 with
    // normal only, so 3 rows of 11 columns give 33, and moving back to column 2 takes nothing
    // away. The erase case loses 3 rows of 4 columns, 12 cells, although only normal is enabled.
    const std::vector<Case> cases = {
        {"Wednesday event 12:30 is byte 361", E, false, {centre(7, 25), centre(7, 25) + QPoint(1, 1)}, Qt::LeftButton,
         1, {361}, {360, 362, 313, 409}},
        {"normal only over a day's three rows", N, false, {centre(3, 0), centre(5, 3)}, Qt::LeftButton, 4,
         {3 * 48, 3 * 48 + 3}, {4 * 48, 5 * 48 + 3}},
        {"event and alarm over a day's three rows", E | A, false, {centre(3, 0), centre(5, 3)}, Qt::LeftButton, 8,
         {4 * 48, 5 * 48 + 3}, {3 * 48}},
        {"erase clears every kind", N, true, {centre(3, 0), centre(5, 3)}, Qt::LeftButton, 1008 - 12, {2 * 48},
         {3 * 48, 4 * 48 + 1, 5 * 48 + 3}},
        {"full diagonal with all kinds", N | E | A, false, {centre(0, 0), centre(20, 47)}, Qt::LeftButton, 1008, {0, 1007},
         {}},
        {"from the labels into the grid", N, false, {QPoint(5, 5), centre(0, 1)}, Qt::LeftButton, 2, {0, 1}, {2}},
        {"click without moving", N | E | A, false, {centre(2, 2), centre(2, 2)}, Qt::LeftButton, 0, {}, {}},
        {"right button", N | E | A, false, {centre(0, 0), centre(20, 47)}, Qt::RightButton, 0, {}, {}},
        {"leaving mid-drag keeps what was applied inside", N, false, {centre(0, 0), centre(0, 3), outside},
         Qt::LeftButton, 4, {0, 3}, {4}},
        {"union of the rectangles passed", N, false, {centre(0, 0), centre(6, 10), centre(0, 2)}, Qt::LeftButton, 3 * 11,
         {0, 10, 6 * 48 + 10}, {11}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        KWidgetSchedule &g = f.grid;
        // OccupyAll fills enabled kinds only, so all three are switched on first. The case's own
        // kinds are set afterwards and apply just to the drag.
        if (c.erase) {
            g.SetNormalEnabled(true);
            g.SetEventEnabled(true);
            g.SetAlarmEnabled(true);
            g.OccupyAll();
            g.SetEraseMode();
        }
        g.SetNormalEnabled(c.kinds & N);
        g.SetEventEnabled(c.kinds & E);
        g.SetAlarmEnabled(c.kinds & A);
        drag(g, c.points, c.button);
        EXPECT_EQ(setCells(g), c.expectedSet);
        const QByteArray bytes = g.scheduleBytes();
        for (int b : c.setBytes)
            EXPECT_EQ(bytes[b], 1) << "byte " << b;
        for (int b : c.clearBytes)
            EXPECT_EQ(bytes[b], 0) << "byte " << b;
        EXPECT_FALSE(g.findChild<QRubberBand *>()->isVisible());
    }
}

TEST(ScheduleGrid, DrawAndEraseWithKindSwitches)
{
    Fixture f;
    KWidgetSchedule &g = f.grid;
    g.show();
    g.SetEventEnabled(true);
    // Normal is on from the start, so two of Monday's three rows take 6 columns each: 12 cells.
    drag(g, {centre(0, 0), centre(2, 5)}); // Monday, normal and event, 00:00-03:00
    EXPECT_EQ(setCells(g), 12);
    g.SetNormalEnabled(false);
    g.SetAlarmEnabled(true);
    // Columns 6 and 7 on the event and alarm rows add 4 cells. The normal row lies inside the
    // rectangle too but is switched off, so cells[0][6] stays 0.
    drag(g, {centre(0, 6), centre(2, 7)}); // event and alarm only
    EXPECT_EQ(setCells(g), 16);
    EXPECT_EQ(g.cells[0][6], 0);
    EXPECT_EQ(g.cells[2][7], 1);
    g.SetEraseMode();
    g.SetEventEnabled(false);
    g.SetAlarmEnabled(false);
    // Row 1 is Monday's event row. Its columns 0 to 5 come from the first drag and 6 to 7 from the
    // second, so all 8 are set and all 8 go.
    drag(g, {centre(1, 0), centre(1, 7)}); // erasing ignores the kinds
    EXPECT_EQ(setCells(g), 16 - 8);
    g.SetDrawMode();
    drag(g, {centre(1, 0), centre(1, 7)}); // drawing with no kind enabled changes nothing
    EXPECT_EQ(setCells(g), 8);
}

TEST(ScheduleGrid, RightButtonLeavesTheRubberBand)
{
    Fixture f;
    KWidgetSchedule &g = f.grid;
    // A child widget counts as visible only while its parent is shown, so the checks on the band
    // need the grid on screen.
    g.show();
    auto *band = g.findChild<QRubberBand *>();
    send(g, QEvent::MouseButtonPress, centre(0, 0), Qt::LeftButton, Qt::LeftButton);
    send(g, QEvent::MouseMove, centre(2, 2), Qt::NoButton, Qt::LeftButton);
    ASSERT_TRUE(band->isVisible());
    const QRect before = band->geometry();
    // The right button goes down and up while the left stays held. Neither event may end or move
    // the running drag, which the left release further down completes.
    send(g, QEvent::MouseButtonPress, centre(5, 5), Qt::RightButton, Qt::LeftButton | Qt::RightButton);
    send(g, QEvent::MouseButtonRelease, centre(5, 5), Qt::RightButton, Qt::LeftButton);
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->geometry(), before);
    send(g, QEvent::MouseButtonRelease, centre(2, 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(band->isVisible());
    // Only normal is enabled, so of the 3 by 3 rectangle just row 0 with columns 0 to 2 is set.
    EXPECT_EQ(setCells(g), 3);
}

TEST(ScheduleGrid, DoubleClickChangesNothing)
{
    Fixture f;
    // Qt sends this event in place of the second press of a double click. It is sent alone here,
    // so any change would come from it and not from an ordinary press.
    send(f.grid, QEvent::MouseButtonDblClick, centre(0, 0), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(setCells(f.grid), 0);
}

TEST(ScheduleGrid, OccupyAllAndClearAll)
{
    struct Case
    {
        bool normal, event, alarm;
        int expected;
    };
    // Each kind has 7 rows of 48 cells, 336 in all: two kinds make 672 and three make 1008.
    for (const Case &c : {Case{false, false, false, 0}, Case{true, false, false, 336}, Case{false, true, true, 672},
                          Case{true, true, true, 1008}}) {
        SCOPED_TRACE(c.expected);
        KWidgetSchedule g;
        g.SetNormalEnabled(c.normal);
        g.SetEventEnabled(c.event);
        g.SetAlarmEnabled(c.alarm);
        g.OccupyAll();
        EXPECT_EQ(setCells(g), c.expected);
        // With every kind off and one alarm cell set by hand, an empty grid afterwards shows that
        // ClearAll does not look at the switches.
        g.SetNormalEnabled(false);
        g.SetEventEnabled(false);
        g.SetAlarmEnabled(false);
        g.cells[20][47] = 1;
        g.ClearAll();
        EXPECT_EQ(setCells(g), 0);
    }
}

TEST(ScheduleGrid, TooManyPeriods)
{
    struct Case
    {
        const char *name;
        std::vector<int> ones;
        bool tooMany;
    };
    // A period is a run of neighbouring set cells, and more than five are too many. A run in
    // column 47 has no empty cell after it to close it, so the cases ending at 23:30 check that it
    // is counted.
    const std::vector<Case> cases = {
        {"empty", {}, false},
        {"six ones in one run", {10, 11, 12, 13, 14, 15}, false},
        {"six periods", {0, 2, 4, 6, 8, 10}, true},
        {"five periods", {0, 2, 4, 6, 8}, false},
        {"five periods, the last at 23:30", {1, 3, 5, 7, 47}, false},
        {"six periods, the first at 00:00 and the last at 23:30", {0, 2, 4, 6, 8, 47}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        KWidgetSchedule g;
        for (int col : c.ones)
            g.cells[4][col] = 1;
        EXPECT_EQ(g.TooManyPeriods(4), c.tooMany);
        // Row 3 stays empty, so this shows that only the row asked about is counted.
        EXPECT_FALSE(g.TooManyPeriods(3));
    }
}

TEST(ScheduleGrid, PaintsKindsAndDayBands)
{
    Fixture f;
    KWidgetSchedule &g = f.grid;
    g.cells[0][0] = 1;  // Monday normal
    g.cells[4][10] = 1; // Tuesday event
    g.cells[20][47] = 1; // Sunday alarm
    const QImage image = g.grab().toImage();
    // The pixel checks below use widget coordinates directly, which holds only if the grabbed
    // image is not scaled.
    ASSERT_EQ(image.size(), QSize(590, 270));
    EXPECT_EQ(image.pixelColor(centre(0, 0)), QColor(0, 255, 0));
    EXPECT_EQ(image.pixelColor(centre(4, 10)), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(centre(20, 47)), QColor(255, 0, 0));
    // Empty cells show the colour of their day. The two greys alternate, so Sunday, the seventh
    // day, has Monday's again.
    EXPECT_EQ(image.pixelColor(centre(1, 5)), QColor(199, 199, 199));  // Monday band
    EXPECT_EQ(image.pixelColor(centre(3, 5)), QColor(180, 180, 180));  // Tuesday band
    EXPECT_EQ(image.pixelColor(centre(18, 5)), QColor(199, 199, 199)); // Sunday band
    // x 50 is the left edge of column 0, and y 100 falls inside row 6, between its horizontal
    // lines.
    EXPECT_EQ(image.pixelColor(QPoint(50, 100)), QColor(Qt::white));   // a vertical line
    EXPECT_EQ(image.pixelColor(QPoint(585, 265)), QColor(60, 60, 60)); // outside the grid
}

TEST(ScheduleGrid, ByteBlockRoundTrip)
{
    KWidgetSchedule g;
    QByteArray bytes(1008, '\0');
    bytes[361] = 1;
    g.setScheduleBytes(bytes);
    EXPECT_EQ(g.cells[7][25], 1);
    EXPECT_EQ(g.scheduleBytes(), bytes);
    // Filled with ones, so that even a partial copy of the short block would show in the
    // comparison.
    g.setScheduleBytes(QByteArray(1007, '\1')); // another size is ignored
    EXPECT_EQ(g.scheduleBytes(), bytes);
}
