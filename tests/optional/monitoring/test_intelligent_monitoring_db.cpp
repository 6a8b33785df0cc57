// The intelligent-monitoring controller and page against Debian's MariaDB server, started by
// the test in a temporary folder on a loopback port and filled with a fixture of the other
// system's tables, and the Python picture server for the wall's and the rows' pictures; every
// change is read back with the `mariadb` CLI.
#include "AlarmDbFixture.h"
#include "LogCapture.h"
#include "MonitoringTestSupport.h"
#include "JpgWidgetEx.h"
#include "PicturePreviewThread.h"
#include "PictureServer.h"
#include "WidgetImgTip.h"
#include "WidgetIntelligentMonitoring.h"
#include "WidgetIntelligentMonitoring_AlarmRecord.h"
#include "WidgetIntelligentMonitoring_AlarmRecordItem.h"
#include "WidgetIntelligentMonitoring_AlarmStatistics.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "WaitUntil.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Null when the start failed; each AlarmDb test asserts on it first. The tests that need a running
// server share this one, and the test that kills a server makes its own.
std::unique_ptr<MariaDbServer> g_server;
std::unique_ptr<PictureServer> g_pictures;
QString g_serverError;

// Run once around all tests of the program. The picture server is made even when the database did
// not start, so that the fixture reports the database error and nothing else.
class ServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_server = std::make_unique<MariaDbServer>();
        g_server->listenOnLoopback();
        if (!g_server->start(&g_serverError))
            g_server.reset();
        g_pictures = std::make_unique<PictureServer>();
    }
    void TearDown() override
    {
        g_server.reset();
        g_pictures.reset();
    }
};
// Registers the environment during static initialisation; gtest owns and deletes it.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// Runs statements with the fixture's database selected and reports a failure together with the
// CLI's output. The output is returned even then, so the caller's own comparison fails as well.
QString cli(MariaDbServer *server, const QString &statements)
{
    bool ok = false;
    const QString out = server->sql(statements, AlarmDbFixture::database(), &ok);
    EXPECT_TRUE(ok) << out.toStdString();
    return out;
}

// Takes the server as an argument because the server-loss test connects to one of its own. The
// shared picture server must already exist, which the environment sees to.
DataBaseSettings settingsFor(const MariaDbServer &server)
{
    DataBaseSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.user = AlarmDbFixture::user();
    s.password = AlarmDbFixture::password();
    s.databaseName = AlarmDbFixture::database();
    // The pictures the rows and cells fetch come from the test's own server.
    s.pictureServerPort = g_pictures->port();
    return s;
}

// Builds the tables for the current date, so the fixture's alarms fall on today, where the
// statistics page looks for them by default. It runs before each test and so undoes the changes of
// the one before.
bool loadFixture(MariaDbServer *server)
{
    bool ok = false;
    server->sql(AlarmDbFixture::schemaAndData(QDate::currentDate()) + AlarmDbFixture::account(), QString(), &ok);
    return ok;
}

