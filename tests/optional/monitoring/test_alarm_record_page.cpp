// The alarm record page with its rows against Debian's MariaDB, started by the test on a
// loopback port with the other system's tables, and the Python picture server for the
// thumbnails: quick ranges, page groups, the status filter and the status buttons, each
// change read back with the `mariadb` CLI.
#include "AlarmDbFixture.h"
#include "LogCapture.h"
#include "MonitoringTestSupport.h"
#include "RecordPictureServer.h"
#include "WidgetImgTip.h"
#include "WidgetIntelligentMonitoring.h"
#include "WidgetIntelligentMonitoring_AlarmRecord.h"
#include "WidgetIntelligentMonitoring_AlarmRecordItem.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Null after a failed start, since the environment drops the object then. The fixture's SetUp
// asserts on it before any use, so a missing server shows up as a failed assertion with its reason
// and not as a crash.
std::unique_ptr<MariaDbServer> g_server;
std::unique_ptr<RecordPictureServer> g_pictures;
// Kept apart from the server object because the object is destroyed when its start fails and the
// text is needed later, in each test's SetUp.
QString g_serverError;

// gtest runs this once before the first test and once after the last, so the tests share one
// database process and one picture server. What differs per test is set up by the fixture.
class ServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_server = std::make_unique<MariaDbServer>();
        // Has to come before start(); the port is read with port() only after the server has
        // started.
        g_server->listenOnLoopback();
        if (!g_server->start(&g_serverError))
            g_server.reset();
        g_pictures = std::make_unique<RecordPictureServer>();
    }
    void TearDown() override
    {
        g_server.reset();
        g_pictures.reset();
    }
};
// gtest takes ownership of the environment, so nothing here deletes it. The variable exists so
// that the registration runs during static initialisation, before the tests are run.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// An upper bound for a loaded machine; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 60000;

// Gives every test a new page and controller on an emptied alarm table. The tests insert their own
// rows through the CLI, press the page's buttons, and compare what the rows show with what the CLI
// reads back.
class RecordPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, but TearDown still runs. That works with a
        // page that was never made, because resetting an empty unique_ptr does nothing.
        ASSERT_NE(g_server, nullptr) << g_serverError.toStdString();
        ASSERT_NE(g_pictures->port(), 0);
        // StatusButtonsWriteAndTheLabelFollowsTheWrite kills the shared server at its end.
        // Starting it again here keeps the tests independent of the order they run in.
        if (!g_server->running()) {
            ASSERT_TRUE(g_server->start(&g_serverError)) << g_serverError.toStdString();
        }
        bool ok = false;
        // The whole fixture is loaded again for each test and the alarm table then emptied, so ids
        // and counts come only from the test's own INSERT. USE wqk makes the unqualified table
        // name in the DELETE refer to that database.
        const QString out = g_server->sql(
            AlarmDbFixture::schemaAndData(QDate(2026, 3, 12)) + AlarmDbFixture::account() + "USE wqk; DELETE FROM alarm;",
            QString(), &ok);
        ASSERT_TRUE(ok) << out.toStdString();
        // release() gives up the folder's ownership of the controller in favour of the page. The
        // raw pointer taken on the next line is therefore good only as long as the page lives.
        page = std::make_unique<WidgetIntelligentMonitoring>(nullptr, f.control().release());
        control = page->GetControl();
        DataBaseSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = g_server->port();
        s.user = AlarmDbFixture::user();
        s.password = AlarmDbFixture::password();
        s.databaseName = AlarmDbFixture::database();
        // Thumbnails are fetched from this port, so it must be the test's own picture server
        // before the first search.
        s.pictureServerPort = g_pictures->port();
        control->SetDataBaseSettings(s);
        records = page->findChild<WidgetIntelligentMonitoring_AlarmRecord *>("_pageAlarmRecord");
        ASSERT_NE(records, nullptr);
        // Pins the day the quick ranges count from. With 15 March 2026, five days back is 10 March
        // and thirty days back is 13 February, whatever day the test runs.
        records->setToday(QDate(2026, 3, 15));
        page->resize(1125, 800);
        page->show();
    }
    void TearDown() override
    {
        // The page goes first, so its controller is gone before the connection is dropped; the
        // next test then connects afresh.
        page.reset();
        forgetConnection();
    }
    // Goes through the CLI and not through the page's connection, so a value read here is what the
    // table really holds. The output is trimmed so that a single value can be compared without its
    // line end.
    QString sql(const QString &statements)
    {
        bool ok = false;
        const QString out = g_server->sql(statements, AlarmDbFixture::database(), &ok);
        EXPECT_TRUE(ok) << out.toStdString();
        return out.trimmed();
    }
    // A missing widget is reported by its object name and null is returned. gtest's ASSERT macros
    // need a void function, which is why this one uses EXPECT.
    template<typename T> T *child(const char *name) const
    {
        T *w = records->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // QPushButton::click() emits its signal before it returns, so the effects of directly
    // connected slots can be checked on the next line. A disabled button ignores the call.
    void click(const char *name) { child<QPushButton>(name)->click(); }
    // The alarm ids of the rows shown, top to bottom.
    QStringList shownIds() const
    {
        QStringList ids;
        // The same index is used for rows() and recordItems(), so the two lists must run in
        // parallel. Hidden rows are skipped because a row may stay in the list without being
        // shown.
        for (int i = 0; i < records->rows().size(); ++i)
            if (!records->rows()[i]->isHidden())
                ids << QString::number(records->recordItems()[i]->id());
        return ids;
    }
    // The row counts from the top over all items, hidden ones included. It matches a position in
    // shownIds() as long as no hidden row comes before it.
    QLabel *statusLabel(int row) const
    {
        return records->recordItems()[row]->findChild<QLabel *>(QStringLiteral("_labelAlarmStatus"));
    }
    // Joins the texts of the ten page buttons in their fixed order, so that one comparison covers
    // the whole group, such as "11,12,13,14,15,16,17,18,19,20" for the second one.
    QString pageLabels() const
    {
        QStringList labels;
        for (const char *n : {"_btnPageOne", "_btnPageTwo", "_btnPageThree", "_btnPageFour", "_btnPageFive",
                              "_btnPageSix", "_btnPageSeven", "_btnPageEight", "_btnPageNine", "_btnPageTen"})
            labels << records->findChild<QPushButton *>(QString::fromLatin1(n))->text();
        return labels.join(',');
    }

    // Declared before the page, so the folder is destroyed after it.
    MonitoringFolder f;
    std::unique_ptr<WidgetIntelligentMonitoring> page;
    WIM_Control *control = nullptr;
    WidgetIntelligentMonitoring_AlarmRecord *records = nullptr;
};

