// The intelligent-monitoring controller and page against Debian's MariaDB server, started by
// the test in a temporary folder on a loopback port and filled with a fixture of the other
// system's tables; every change is read back with the `mariadb` CLI.
#include "AlarmDbFixture.h"
#include "LogCapture.h"
#include "MonitoringTestSupport.h"
#include "PicturePreviewThread.h"
#include "WidgetIntelligentMonitoring.h"
#include "WidgetIntelligentMonitoring_AlarmRecord.h"
#include "WidgetIntelligentMonitoring_AlarmStatistics.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// One server shared by the AlarmDb tests, since starting one per test would be slow. Null means
// that it did not start, and g_serverError then holds the reason.
std::unique_ptr<MariaDbServer> g_server;
QString g_serverError;

class ServerEnvironment : public ::testing::Environment
{
public:
    // A failed start is not reported here; it only leaves g_server null. AlarmDb::SetUp() then
    // fails its test with the stored text.
    void SetUp() override
    {
        g_server = std::make_unique<MariaDbServer>();
        g_server->listenOnLoopback();
        if (!g_server->start(&g_serverError))
            g_server.reset();
    }
    void TearDown() override { g_server.reset(); }
};
// Registered during static initialisation, because an environment must be known before the tests
// run. The variable only gives the call a place; googletest owns the object and deletes it.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

QString cli(MariaDbServer *server, const QString &statements)
{
    bool ok = false;
    const QString out = server->sql(statements, AlarmDbFixture::database(), &ok);
    // EXPECT and not ASSERT: a fatal assertion needs a void function, and this one returns the
    // output. A failed statement marks the test and lets it go on.
    EXPECT_TRUE(ok) << out.toStdString();
    return out;
}

// The port is read from the running server, so call this only after a successful start.
DataBaseSettings settingsFor(const MariaDbServer &server)
{
    DataBaseSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.user = AlarmDbFixture::user();
    s.password = AlarmDbFixture::password();
    s.databaseName = AlarmDbFixture::database();
    return s;
}

bool loadFixture(MariaDbServer *server)
{
    bool ok = false;
    // The alarms are dated relative to today, which is why the tests search by the current day.
    // The account is created in the same run, so that the login in settingsFor() exists.
    server->sql(AlarmDbFixture::schemaAndData(QDate::currentDate()) + AlarmDbFixture::account(), QString(), &ok);
    return ok;
}

class AlarmDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(g_server, nullptr) << g_serverError.toStdString();
        // Reloaded before each test, so rows and deployment flags changed by one test do not reach
        // the next.
        ASSERT_TRUE(loadFixture(g_server.get()));
        // release() gives up the fixture's ownership of the controller and hands it to the page;
        // from here on it is reached only through the page.
        page = std::make_unique<WidgetIntelligentMonitoring>(nullptr, f.control().release());
        control = page->GetControl();
        control->SetDataBaseSettings(settingsFor(*g_server));
        // Counts the failures in place of the message box, which would wait for a click that
        // nobody makes.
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
        // The page goes first, so that it is no longer there to use the connection when that is
        // forgotten. The raw pointers below dangle from here on.
        page.reset();
        forgetConnection();
    }
    QString sql(const QString &statements) { return cli(g_server.get(), statements); }
    void connect()
    {
        control->ConnectDataBase();
        // A fatal assertion leaves only this helper, not the test that called it; the test goes on
        // with a closed database.
        ASSERT_TRUE(control->IsDataBaseOpen());
    }
    QStringList recordIds() const
    {
        QStringList ids;
        // A record is one tab-separated line with the id in field 0. The order is kept, so the
        // joined ids also check the sorting.
        for (const QString &r : records->records())
            ids << r.section('\t', 0, 0);
        return ids;
    }
    QTreeWidgetItem *find(const QString &text) const
    {
        // Searches at any depth and takes the first match; null if there is none.
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    bool notDeployedLook(const QString &text) const
    {
        // The item must exist, as find() is used without a check: look only for texts the
        // fixture's tree holds.
        return find(text)->background(0).color() == WidgetIntelligentMonitoring::notDeployedColor();
    }
    // Right-click at the item (or empty space) and the actions of the menu that opens.
    QMenu *contextMenuAt(QTreeWidgetItem *item)
    {
        // Without an item the point lies near the lower left corner of the viewport, which has to
        // be below the last row to count as empty space.
        const QPoint pos = item ? tree->visualItemRect(item).center() : QPoint(5, tree->viewport()->height() - 5);
        // The slot is called by its name, as a string, so renaming it in the page breaks this at
        // run time and not when compiling. Within one thread the call runs at once, and the menu
        // is open when it returns.
        QMetaObject::invokeMethod(page.get(), "on__treeWidget_customContextMenuRequested", Q_ARG(QPoint, pos));
        // Takes the first visible menu among all top-level widgets, so an earlier menu must be
        // closed before the next one is asked for.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                return menu;
        return nullptr;
    }
    void trigger(QMenu *menu, const QString &text)
    {
        for (QAction *a : menu->actions())
            if (a->text() == text) {
                a->trigger();
                // Closed after the action so that the next contextMenuAt() does not find this one.
                // The immediate return keeps the loop from going on over a menu that has been
                // closed.
                menu->close();
                return;
            }
        ADD_FAILURE() << "no action " << text.toStdString();
    }
    // Puts the flags into one text ordered by camera, such as "11=0,12=1", so that a single
    // comparison also shows cameras that should not have changed.
    QString deployedColumn() { return sql("SELECT GROUP_CONCAT(CONCAT(CameraNo, '=', IsDeployed) ORDER BY CameraNo) FROM camerainfo"); }

    MonitoringFolder f;
    std::unique_ptr<WidgetIntelligentMonitoring> page;
    WIM_Control *control = nullptr;
    QTreeWidget *tree = nullptr;
    WidgetIntelligentMonitoring_PicturePreview *wall = nullptr;
    WidgetIntelligentMonitoring_AlarmRecord *records = nullptr;
    WidgetIntelligentMonitoring_AlarmStatistics *statistics = nullptr;
    int prompts = 0;
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
};

TEST_F(AlarmDb, SearchFiltersOrderAndAddresses)
{
    connect();
    struct Case
    {
        int comboIndex;
        const char *ids;
    };
    // The filter is the combo index less 1: index 0 gives -1, which lets all statuses through, and
    // index 3 gives status 2. The last three lists together make up the first: 4 + 3 + 1 = 8
    // alarms.
    const Case cases[] = {{0, "8,7,6,5,4,3,2,1"}, {1, "4,3,2,1"}, {2, "7,6,5"}, {3, "8"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.comboIndex);
        // Emptied before the search, so that ids from the case before cannot pass for results of
        // this one.
        records->clearRecords();
        control->SetAlarmStatusFilter(c.comboIndex);
        EXPECT_EQ(control->AlarmStatusFilter(), c.comboIndex - 1);
        control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
        EXPECT_EQ(recordIds().join(','), QString::fromLatin1(c.ids));
    }
    // The range is inclusive at both ends.
    records->clearRecords();
    control->SetAlarmStatusFilter(0);
    // The only alarm this start leaves out is number 1, at 08:00:00.
    control->SearchAlarmRecord(day + " 09:00:00", day + " 23:59:59", 50, 0);
    EXPECT_EQ(recordIds().join(','), "8,7,6,5,4,3,2");
    // Addresses: only the lower-case forward-slash prefix maps; backslashes always turn.
    records->clearRecords();
    control->SearchAlarmRecord(day + " 00:00:00", day + " 10:00:00", 50, 0);
    // The newest comes first, so of the three records index 2 is alarm 1 and index 0 is alarm 3.
    ASSERT_EQ(records->records().size(), 3);
    EXPECT_EQ(records->records()[2], "1\t11\t" + day + " 08:00:00\tsmoke\thttp://127.0.0.1:9090/2020/a.jpg\t1,10,10,20,20\t0");
    EXPECT_EQ(records->records()[1].section('\t', 4, 4), "d:/wqk/a.jpg");
    EXPECT_EQ(records->records()[0].section('\t', 4, 4), "D:/wqk/b.jpg");
    EXPECT_EQ(records->records()[0].section('\t', 6, 6), "0");
}