// A freshly filled database and a new page for each test. Tests either call the controller
// directly or press the page's buttons, then compare the widgets with the tables as the CLI reads
// them. Nothing is connected until a test calls connect() or starts monitoring.
class AlarmDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(g_server, nullptr) << g_serverError.toStdString();
        ASSERT_GT(g_pictures->port(), 0);
        ASSERT_TRUE(loadFixture(g_server.get()));
        // The page takes over the controller that the folder releases, and the raw pointers to the
        // controller and the child widgets end with the page.
        page = std::make_unique<WidgetIntelligentMonitoring>(nullptr, f.control().release());
        control = page->GetControl();
        control->SetDataBaseSettings(settingsFor(*g_server));
        // Replaces the message for a failed connection with a counter, so no box waits for a click
        // and the tests can tell how often it would have opened.
        control->setConnectFailurePrompt([this](const QString &) { ++prompts; });
        tree = page->findChild<QTreeWidget *>("_treeWidget");
        wall = page->findChild<WidgetIntelligentMonitoring_PicturePreview *>("_pagePicturePreview");
        records = page->findChild<WidgetIntelligentMonitoring_AlarmRecord *>("_pageAlarmRecord");
        statistics = page->findChild<WidgetIntelligentMonitoring_AlarmStatistics *>("_pageAlarmStatistics");
        page->resize(1125, 636);
        page->show();
    }
    void TearDown() override
    {
        // The page and its controller end before the connection is dropped, so the next test
        // starts without one.
        page.reset();
        forgetConnection();
    }
    QString sql(const QString &statements) { return cli(g_server.get(), statements); }
    // For tests that call the controller directly. Starting monitoring with the button makes the
    // connection itself, so those tests leave this out.
    void connect()
    {
        control->ConnectDataBase();
        ASSERT_TRUE(control->IsDataBaseOpen());
    }
    // The alarm ids of the rows shown, top to bottom.
    QStringList recordIds() const
    {
        QStringList ids;
        // rows() and recordItems() are read with the same index and must run in parallel; rows
        // that are hidden do not count as shown.
        for (int i = 0; i < records->rows().size(); ++i)
            if (!records->rows()[i]->isHidden())
                ids << QString::number(records->recordItems()[i]->id());
        return ids;
    }
    // What row `row` shows: its two texts and its status label.
    QString rowText(int row, const char *label) const
    {
        return records->recordItems()[row]->findChild<QLabel *>(QString::fromLatin1(label))->text();
    }
    // Waits until no row's thumbnail is loading; false when one still is after a minute.
    bool thumbnailsSettled() const
    {
        // Looks at every item, hidden ones included, so no late request of an earlier search can
        // turn up in a later count. The event loop runs between the checks.
        return QTest::qWaitFor([this] {
            for (WidgetIntelligentMonitoring_AlarmRecordItem *item : records->recordItems())
                if (item->tip()->isLoading() || item->tip()->isDownloading())
                    return false;
            return true;
        }, 60000);
    }
    // Waits (with the GUI thread's events) until `done` or a minute has passed.
    static TestWait::Outcome waitFor(const std::function<bool()> &done)
    {
        return TestWait::withEventLoopAndDeletes(done, 60000);
    }
    // Searches all levels for the exact text and takes the first match, so the node names in the
    // fixture have to be distinct. Returns null when there is none.
    QTreeWidgetItem *find(const QString &text) const
    {
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Compares the background of the first column with the page's colour for cameras that are not
    // deployed. The node must exist, as the result of find() is used directly.
    bool notDeployedLook(const QString &text) const
    {
        return find(text)->background(0).color() == WidgetIntelligentMonitoring::notDeployedColor();
    }
    // Right-click at the item (or empty space) and the actions of the menu that opens.
    QMenu *contextMenuAt(QTreeWidgetItem *item)
    {
        // For an item this is its middle. Without one it is a point five pixels inside the lower
        // left corner, which is empty as long as the tree does not fill its view.
        const QPoint pos = item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5);
        // The slot is called by name through the meta-object system. Page and test share a thread,
        // so it runs at once, and the menu must open without blocking for the search below to be
        // reached.
        QMetaObject::invokeMethod(page.get(), "on__treeWidget_customContextMenuRequested", Q_ARG(QPoint, pos));
        // The menu is not returned by the slot, so it is looked for among the top-level windows.
        // The visibility check passes over menus that are closed but not yet deleted.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    // Chooses the action by its text and closes the menu afterwards; a menu left open could be the
    // one that the next contextMenuAt finds. An unknown text is a failure and leaves the menu as
    // it is.
    void trigger(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text) {
                a->trigger();
                menu->close();
                return;
            }
        ADD_FAILURE() << "no action " << text.toStdString();
    }
    // Puts all cameras in one text, such as "11=0,12=1,13=0,14=1", so a change to a camera that
    // was not meant shows up too.
    QString deployedColumn() { return sql("SELECT GROUP_CONCAT(CONCAT(CameraNo, '=', IsDeployed) ORDER BY CameraNo) FROM camerainfo"); }

    MonitoringFolder f;
    std::unique_ptr<WidgetIntelligentMonitoring> page;
    WIM_Control *control = nullptr;
    QTreeWidget *tree = nullptr;
    WidgetIntelligentMonitoring_PicturePreview *wall = nullptr;
    WidgetIntelligentMonitoring_AlarmRecord *records = nullptr;
    WidgetIntelligentMonitoring_AlarmStatistics *statistics = nullptr;
    int prompts = 0;
    // The date the fixture's alarms carry, in the form the search takes before a time of day.
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
};