// The alarms stand in pairs one second apart around each limit: 1 and 2 at the start of the month
// range, 3 and 4 at the start of the week range, 5 and 6 at the end of today. A range that is off
// by a second or cuts its last day short changes the list of ids.
TEST_F(RecordPage, QuickRangesReachTheirDaysWhole)
{
    sql("INSERT INTO alarm VALUES"
        " (1, 11, '2026-02-12 23:59:59', 'a', 'd:/wqk/1.png', '0', 0),"
        " (2, 11, '2026-02-13 00:00:00', 'a', 'd:/wqk/2.png', '0', 0),"
        " (3, 11, '2026-03-09 23:59:59', 'a', 'd:/wqk/3.png', '0', 0),"
        " (4, 11, '2026-03-10 00:00:00', 'a', 'd:/wqk/4.png', '0', 0),"
        " (5, 11, '2026-03-15 23:59:59', 'a', 'd:/wqk/5.png', '0', 0),"
        " (6, 11, '2026-03-16 00:00:00', 'a', 'd:/wqk/6.png', '0', 0);");
    struct Case
    {
        const char *button;
        QDate begin;
        const char *ids;
    };
    // "Last week" reaches five days back, "last month" thirty; both end with today.
    const Case cases[] = {{"_btnLastMonth", QDate(2026, 2, 13), "5,4,3,2"}, {"_btnLastWeek", QDate(2026, 3, 10), "5,4"}};
    // The month comes first, so the week button also has to replace a begin date that an earlier
    // click has set.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Made anew in each pass, so the search of the previous pass cannot be mistaken for one
        // started by the range button.
        LogCapture log;
        click(c.button);
        EXPECT_EQ(child<QDateEdit>("_dateEditBegin")->date(), c.begin);
        EXPECT_EQ(child<QDateEdit>("_dateEditEnd")->date(), QDate(2026, 3, 15));
        EXPECT_FALSE(log.contains("SearchAlarmRecord")); // a range alone does not search
        click("_btnSearch");
        // For the month, 13 February 00:00:00 lets alarm 2 in and leaves alarm 1 out. Alarm 5 at
        // 23:59:59 on the 15th is in, and alarm 6 one second later is out.
        EXPECT_EQ(shownIds().join(','), QString::fromLatin1(c.ids));
    }
    // Begin after end: nothing.
    child<QDateEdit>("_dateEditBegin")->setDate(QDate(2026, 3, 16));
    child<QDateEdit>("_dateEditEnd")->setDate(QDate(2026, 3, 10));
    click("_btnSearch");
    // The search before this one left 5 and 4 on the page, so an empty list also shows that a
    // search without hits clears the old rows.
    EXPECT_TRUE(shownIds().isEmpty());
}