TEST_F(AlarmDb, PagesSkipWholePagesNewestFirst)
{
    // The recursive query makes ids 100 to 259, all with the same time, so their order can only
    // come from the id. The year 2001 keeps them apart from the fixture's alarms of today.
    sql("INSERT INTO alarm WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 259)"
        " SELECT i, 11, '2001-01-01 00:00:00', 'x', 'd:/wqk/x.jpg', '0', i % 3 FROM n");
    connect();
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
        // Start and end are the same second, which matches only because both ends are inclusive.
        // Page 3 of size 50 skips 150 alarms, so it begins at 259 - 150 = 109 and has 10 left.
        // Index -1 gives the same page as 0, and a negative size gives nothing.
        control->SearchAlarmRecord("2001-01-01 00:00:00", "2001-01-01 00:00:00", c.size, c.index);
        const QStringList ids = recordIds();
        ASSERT_EQ(ids.size(), c.count);
        // The cases without results carry null pointers for first and last, and their id list is
        // empty, so neither may be touched.
        if (c.count) {
            EXPECT_EQ(ids.first(), c.first);
            EXPECT_EQ(ids.last(), c.last);
        }
    }
}

TEST_F(AlarmDb, AlarmStateAndOutsideTextsAreBound)
{
    connect();
    EXPECT_TRUE(control->SetAlarmState(3, 12, 2));
    // The result tells that the statement ran, not that a row changed: alarm 3 belongs to camera
    // 12, so nothing matches and the call still returns true.
    EXPECT_TRUE(control->SetAlarmState(3, 99, 1)); // not that camera's alarm: nothing changes
    EXPECT_EQ(sql("SELECT status FROM alarm WHERE id = 3"), "2");
    LogCapture log;
    // Pasted into the statement, these would close the quoted text and widen the condition, drop
    // the table or set a status. The third one starts with a backslash to cancel an escaped quote.
    // Bound as values they are just dates that match nothing.
    const QString hostile[] = {"' OR '1'='1", "x'; DROP TABLE alarm; --", "\\'; UPDATE alarm SET status = 9; #"};
    for (const QString &h : hostile) {
        SCOPED_TRACE(h.toStdString());
        records->clearRecords();
        control->SetAlarmStatusFilter(0);
        control->SearchAlarmRecord(h, h, 50, 0);
        EXPECT_TRUE(records->records().isEmpty());
        // Fills the labels with other numbers first, so the "0" below must have been written by
        // the query and cannot be left from the start.
        statistics->showStatistics(1, 1, 1);
        control->GetAlarmStatistics(h, h);
        EXPECT_EQ(statistics->findChild<QLabel *>("_labelAlarmCount")->text(), "0");
    }
    // The eight alarms are still there and none has status 9, the mark the third text would have
    // left.
    EXPECT_EQ(sql("SELECT COUNT(*), SUM(status = 9) FROM alarm"), "8\t0");
    EXPECT_EQ(sql("SHOW TABLES"), "alarm\ncamerainfo\npictureinfo");
    // One success line per text: the searches ran and found nothing, as opposed to failing, which
    // would also leave the list empty.
    EXPECT_EQ(log.count("Reruvere-VID:  Success SearchAlarmRecord"), 3);
}