// First the filters, then the limits of the range, then which picture addresses are fetched and
// how the boxes are drawn.
TEST_F(AlarmDb, SearchFiltersOrderAndAddresses)
{
    connect();
    struct Case
    {
        int comboIndex;
        const char *ids;
    };
    // Of the eight alarms, 1 to 4 are unhandled, 5 to 7 have status 1 and 8 has status 2, so the
    // three filtered lists together make up the unfiltered one.
    const Case cases[] = {{0, "8,7,6,5,4,3,2,1"}, {1, "4,3,2,1"}, {2, "7,6,5"}, {3, "8"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comboIndex);
        // Empties the page first, so the ids compared can only come from the search in this pass.
        records->clearRecords();
        // The setter takes the combo index and the getter returns the status it stands for, one
        // less, with -1 for no filter.
        control->SetAlarmStatusFilter(c.comboIndex);
        EXPECT_EQ(control->AlarmStatusFilter(), c.comboIndex - 1);
        control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
        EXPECT_EQ(recordIds().join(','), QString::fromLatin1(c.ids));
    }
    // The range is inclusive at both ends.
    records->clearRecords();
    control->SetAlarmStatusFilter(0);
    // Alarm 2 lies exactly on 09:00:00 and must be found; alarm 1 at 08:00 drops out. The search
    // up to 10:00:00 further down tests the other end in the same way with alarm 3.
    control->SearchAlarmRecord(day + " 09:00:00", day + " 23:59:59", 50, 0);
    EXPECT_EQ(recordIds().join(','), "8,7,6,5,4,3,2");
    // Addresses: only the lower-case forward-slash prefix maps onto the picture server
    // ("d:/wqk/2020/a.jpg"); "d:\\wqk\\a.jpg" and "D:/wqk/b.jpg" are not fetched, though the
    // server holds a.jpg and b.jpg. Alarm 1's boxes are written in the form that draws.
    g_pictures->put("2020/a.jpg", QColor(0, 0, 220));
    // Green pictures are placed where a wrongly mapped address would end up. Without them a wrong
    // request would merely fail and could pass for no request.
    g_pictures->put("a.jpg", QColor(0, 220, 0));
    g_pictures->put("b.jpg", QColor(0, 220, 0));
    g_pictures->put("wqk/a.jpg", QColor(0, 220, 0));
    sql("UPDATE alarm SET boxes = '1 10 10 20 20' WHERE id = 1");
    // Loads from the earlier searches must be over before the requests are counted, so that the
    // count marks where this search's own requests begin.
    ASSERT_TRUE(thumbnailsSettled());
    const int asked = g_pictures->requests().size();
    records->clearRecords();
    control->SearchAlarmRecord(day + " 00:00:00", day + " 10:00:00", 50, 0);
    ASSERT_EQ(recordIds().join(','), "3,2,1");
    EXPECT_EQ(rowText(2, "_labelUpTip"), QStringLiteral("id:1 相机编号11 疑似报警: smoke"));
    EXPECT_EQ(rowText(2, "_labelDownTip"), QStringLiteral("报警时间: ") + day + " 08:00:00");
    EXPECT_EQ(rowText(2, "_labelAlarmStatus"), QStringLiteral("[待处理]")); // NULL
    EXPECT_EQ(rowText(1, "_labelUpTip"), QStringLiteral("id:2 相机编号11 疑似报警: fire"));
    EXPECT_EQ(rowText(0, "_labelUpTip"), QStringLiteral("id:3 相机编号12 疑似报警: person"));
    EXPECT_EQ(rowText(0, "_labelDownTip"), QStringLiteral("报警时间: ") + day + " 10:00:00");
    EXPECT_EQ(rowText(0, "_labelAlarmStatus"), QStringLiteral("[待处理]")); // 0
    ASSERT_TRUE(thumbnailsSettled());
    // Everything asked since the mark: one request, for the one address with the matching prefix.
    EXPECT_EQ(g_pictures->requests().mid(asked), QStringList{"/2020/a.jpg"});
    // Row 2 is alarm 1, the oldest of the three and the one whose boxes were changed above.
    const QImage shown = records->recordItems()[2]->tip()->picture();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), QSize(64, 48));
    // A point well outside the box shows the picture itself. The limit is 180 and not 220 because
    // JPEG does not keep colours exactly.
    EXPECT_GT(shown.pixelColor(40, 30).blue(), 180);
    // The outline is exactly red, so it was drawn after decoding. It runs from (10,10) to (20,20):
    // this corner and (20,15) on the right edge are red, while the middle keeps the picture.
    EXPECT_EQ(shown.pixelColor(10, 10).name(), "#ff0000");
    EXPECT_EQ(shown.pixelColor(20, 15).name(), "#ff0000");
    EXPECT_NE(shown.pixelColor(15, 15).name(), "#ff0000"); // unfilled
    EXPECT_TRUE(records->recordItems()[1]->tip()->picture().isNull());
    EXPECT_TRUE(records->recordItems()[0]->tip()->picture().isNull());
}