// 1200 alarms at 50 a page make 24 pages, indexes 0 to 23, so the third group of ten runs past the
// end. The recursion limit is raised so that the 1200 steps fit. All alarms share one time, so the
// expected descending ids cannot come from the time alone.
TEST_F(RecordPage, PageGroupsOfTenAskWholePages)
{
    // 1200 alarms, ids 1 to 1200, in the last-week range.
    sql("SET SESSION max_recursive_iterations = 5000;"
        "INSERT INTO alarm WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1200)"
        " SELECT i, 11 + i % 4, '2026-03-12 10:00:00', 'x', CONCAT('d:/wqk/', i, '.png'), '0', i % 3 FROM n");
    // The labels are there before anything has been searched.
    EXPECT_EQ(pageLabels(), "1,2,3,4,5,6,7,8,9,10");
    {
        LogCapture log;
        click("_btnPreviousSomePage"); // first group: nothing
        // In the first group the button must leave the group alone, log no new index and start no
        // search; the rows are still empty because the page is new.
        EXPECT_EQ(records->pageGroup(), 0);
        EXPECT_FALSE(log.contains("SearchAlarmRecord"));
        EXPECT_FALSE(log.contains("_curPageIndex"));
        EXPECT_TRUE(shownIds().isEmpty());
    }
    // The index is the expected zero-based page over all groups. A null first id means that the
    // page is expected to be empty.
    struct Step
    {
        const char *button;
        const char *labels;
        int index;
        const char *first, *last;
    };
    // Page p shows the ids from 1200 - 50p down to 1151 - 50p, so index 10 gives 700 to 651. A
    // group button goes to the first page of its group, and the third button in the third group
    // gives 2 * 10 + 2 = 22. Each step starts from the state the one before left, so their order
    // matters.
    const Step steps[] = {
        {"_btnSearch", "1,2,3,4,5,6,7,8,9,10", 0, "1200", "1151"},
        {"_btnPageThree", "1,2,3,4,5,6,7,8,9,10", 2, "1100", "1051"},
        {"_btnNextSomePage", "11,12,13,14,15,16,17,18,19,20", 10, "700", "651"},
        {"_btnNextSomePage", "21,22,23,24,25,26,27,28,29,30", 20, "200", "151"},
        {"_btnPageThree", "21,22,23,24,25,26,27,28,29,30", 22, "100", "51"}, // "23": offset 1100
        {"_btnPageFive", "21,22,23,24,25,26,27,28,29,30", 24, nullptr, nullptr}, // past the end
        {"_btnPreviousSomePage", "11,12,13,14,15,16,17,18,19,20", 10, "700", "651"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(std::string(s.button) + " " + s.labels);
        LogCapture log;
        click(s.button);
        EXPECT_EQ(pageLabels(), QString::fromLatin1(s.labels));
        EXPECT_EQ(records->curPageIndex(), s.index);
        // The index line is required of the page and group buttons only; nothing is claimed about
        // it for the search button.
        if (std::string(s.button) != "_btnSearch") {
            EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: _curPageIndex:%1").arg(s.index)));
        }
        // One click is one search, and a page past the end still counts as a successful one that
        // found nothing.
        EXPECT_EQ(log.count("Reruvere-VID:  Success SearchAlarmRecord"), 1);
        const QStringList ids = shownIds();
        if (!s.first) {
            EXPECT_TRUE(ids.isEmpty());
            continue;
        }
        // Fatal, because first() and last() must not be called on an empty list.
        ASSERT_EQ(ids.size(), 50);
        EXPECT_EQ(ids.first(), s.first);
        EXPECT_EQ(ids.last(), s.last);
    }
}

// The five alarms carry the statuses NULL, 0, 1, 2 and 5, so each filter has something to find and
// one alarm fits none of the three named statuses.
TEST_F(RecordPage, FilterAppliesAtTheNextSearch)
{
    sql("INSERT INTO alarm VALUES"
        " (1, 11, '2026-03-12 08:00:00', 'a', 'd:/wqk/1.png', '0', NULL),"
        " (2, 12, '2026-03-12 09:00:00', 'b', 'd:/wqk/2.png', '0', 0),"
        " (3, 13, '2026-03-12 10:00:00', 'c', 'd:/wqk/3.png', '0', 1),"
        " (4, 14, '2026-03-12 11:00:00', 'd', 'd:/wqk/4.png', '0', 2),"
        " (5, 14, '2026-03-12 12:00:00', 'e', 'd:/wqk/5.png', '0', 5);");
    click("_btnSearch");
    ASSERT_EQ(shownIds().join(','), "5,4,3,2,1");
    struct Case
    {
        int index;
        const char *ids;
    };
    // The controller's filter is the combo index less one: -1 for no filter, then 0, 1 and 2.
    // Filter 0 also finds the NULL status, and status 5 is found only without a filter. Index 0
    // comes last because the label checks below need all five rows.
    const Case cases[] = {{2, "3"}, {3, "4"}, {1, "2,1"}, {0, "5,4,3,2,1"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        // The rows are remembered so that the combo box alone can be shown to change neither the
        // log nor the page.
        const QStringList before = shownIds();
        LogCapture log;
        child<QComboBox>("_cbSelectStatus")->setCurrentIndex(c.index);
        EXPECT_EQ(control->AlarmStatusFilter(), c.index - 1);
        EXPECT_FALSE(log.contains("SearchAlarmRecord"));
        EXPECT_EQ(shownIds(), before);
        click("_btnSearch");
        EXPECT_EQ(shownIds().join(','), QString::fromLatin1(c.ids));
    }
    // Status labels, including one the page does not know.
    struct Label
    {
        int row;
        const char *text, *style;
    };
    // Row 0 is the newest alarm, id 5, and row 4 is id 1. Statuses 5, 0 and NULL therefore share
    // the pending text and its white colour, while 2 and 1 have their own.
    const Label labels[] = {{0, "[待处理]", "QLabel{color:rgb(255,255,255)}"},
                            {1, "[不处理]", "QLabel{color:rgb(230,162,60)}"},
                            {2, "[真实报警]", "QLabel{color:rgb(102,177,255)}"},
                            {3, "[待处理]", "QLabel{color:rgb(255,255,255)}"},
                            {4, "[待处理]", "QLabel{color:rgb(255,255,255)}"}};
    for (const Label &l : labels) {
        EXPECT_EQ(statusLabel(l.row)->text(), QString::fromUtf8(l.text)) << l.row;
        EXPECT_EQ(statusLabel(l.row)->styleSheet(), QString::fromLatin1(l.style)) << l.row;
    }
    auto *up = records->recordItems()[4]->findChild<QLabel *>("_labelUpTip");
    auto *down = records->recordItems()[4]->findChild<QLabel *>("_labelDownTip");
    EXPECT_EQ(up->text(), QStringLiteral("id:1 相机编号11 疑似报警: a"));
    EXPECT_EQ(down->text(), QStringLiteral("报警时间: 2026-03-12 08:00:00"));
}

// Two alarms of different cameras, so that a write with the wrong id or camera number would show
// in the log line or in the other row.
TEST_F(RecordPage, StatusButtonsWriteAndTheLabelFollowsTheWrite)
{
    sql("INSERT INTO alarm VALUES"
        " (7, 12, '2026-03-12 08:00:00', 'a', 'd:/wqk/7.png', '0', NULL),"
        " (8, 13, '2026-03-12 09:00:00', 'b', 'd:/wqk/8.png', '0', 0);");
    click("_btnSearch");
    ASSERT_EQ(shownIds().join(','), "8,7");
    struct Case
    {
        int row;
        const char *button;
        const char *label;
        const char *line;
        const char *table;
    };
    // Row 0 is alarm 8 and row 1 is alarm 7, newest first. The expected table text builds up over
    // the cases, and the last one changes alarm 7 from 1 to 2 to show that a handled alarm can be
    // set again.
    const Case cases[] = {
        {1, "_btnSetTrueAlarm", "[真实报警]", "Reruvere-VID: slotSetAlarmState id:7 cameraNo:12 status:1", "7=1,8=0"},
        {0, "_btnSetFalseAlarm", "[不处理]", "Reruvere-VID: slotSetAlarmState id:8 cameraNo:13 status:2", "7=1,8=2"},
        {1, "_btnSetFalseAlarm", "[不处理]", "Reruvere-VID: slotSetAlarmState id:7 cameraNo:12 status:2", "7=2,8=2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        LogCapture log;
        records->recordItems()[c.row]->findChild<QPushButton *>(QString::fromLatin1(c.button))->click();
        EXPECT_EQ(statusLabel(c.row)->text(), QString::fromUtf8(c.label));
        EXPECT_TRUE(log.contains(QString::fromUtf8(c.line))) << log.joined().toStdString();
        EXPECT_FALSE(log.contains("SearchAlarmRecord")); // nothing is searched again
        // Reads both rows at once, so a write that also reached the other alarm would fail the
        // comparison.
        EXPECT_EQ(sql("SELECT GROUP_CONCAT(CONCAT(id, '=', status) ORDER BY id) FROM alarm"), c.table);
    }
    // The server goes away: the write fails, the label keeps what the table last took.
    g_server->kill();
    LogCapture log;
    records->recordItems()[0]->findChild<QPushButton *>("_btnSetTrueAlarm")->click();
    // The second case left alarm 8 at status 2. Had the label followed the click and not the
    // write, it would now show the real-alarm text.
    EXPECT_EQ(statusLabel(0)->text(), QStringLiteral("[不处理]"));
    EXPECT_TRUE(log.contains("Reruvere-VID: SetAlarmState: false")) << log.joined().toStdString();
    EXPECT_TRUE(log.contains("Reruvere-VID: slotSetAlarmState failed, status kept id:8"));
}

// Four alarms whose path or box text differs, so the picture and the drawn box can be checked
// apart from each other.
TEST_F(RecordPage, ThumbnailsFromThePictureServerWithTheirBoxes)
{
    sql("INSERT INTO alarm VALUES"
        " (1, 11, '2026-03-12 08:00:00', 'a', 'd:/wqk/1.png?w=200&h=100', '1 10 10 50 50', 0),"
        " (2, 11, '2026-03-12 09:00:00', 'b', 'd:/wqk/html/2.png', '1 10 10 50 50', 0),"
        " (3, 11, '2026-03-12 10:00:00', 'c', 'file:///etc/passwd', '1 10 10 50 50', 0),"
        " (4, 11, '2026-03-12 11:00:00', 'd', 'd:/wqk/4.png?w=200&h=100', '2 10 10 50 50', 0);");
    click("_btnSearch");
    ASSERT_EQ(shownIds().join(','), "4,3,2,1");
    struct Case
    {
        int row;
        bool picture;
        bool box;
    };
    // Rows run newest first, so row 0 is alarm 4 and row 3 is alarm 1. Both get their picture, but
    // only the box text that begins with 1 is drawn. The html path of alarm 2 and the file address
    // of alarm 3 give no picture.
    const Case cases[] = {{0, true, false}, {1, false, false}, {2, false, false}, {3, true, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        WidgetImgTip *tip = records->recordItems()[c.row]->tip();
        EXPECT_EQ(tip->size(), QSize(80, 80));
        // qWaitFor runs the event loop while it waits, which the download needs to make progress
        // in this thread. Both flags must be down before the picture is looked at.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tip->isLoading() && !tip->isDownloading(); }, kWaitMs))
            << "not within " << kWaitMs << " ms";
        const QImage picture = tip->picture();
        ASSERT_EQ(!picture.isNull(), c.picture);
        // A null image has no pixels to read.
        if (!c.picture)
            continue;
        // The picture keeps its own size although the tip is 80 by 80, so box coordinates can be
        // checked in picture pixels.
        EXPECT_EQ(picture.size(), QSize(200, 100));
        // The box runs from corner (10,10) to corner (50,50). This point is its corner and the
        // next one, (50,30), lies on its right edge; were the last two numbers a width and height,
        // that edge would be at 60.
        EXPECT_EQ(QColor(picture.pixel(10, 10)) == QColor(Qt::red), c.box);
        EXPECT_EQ(QColor(picture.pixel(50, 30)) == QColor(Qt::red), c.box);
    }
}

} // namespace