TEST_F(AlarmDb, StatisticsPageShowsTheRangesCounts)
{
    connect();
    // No range is entered, so the page's own initial range has to cover today's alarms.
    QTest::mouseClick(statistics->findChild<QPushButton *>("_btnSearch"), Qt::LeftButton);
    auto text = [&](const char *name) { return statistics->findChild<QLabel *>(name)->text(); };
    EXPECT_EQ(text("_labelAlarmCount"), "8");
    EXPECT_EQ(text("_labelTrueAlarmCount"), "3");
    // The numbers hang together: 3 true and 1 false make 4 processed, 1 of 8 is 12.50 % and 4 of 8
    // is 50.00 %.
    EXPECT_EQ(text("_labelFalseAlarmCount"), "1");
    EXPECT_EQ(text("_labelProcessedCount"), "4");
    EXPECT_EQ(text("_labelFalseAlarmPercentage"), "12.50 %");
    EXPECT_EQ(text("_labelProcessedPercentage"), "50.00 %");
    // A range without alarms.
    control->GetAlarmStatistics("1999-01-01 00:00:00", "1999-01-01 23:59:59");
    EXPECT_EQ(text("_labelAlarmCount"), "0");
    // With no alarms the total is 0, so the percentage has to be set without dividing by it.
    EXPECT_EQ(text("_labelFalseAlarmPercentage"), "0.00 %");
}

TEST_F(AlarmDb, MonitoringFillsTreeWallAndPollingAndCountsUnhandledAlarms)
{
    // There is no connect() here: the start button itself must open the database.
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
    // The camera's number is kept in the item's user data, because the visible text is only its
    // name.
    EXPECT_EQ(find("cam3")->data(0, Qt::UserRole).toInt(), 13);
    EXPECT_TRUE(notDeployedLook("cam1"));
    EXPECT_FALSE(notDeployedLook("cam2"));
    // This order decides the cells: the camera at position n is shown in cell n, and the polling
    // thread gets the same pairs.
    EXPECT_EQ(control->cameraList(), (std::vector<int>{11, 12, 13, 14}));
    // The stop comes before the cells are assigned, so cameras of an earlier run do not stay in
    // them.
    EXPECT_EQ(wall->calls().mid(0, 5), (QStringList{"stopAllCells", "setCellCamera 0 11", "setCellCamera 1 12",
                                                    "setCellCamera 2 13", "setCellCamera 3 14"}));
    const QStringList polling = control->pollingThread()->calls();
    // The calls are joined so that one search checks that they follow each other without a gap:
    // old assignments cleared, new ones set, then page and host, and the start last.
    EXPECT_TRUE(polling.join('|').contains("ClearWndNo|SetWndNo 0 11|SetWndNo 1 12|SetWndNo 2 13|SetWndNo 3 14|"
                                           "SetPagePicturePreview|SetHostName 127.0.0.1|StartPolling"))
        << polling.join('|').toStdString();
    EXPECT_TRUE(control->isAlarmCountRunning());
    // One refresh: unhandled (NULL or 0) per cell in cell order.
    control->GetAlarmCount();
    // Cameras 11 to 14 have 2, 1, 1 and 0 unhandled alarms. The last cell shows that a camera
    // without any still gets its 0.
    EXPECT_EQ((QList<int>{wall->cellAlarm(0), wall->cellAlarm(1), wall->cellAlarm(2), wall->cellAlarm(3)}),
              (QList<int>{2, 1, 1, 0}));
    // Stop: cells stopped, polling stopped, refresh stopped.
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStopMonitor"), Qt::LeftButton);
    EXPECT_FALSE(control->isAlarmCountRunning());
    EXPECT_EQ(control->pollingThread()->calls().last(), "StopPolling");
    EXPECT_EQ(wall->calls().last(), "stopAllCells");
}