// The alarms are dated 2001, well away from the fixture's, so exactly 160 rows are in range. They
// share one time, and the ids must still come out in descending order.
TEST_F(AlarmDb, PagesSkipWholePagesNewestFirst)
{
    sql("INSERT INTO alarm WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 259)"
        " SELECT i, 11, '2001-01-01 00:00:00', 'x', 'd:/wqk/x.jpg', '0', i % 3 FROM n");
    connect();
    // Size and index are what the search is given. Index 2 skips 100 rows and starts at 259 - 100
    // = 159, index 3 finds the last 10, and index 4 skips 200 and finds nothing. Index -1 gives
    // the first page, and a negative size gives no rows.
    struct Case
    {
        int size, index;
        int count;
        const char *first, *last;
    };
    // 160 alarms with ids 100 to 259.
    const Case cases[] = {{50, 0, 50, "259", "210"}, {50, 2, 50, "159", "110"}, {50, 3, 10, "109", "100"},
                          {50, 4, 0, nullptr, nullptr}, {50, -1, 50, "259", "210"}, {-5, 1, 0, nullptr, nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2").arg(c.size).arg(c.index).toStdString());
        records->clearRecords();
        // Begin and end are the same second, which finds the rows only because both ends are
        // included.
        control->SearchAlarmRecord("2001-01-01 00:00:00", "2001-01-01 00:00:00", c.size, c.index);
        const QStringList ids = recordIds();
        ASSERT_EQ(ids.size(), c.count);
        // An empty page has no first or last id to read.
        if (c.count) {
            EXPECT_EQ(ids.first(), c.first);
            EXPECT_EQ(ids.last(), c.last);
        }
    }
}

// Texts from outside must reach the database as values and never as part of a statement. The test
// checks what the calls return, what the page shows and what is left in the tables.
TEST_F(AlarmDb, AlarmStateAndOutsideTextsAreBound)
{
    connect();
    EXPECT_TRUE(control->SetAlarmState(3, 12, 2));
    // Alarm 3 belongs to camera 12, so no row matches. The call still returns true: the result
    // says that the statement ran, not that a row changed.
    EXPECT_TRUE(control->SetAlarmState(3, 99, 1)); // not that camera's alarm: nothing changes
    EXPECT_EQ(sql("SELECT status FROM alarm WHERE id = 3"), "2");
    LogCapture log;
    // Each text closes the quote in its own way. Put into a statement as it stands, the first
    // would match every row, the second drop the table and the third set a status of 9.
    const QString hostile[] = {"' OR '1'='1", "x'; DROP TABLE alarm; --", "\\'; UPDATE alarm SET status = 9; #"};
    for (const QString &h : hostile) {
        SCOPED_TRACE(h.toStdString());
        records->clearRecords();
        control->SetAlarmStatusFilter(0);
        control->SearchAlarmRecord(h, h, 50, 0);
        EXPECT_TRUE(recordIds().isEmpty());
        // Puts counts other than zero on the page first, so the 0 checked below must come from the
        // query.
        statistics->showStatistics(1, 1, 1);
        control->GetAlarmStatistics(h, h);
        EXPECT_EQ(statistics->findChild<QLabel *>("_labelAlarmCount")->text(), "0");
    }
    // Eight rows are left and none has status 9. SUM skips the rows whose status is NULL, as the
    // comparison gives NULL for them.
    EXPECT_EQ(sql("SELECT COUNT(*), SUM(status = 9) FROM alarm"), "8\t0");
    EXPECT_EQ(sql("SHOW TABLES"), "alarm\ncamerainfo\npictureinfo");
    // The three searches ran as ordinary queries that found nothing; none was refused or broken by
    // its text.
    EXPECT_EQ(log.count("Reruvere-VID:  Success SearchAlarmRecord"), 3);
}

TEST_F(AlarmDb, StatisticsPageShowsTheRangesCounts)
{
    connect();
    // The page is used with the range it starts with, which covers today and so the fixture's
    // eight alarms.
    QTest::mouseClick(statistics->findChild<QPushButton *>("_btnSearch"), Qt::LeftButton);
    auto text = [&](const char *name) { return statistics->findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(text("_labelAlarmCount"), "8");
    EXPECT_EQ(text("_labelTrueAlarmCount"), "3");
    EXPECT_EQ(text("_labelFalseAlarmCount"), "1");
    EXPECT_EQ(text("_labelProcessedCount"), "4");
    // One false alarm out of eight is 12.50 %, and three true ones plus one false make four
    // handled, or 50.00 %.
    EXPECT_EQ(text("_labelFalseAlarmPercentage"), "12.50 %");
    EXPECT_EQ(text("_labelProcessedPercentage"), "50.00 %");
    // A range without alarms.
    control->GetAlarmStatistics("1999-01-01 00:00:00", "1999-01-01 23:59:59");
    EXPECT_EQ(text("_labelAlarmCount"), "0");
    // With no alarms there is nothing to divide by, and the page must show zero.
    EXPECT_EQ(text("_labelFalseAlarmPercentage"), "0.00 %");
}

// Follows one start of monitoring from the button to the tree, the cells, the polling thread and
// the first picture, then one count of alarms, then the stop.
TEST_F(AlarmDb, MonitoringFillsTreeWallAndPollingAndCountsUnhandledAlarms)
{
    // What an earlier camera list left: cell 5 downloading for a camera no longer listed and
    // a window table entry beyond the new list. The start clears both before it fills them.
    CameraInfoRecord old;
    old.cameraNo = 99;
    old.name = QStringLiteral("gone");
    wall->setCellCamera(5, old);
    // Giving a cell a camera starts its download task at once, so there is a running one for the
    // start to clear.
    ASSERT_TRUE(wall->cell(5)->downloadThread()->isTaskRunning());
    PicturePreviewThread *polling = control->pollingThread();
    // The polling thread keeps a camera number for each cell, with 0 for a cell without one. Cell
    // 5 lies beyond the four cameras that will be listed, so only a clearing of the table removes
    // the 99.
    polling->SetWndNo(5, 99);
    // Camera 11's newest picture row points at cam1/p.jpg.
    g_pictures->put("cam1/p.jpg", QColor(220, 0, 0));
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    ASSERT_TRUE(control->IsDataBaseOpen());
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "A");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "E"); // trimmed
    QTreeWidgetItem *b = find("B");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->childCount(), 2);
    EXPECT_EQ(b->child(0)->text(0), "C");
    EXPECT_EQ(b->child(1)->text(0), "X");
    // A camera's node carries its number in the user role of the first column; the visible text is
    // only its name.
    EXPECT_EQ(find("cam3")->data(0, Qt::UserRole).toInt(), 13);
    EXPECT_TRUE(notDeployedLook("cam1"));
    EXPECT_FALSE(notDeployedLook("cam2"));
    // The position in this list decides the cell, so camera 11 goes to cell 0 and camera 14 to
    // cell 3.
    EXPECT_EQ(control->cameraList(), (std::vector<int>{11, 12, 13, 14}));
    // Cell i shows the i-th camera and downloads for it; the old cell was stopped first.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        WidgetIntelligentMonitoring_PictureItem *cell = wall->cell(i);
        EXPECT_EQ(cell->cameraNo(), 11 + i);
        EXPECT_EQ(cell->titleText(), QStringLiteral("cam%1").arg(i + 1));
        ASSERT_NE(cell->downloadThread(), nullptr);
        EXPECT_TRUE(cell->downloadThread()->isTaskRunning());
        EXPECT_EQ(polling->WndNo(i), 11 + i);
    }
    // Cell 4 never had a camera and so has no thread. Cell 5 had one, so its thread object is
    // still there and only its task has stopped.
    EXPECT_EQ(wall->cell(4)->downloadThread(), nullptr);
    EXPECT_FALSE(wall->cell(5)->downloadThread()->isTaskRunning());
    EXPECT_EQ(polling->WndNo(4), 0);
    EXPECT_EQ(polling->WndNo(5), 0);
    // The polling thread runs for this wall and this host, and its first polls bring camera
    // 11's picture from the picture server into cell 0.
    EXPECT_EQ(polling->GetPagePicturePreview(), wall);
    EXPECT_EQ(polling->GetHostName(), "127.0.0.1");
    EXPECT_TRUE(polling->IsPolling());
    // Looks at the middle pixel and not just for any picture. The limit of 180 for a red of 220
    // leaves room for JPEG's losses.
    ASSERT_TRUE(waitFor([&] {
        const QImage p = wall->cell(0)->pictureArea()->picture();
        return !p.isNull() && p.pixelColor(p.width() / 2, p.height() / 2).red() > 180;
    }));
    EXPECT_EQ(wall->cellPictureUrl(0), g_pictures->url("cam1/p.jpg"));
    EXPECT_GE(g_pictures->requestCount("cam1/p.jpg"), 1);
    EXPECT_TRUE(wall->cell(1)->pictureArea()->picture().isNull()); // camera 12 has no picture row
    EXPECT_TRUE(control->isAlarmCountRunning());
    // One refresh: unhandled (NULL or 0) per cell in cell order.
    control->GetAlarmCount();
    // Alarms 1 and 2 belong to camera 11 and alarm 3 to camera 12; with the one of camera 13 this
    // makes the four unhandled alarms. Camera 14 gets a real 0, not the -1 of a cell without a
    // count.
    EXPECT_EQ((QList<int>{wall->cellAlarm(0), wall->cellAlarm(1), wall->cellAlarm(2), wall->cellAlarm(3)}),
              (QList<int>{2, 1, 1, 0}));
    // The alarm sign follows the count: shown above zero, hidden at zero.
    EXPECT_EQ((QList<bool>{wall->cell(0)->isAlarmShown(), wall->cell(1)->isAlarmShown(), wall->cell(2)->isAlarmShown(),
                           wall->cell(3)->isAlarmShown()}),
              (QList<bool>{true, true, true, false}));
    // Stop: cells stopped, polling stopped, refresh stopped; the pictures stay.
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStopMonitor"), Qt::LeftButton);
    EXPECT_FALSE(control->isAlarmCountRunning());
    EXPECT_FALSE(polling->IsPolling());
    // Checked without a wait, so the stop must have waited for the thread to finish before the
    // click returned.
    EXPECT_TRUE(polling->isFinished());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(wall->cell(i)->downloadThread()->isTaskRunning());
        EXPECT_FALSE(wall->cell(i)->downloadThread()->isRunning());
    }
    EXPECT_FALSE(wall->cell(0)->pictureArea()->picture().isNull());
}

// "应用" takes the page's fields; the picture-server port, which the page does not show, stays
// through the apply, the settings file and a restart, and the wall's pictures come from it.
TEST_F(AlarmDb, ApplyKeepsThePictureServerPortThroughARestart)
{
    const int picturePort = g_pictures->port();
    // With the default port the test would pass even if the setting were lost, so the two must
    // differ.
    ASSERT_NE(picturePort, DataBaseSettings().pictureServerPort);
    // Refreshing first fills the fields from the controller's settings, so that applying hands the
    // same values back. The one value without a field is what the apply could lose.
    QTest::mouseClick(page->findChild<QPushButton *>("_btnRefreshDataBaseSettings"), Qt::LeftButton);
    QTest::mouseClick(page->findChild<QPushButton *>("_btnApplyDataBaseSettings"), Qt::LeftButton);
    EXPECT_EQ(control->GetDataBaseSettings().pictureServerPort, picturePort);
    EXPECT_EQ(control->GetDataBaseSettings().port, g_server->port());
    EXPECT_EQ(control->pictureServer().port(), picturePort);

    // The program quits and starts again on the same folder.
    page.reset();
    forgetConnection();
    EXPECT_EQ(QJsonDocument::fromJson(f.readSettings())["database"]["pictureServerPort"].toInt(), picturePort)
        << f.readSettings().toStdString();
    // The same folder gives a controller that reads the saved settings. Only the controller and
    // the wall are looked up again; the tree, record and statistics pointers belonged to the old
    // page and must not be used in this test.
    page = std::make_unique<WidgetIntelligentMonitoring>(nullptr, f.control().release());
    control = page->GetControl();
    wall = page->findChild<WidgetIntelligentMonitoring_PicturePreview *>("_pagePicturePreview");
    EXPECT_EQ(control->GetDataBaseSettings().pictureServerPort, picturePort);
    page->show();

    // Blue, where the monitoring test used red for the same path, so the picture waited for below
    // can only be this one.
    g_pictures->put("cam1/p.jpg", QColor(0, 0, 220));
    // The server is shared and keeps counting over the tests, so only the increase says anything.
    const int before = g_pictures->requestCount("cam1/p.jpg");
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    ASSERT_TRUE(control->IsDataBaseOpen());
    EXPECT_TRUE(waitFor([&] {
        const QImage p = wall->cell(0)->pictureArea()->picture();
        return !p.isNull() && p.pixelColor(p.width() / 2, p.height() / 2).blue() > 180;
    })) << "camera 11's picture did not arrive from port " << picturePort << " within a minute";
    EXPECT_EQ(wall->cellPictureUrl(0), g_pictures->url("cam1/p.jpg"));
    EXPECT_GT(g_pictures->requestCount("cam1/p.jpg"), before);
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStopMonitor"), Qt::LeftButton);
}