TEST_F(AlarmDb, ContextMenuDeploysNodesOrAllAndRecoloursOnlyWhenTheUpdateRan)
{
    QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
    ASSERT_NE(find("B"), nullptr);
    QMenu *menu = contextMenuAt(find("B"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("开启节点布放"));
    EXPECT_EQ(menu->actions()[1]->text(), QStringLiteral("关闭节点布放"));
    EXPECT_TRUE(find("B")->isSelected());
    trigger(menu, QStringLiteral("开启节点布放"));
    // B holds cam1 and cam2 somewhere below it, so cameras 11 and 12 are on. 13 keeps its 0, and
    // 14 was already on.
    EXPECT_EQ(deployedColumn(), "11=1,12=1,13=0,14=1");
    for (const char *t : {"B", "C", "D", "cam1", "X", "Y", "cam2"})
        EXPECT_FALSE(notDeployedLook(t)) << t;
    EXPECT_TRUE(notDeployedLook("cam3"));

    menu = contextMenuAt(find("cam2"));
    ASSERT_NE(menu, nullptr);
    // On a camera's own item the node action reaches that camera alone; its neighbour cam1 stays
    // on.
    trigger(menu, QStringLiteral("关闭节点布放"));
    EXPECT_EQ(deployedColumn(), "11=1,12=0,13=0,14=1");
    EXPECT_TRUE(notDeployedLook("cam2"));
    EXPECT_FALSE(notDeployedLook("cam1"));

    // No item is hit here, so the menu offers the two actions for all cameras in place of those
    // for a node.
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
    // With the table renamed the update fails while the connection stays open, so this is a
    // failing statement and not a lost server.
    LogCapture log;
    menu = contextMenuAt(nullptr);
    trigger(menu, QStringLiteral("开启所有布放"));
    menu = contextMenuAt(find("B"));
    trigger(menu, QStringLiteral("开启节点布放"));
    EXPECT_EQ(log.count("Reruvere-VID: UpdateDeploy: false"), 2);
    // Everything was switched off just before, so an item coloured ahead of the update's result
    // would show as deployed here.
    for (const char *t : {"A", "B", "cam1", "E", "cam3", "cam4"})
        EXPECT_TRUE(notDeployedLook(t)) << t;
    sql("RENAME TABLE camerainfo_gone TO camerainfo");
}

TEST_F(AlarmDb, DeploymentListsAllAndEmpty)
{
    connect();
    LogCapture log;
    // An empty list means no camera and must not be taken for all of them; that is what the
    // overload without a list is for.
    EXPECT_FALSE(control->UpdateDeploy(std::vector<int>{}, 1));
    EXPECT_EQ(log.count("UpdateDeploy"), 0); // no statement at all
    EXPECT_TRUE(control->UpdateDeploy(std::vector<int>{13, 11}, 1));
    // Only 11 and 13 were asked for; 12 and 14 are on from the fixture.
    EXPECT_EQ(deployedColumn(), "11=1,12=1,13=1,14=1");
    EXPECT_TRUE(control->UpdateDeploy(0));
    EXPECT_EQ(deployedColumn(), "11=0,12=0,13=0,14=0");
    EXPECT_TRUE(control->UpdateDeploy(std::vector<int>{12}, 1));
    EXPECT_EQ(deployedColumn(), "11=0,12=1,13=0,14=0");
    // Three calls reached the database. The one with the empty list logged nothing.
    EXPECT_EQ(log.count("Reruvere-VID: UpdateDeploy: true"), 3);
}

TEST_F(AlarmDb, WrongPasswordPromptsOnceAndDisconnectSilencesQueries)
{
    DataBaseSettings s = control->GetDataBaseSettings();
    // Only the password differs, so the server is reached and it is the login that fails.
    s.password = QStringLiteral("wrong");
    control->SetDataBaseSettings(s);
    control->ConnectDataBase();
    EXPECT_FALSE(control->IsDataBaseOpen());
    EXPECT_EQ(prompts, 1);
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
    LogCapture log;
    // From here on the controller's queries are called with the connection closed. They must
    // return without a result, a log line or a prompt, and the two kinds of update must report
    // false.
    control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
    control->GetAlarmStatistics(day + " 00:00:00", day + " 23:59:59");
    EXPECT_FALSE(control->UpdateDeploy(1));
    EXPECT_FALSE(control->SetAlarmState(1, 11, 1));
    control->GetDeviceList();
    control->GetAlarmCount();
    EXPECT_TRUE(records->records().isEmpty());
    EXPECT_EQ(statistics->findChild<QLabel *>("_labelAlarmCount")->text(), "0");
    EXPECT_TRUE(wall->calls().isEmpty());
    EXPECT_EQ(log.count("Reruvere-VID"), 0) << log.joined().toStdString();
    // Still the fixture's own flags, so UpdateDeploy(1) wrote nothing. The check does not need the
    // closed connection, since it goes through the command-line client.
    EXPECT_EQ(deployedColumn(), "11=0,12=1,13=0,14=1");
}

TEST_F(AlarmDb, LogSwitchSendsConnectionAndSearchLinesToTheList)
{
    auto *list = page->findChild<QListWidget *>("_listWidgetLog");
    connect();
    // The switch is still off, so connecting has added no line.
    EXPECT_EQ(list->count(), 0);
    control->SetLogEnabled(true);
    control->SearchAlarmRecord(day + " 00:00:00", day + " 23:59:59", 50, 0);
    ASSERT_EQ(list->count(), 2);
    // New lines go in at the top: the success line is written after the statement and therefore
    // stands at index 0, above it.
    EXPECT_EQ(list->item(0)->text(), "Reruvere-VID:  Success SearchAlarmRecord");
    // The logged statement shows placeholders where the dates go, as the values are bound
    // separately.
    EXPECT_TRUE(list->item(1)->text().startsWith("Reruvere-VID: SearchAlarmRecord: SELECT * FROM alarm WHERE AlarmTime BETWEEN ? AND ?"));
    control->DisConnectDataBase();
    EXPECT_EQ(list->item(0)->text(), "Reruvere-VID: disconnect  my sql server: ");
}

// A server of its own, stopped while monitoring and started again on the same port.
TEST(AlarmDbServerLoss, CountsSkipWhileTheServerIsDownAndReturnAfterARestart)
{
    // Killing the shared server would take it away from the other tests, so this one starts its
    // own.
    MariaDbServer server;
    server.listenOnLoopback();
    QString error;
    ASSERT_TRUE(server.start(&error)) << error.toStdString();
    ASSERT_TRUE(loadFixture(&server));
    MonitoringFolder f;
    {
        // Lives in a block of its own, so that the page is gone before forgetConnection() below.
        WidgetIntelligentMonitoring page(nullptr, f.control().release());
        WIM_Control *control = page.GetControl();
        control->SetDataBaseSettings(settingsFor(server));
        auto *wall = page.findChild<WidgetIntelligentMonitoring_PicturePreview *>("_pagePicturePreview");
        QTest::mouseClick(wall->findChild<QPushButton *>("_btnStartMonitor"), Qt::LeftButton);
        ASSERT_EQ(control->cameraList().size(), 4u);
        control->GetAlarmCount();
        ASSERT_EQ(wall->cellAlarm(0), 2);

        server.kill();
        // A refresh that wrote to the cells would lengthen this list of calls, so an equal size
        // afterwards means that they were left alone.
        const int before = wall->calls().size();
        QElapsedTimer tick;
        tick.start();
        control->GetAlarmCount();
        const qint64 stalledMs = tick.elapsed();
        std::cout << "one refresh with the server down held the GUI thread " << stalledMs << " ms\n";
        // One grouped query bounded by the 1 s time-outs, not one per camera; the cap is
        // generous for a loaded machine.
        EXPECT_LT(stalledMs, 15000);
        EXPECT_EQ(wall->calls().size(), before); // the cells keep what they show

        ASSERT_TRUE(server.start(&error)) << error.toStdString();
        // Alarm 1 belongs to camera 11, whose count falls from 2 to 1. A cell that still showed
        // its old value could therefore not pass for a successful refresh.
        server.sql("UPDATE wqk.alarm SET status = 1 WHERE id = 1");
        // The client reconnects by itself at a later refresh.
        QDeadlineTimer deadline(60000);
        // The first refreshes after the restart may still fail, so they are repeated until the new
        // count appears or the minute is over. The check after the loop tells the two apart.
        while (wall->cellAlarm(0) != 1 && !deadline.hasExpired()) {
            control->GetAlarmCount();
            QThread::msleep(100);
        }
        EXPECT_EQ(wall->cellAlarm(0), 1);
    }
    forgetConnection();
}

} // namespace