// Starts from cameras 12 and 14 deployed and 11 and 13 not. Each menu action is checked twice, in
// the table and in the colours, and then both actions are repeated with an update that cannot run.
TEST_F(AlarmDb, ContextMenuDeploysNodesOrAllAndRecoloursOnlyWhenTheUpdateRan)
{
    // Fills the tree and makes the connection, both of which the menu needs.
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    ASSERT_NE(find("B"), nullptr);
    QMenu *menu = contextMenuAt(find("B"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("开启节点布放"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("关闭节点布放"));
    EXPECT_TRUE(find("B")->isSelected());
    trigger(menu, QStringLiteral("开启节点布放"));
    // Camera 11 changes because cam1 lies below B. Cameras 12 and 14 were deployed before, and
    // camera 13 is outside the node and stays at 0.
    EXPECT_EQ(deployedColumn(), "11=1,12=1,13=0,14=1");
    for (const char *t : {"B", "C", "D", "cam1", "X", "Y", "cam2"})
        EXPECT_FALSE(notDeployedLook(t)) << t;
    EXPECT_TRUE(notDeployedLook("cam3"));

    menu = contextMenuAt(find("cam2"));
    ASSERT_NE(menu, nullptr);
    trigger(menu, QStringLiteral("关闭节点布放"));
    // A node without children changes its own camera only; camera 11 under the same parent stays
    // deployed.
    EXPECT_EQ(deployedColumn(), "11=1,12=0,13=0,14=1");
    EXPECT_TRUE(notDeployedLook("cam2"));
    EXPECT_FALSE(notDeployedLook("cam1"));

    // On empty space the menu offers its actions for all cameras and not for a node.
    menu = contextMenuAt(nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("开启所有布放"));
    trigger(menu, QStringLiteral("关闭所有布放"));
    EXPECT_EQ(deployedColumn(), "11=0,12=0,13=0,14=0");
    for (const char *t : {"A", "B", "cam1", "E", "cam3", "cam4"})
        EXPECT_TRUE(notDeployedLook(t)) << t;

    // A failing update keeps the colours and says so.
    sql("RENAME TABLE camerainfo TO camerainfo_gone");
    // Renaming the table lets the update fail while the connection stays up, so this is a refused
    // statement and not a lost server.
    LogCapture log;
    menu = contextMenuAt(nullptr);
    trigger(menu, QStringLiteral("开启所有布放"));
    menu = contextMenuAt(find("B"));
    trigger(menu, QStringLiteral("开启节点布放"));
    // One failure from the action for all cameras and one from the action for the node.
    EXPECT_EQ(log.count("Reruvere-VID: UpdateDeploy: false"), 2);
    // Everything was switched off before, so a node that lost this colour would have been
    // recoloured without its update.
    for (const char *t : {"A", "B", "cam1", "E", "cam3", "cam4"})
        EXPECT_TRUE(notDeployedLook(t)) << t;
    // Puts the table back under its own name for whatever runs next.
    sql("RENAME TABLE camerainfo_gone TO camerainfo");
}

// The overload with a list changes the cameras named in it, and the one without changes all of
// them.
TEST_F(AlarmDb, DeploymentListsAllAndEmpty)
{
    connect();
    LogCapture log;
    // An empty list returns false before any SQL is built, since IN with an empty list is not
    // valid there. It must not be taken to mean all cameras.
    EXPECT_FALSE(control->UpdateDeploy(std::vector<int>{}, 1));
    EXPECT_EQ(log.count("UpdateDeploy"), 0); // no statement at all
    EXPECT_TRUE(control->UpdateDeploy(std::vector<int>{13, 11}, 1));
    // The list named 13 and 11, and its order does not matter; 12 and 14 were deployed already.
    EXPECT_EQ(deployedColumn(), "11=1,12=1,13=1,14=1");
    EXPECT_TRUE(control->UpdateDeploy(0));
    EXPECT_EQ(deployedColumn(), "11=0,12=0,13=0,14=0");
    EXPECT_TRUE(control->UpdateDeploy(std::vector<int>{12}, 1));
    EXPECT_EQ(deployedColumn(), "11=0,12=1,13=0,14=0");
    // Three statements ran; the call with the empty list left no line.
    EXPECT_EQ(log.count("Reruvere-VID: UpdateDeploy: true"), 3);
}

// Two ways of having no usable connection: a refused login, which is reported once, and a
// deliberate disconnect, after which every query returns quietly.
TEST_F(AlarmDb, WrongPasswordPromptsOnceAndDisconnectSilencesQueries)
{
    // A cell showing a camera: the silenced queries neither stop nor replace it.
    CameraInfoRecord shown;
    shown.cameraNo = 11;
    shown.name = QStringLiteral("cam1");
    {
        // Its download thread has started and logged before the silenced queries are watched.
        LogCapture started;
        wall->setCellCamera(0, shown);
        ASSERT_TRUE(waitFor([&] { return started.count("Reruvere-VID: enter PictureItemThread cameraNo:11") == 1; }));
    }
    DataBaseSettings s = control->GetDataBaseSettings();
    s.password = QStringLiteral("wrong");
    control->SetDataBaseSettings(s);
    control->ConnectDataBase();
    EXPECT_FALSE(control->IsDataBaseOpen());
    EXPECT_EQ(prompts, 1);
    // Without this rule each later attempt would open another box for the same cause. Only a
    // disconnect makes the next attempt a new one.
    control->ConnectDataBase(); // reuses the failed connection: no second box
    EXPECT_FALSE(control->IsDataBaseOpen());
    EXPECT_EQ(prompts, 1);
    // After a disconnect the right password makes a new connection.
    control->DisConnectDataBase();
    control->SetDataBaseSettings(settingsFor(*g_server));
    connect();
    EXPECT_EQ(prompts, 1);

    control->DisConnectDataBase();
    EXPECT_FALSE(control->IsDataBaseOpen());
    // Starts after the disconnect, whose own line would otherwise break the count of zero at the
    // end.
    LogCapture log;
    control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
    control->GetAlarmStatistics(day + " 00:00:00", day + " 23:59:59");
    EXPECT_FALSE(control->UpdateDeploy(1));
    EXPECT_FALSE(control->SetAlarmState(1, 11, 1));
    control->GetDeviceList();
    control->GetAlarmCount();
    EXPECT_TRUE(recordIds().isEmpty());
    EXPECT_EQ(statistics->findChild<QLabel *>("_labelAlarmCount")->text(), "0");
    EXPECT_TRUE(wall->cell(0)->downloadThread()->isTaskRunning());
    EXPECT_EQ(wall->cell(0)->titleText(), "cam1");
    for (int i = 0; i < WidgetIntelligentMonitoring_PicturePreview::kCellCount; ++i) {
        SCOPED_TRACE(i);
        // -1 means that no count has ever been set, so the skipped refresh has not written a 0
        // either.
        EXPECT_EQ(wall->cellAlarm(i), -1);
        EXPECT_FALSE(wall->cell(i)->isAlarmShown());
        // Cell 0 is the one given a camera above; the others must not have gained a thread or a
        // title.
        if (i > 0) {
            EXPECT_EQ(wall->cell(i)->downloadThread(), nullptr);
            EXPECT_EQ(wall->cell(i)->titleText(), "");
        }
    }
    EXPECT_EQ(control->pollingThread()->WndNo(0), 0);
    EXPECT_EQ(log.count("Reruvere-VID"), 0) << log.joined().toStdString();
    // The CLI has its own connection and still reads the table. The values are the fixture's, so
    // the refused update for all cameras changed nothing.
    EXPECT_EQ(deployedColumn(), "11=0,12=1,13=0,14=1");
}

TEST_F(AlarmDb, LogSwitchSendsConnectionAndSearchLinesToTheList)
{
    auto *list = page->findChild<QListWidget *>("_listWidgetLog");
    connect();
    // The switch is off at first, so connecting leaves nothing in the list.
    EXPECT_EQ(list->count(), 0);
    control->SetLogEnabled(true);
    control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
    ASSERT_EQ(list->count(), 2);
    // The list puts the newest line on top. The success line, written after the statement line, is
    // therefore item 0, and the disconnect line takes that place later. The statement is logged
    // with its placeholders and without the values.
    EXPECT_EQ(list->item(0)->text(), "Reruvere-VID:  Success SearchAlarmRecord");
    EXPECT_TRUE(list->item(1)->text().startsWith("Reruvere-VID: SearchAlarmRecord: SELECT * FROM alarm WHERE AlarmTime BETWEEN ? AND ?"));
    control->DisConnectDataBase();
    EXPECT_EQ(list->item(0)->text(), "Reruvere-VID: disconnect  my sql server: ");
}

// A server of its own, stopped while monitoring and started again on the same port.
TEST(AlarmDbServerLoss, CountsSkipWhileTheServerIsDownAndReturnAfterARestart)
{
    // Declared outside the inner block, as is the folder, so both outlive the page and its
    // threads.
    MariaDbServer server;
    server.listenOnLoopback();
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(loadFixture(&server));
    MonitoringFolder f;
    {
        // The page lives in a block of its own, so that it is gone before the connection is
        // dropped at the end.
        WidgetIntelligentMonitoring page(nullptr, f.control().release());
        WIM_Control *control = page.GetControl();
        control->SetDataBaseSettings(settingsFor(server));
        auto *wall = page.findChild<WidgetIntelligentMonitoring_PicturePreview *>("_pagePicturePreview");
        QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
        ASSERT_EQ(control->cameraList().size(), 4u);
        control->GetAlarmCount();
        ASSERT_EQ(wall->cellAlarm(0), 2);

        // The counts before the loss are kept for the comparison; cells that were reset to 0 or -1
        // would differ from them.
        const QList<int> alarmsBefore{wall->cellAlarm(0), wall->cellAlarm(1), wall->cellAlarm(2), wall->cellAlarm(3)};
        ASSERT_EQ(alarmsBefore, (QList<int>{2, 1, 1, 0}));
        server.kill();
        QElapsedTimer tick;
        tick.start();
        // Called directly in the GUI thread, so the time measured is the time the window would
        // stand still.
        control->GetAlarmCount();
        const qint64 stalledMs = tick.elapsed();
        std::cout << "one refresh with the server down held the GUI thread " << stalledMs << " ms\n";
        // One grouped query bounded by the 1 s time-outs, not one per camera; the cap is
        // generous for a loaded machine.
        EXPECT_LT(stalledMs, 15000);
        // The cells keep what they show.
        EXPECT_EQ((QList<int>{wall->cellAlarm(0), wall->cellAlarm(1), wall->cellAlarm(2), wall->cellAlarm(3)}),
                  alarmsBefore);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            // The first three cells had unhandled alarms and keep their sign; the fourth had none.
            EXPECT_EQ(wall->cell(i)->isAlarmShown(), i < 3);
            EXPECT_EQ(wall->cell(i)->titleText(), QStringLiteral("cam%1").arg(i + 1));
            EXPECT_TRUE(wall->cell(i)->downloadThread()->isTaskRunning());
        }

        // The same server object is started again, so the port in the controller's settings still
        // fits and nothing has to be set anew.
        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        // Handling alarm 1 lowers camera 11's count from 2 to 1. A changed value is needed, as the
        // kept 2 would look the same whether or not the connection had returned. The table is
        // named with its database because none is selected here.
        server.sql("UPDATE wqk.alarm SET status = 1 WHERE id = 1");
        // The client reconnects by itself at a later refresh.
        QDeadlineTimer deadline(60000);
        // The first refreshes may still fail, so the count is asked for again every 100 ms. If the
        // minute runs out, the check after the loop fails and the test does not hang.
        while (wall->cellAlarm(0) != 1 && !deadline.hasExpired()) {
            control->GetAlarmCount();
            QThread::msleep(100);
        }
        EXPECT_EQ(wall->cellAlarm(0), 1);
    }
    forgetConnection();
}

} // namespace
