// The picture polling thread against Debian's MariaDB, started by the test on a loopback port
// with the other system's tables, and the picture server written in Python: which cameras
// are asked, which cell gets which address, its own connection, and its stop.
#include "AlarmDbFixture.h"
#include "LogCapture.h"
#include "MonitoringTestSupport.h"
#include "PicturePreviewThread.h"
#include "PictureServer.h"
#include "PictureWallTestSupport.h"
#include "WIM_Control.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PictureItemThread.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "JpgWidgetEx.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A single database server serves every test here, because starting one per test would repeat the
// slow part. The pointer stays null when the start failed, and g_serverError then holds the reason
// that the fixture prints.
std::unique_ptr<MariaDbServer> g_server;
QString g_serverError;

// GoogleTest runs SetUp once before the first test and TearDown after the last. A failed start is
// not reported here: it only leaves g_server null, so that each test of the Polling fixture fails
// with the server's own message instead of dereferencing nothing.
class ServerEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        g_server = std::make_unique<MariaDbServer>();
        g_server->listenOnLoopback();
        if (!g_server->start(&g_serverError))
            g_server.reset();
    }
    void TearDown() override { g_server.reset(); }
};
// The initialiser registers the environment before main runs, which is the only reason for the
// variable. GoogleTest takes ownership of the raw pointer, so nothing here may delete it.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

// Runs statements past the controller's and the thread's Qt connections, so rows written this way
// come from a separate client. A failure is recorded without ending the test, and the output is
// returned either way, so a caller that needs the rows will fail again further on.
QString cli(const QString &statements)
{
    bool ok = false;
    const QString out = g_server->sql(statements, AlarmDbFixture::database(), &ok);
    EXPECT_TRUE(ok) << out.toStdString();
    return out;
}

// Each test gets freshly loaded tables, a picture server on its own port, and a controller whose
// connection is open under the name that makeThread hands to the polling thread. Rows then travel
// from pictureinfo through the thread into the cells of the wall.
class Polling : public ::testing::Test
{
protected:
    // The ASSERT lines return early, and GoogleTest then skips the test body but still calls
    // TearDown, so TearDown has to cope with a thread and a controller that were not created.
    void SetUp() override
    {
        state.handTo(wall);
        ASSERT_NE(g_server, nullptr) << g_serverError.toStdString();
        bool ok = false;
        g_server->sql(AlarmDbFixture::schemaAndData(QDate::currentDate()) + AlarmDbFixture::account(), QString(), &ok);
        ASSERT_TRUE(ok);
        ASSERT_GT(pictures.port(), 0);
        control = f.control();
        DataBaseSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = g_server->port();
        s.user = AlarmDbFixture::user();
        s.password = AlarmDbFixture::password();
        s.databaseName = AlarmDbFixture::database();
        s.pictureServerPort = pictures.port();
        control->SetDataBaseSettings(s);
        control->ConnectDataBase();
        ASSERT_TRUE(control->IsDataBaseOpen());
        // Only the interval between polls is shortened; the other timings keep their defaults. At
        // 100 ms a test can wait for two or more polls without taking noticeably long.
        fast.pollIntervalMs = 100;
    }
    // The thread goes first because it holds the address of wall and relies on the controller's
    // registered connection. forgetConnection comes last, when neither object is left to use it.
    void TearDown() override
    {
        thread.reset();
        control.reset();
        forgetConnection();
    }
    // Prepares a thread without starting it, so a test can still replace a setting before
    // StartPolling. The position in windows is the cell and the value is the camera: {7, 9, 0, 5}
    // gives cell 1 camera 9. A thread left from an earlier loop pass is destroyed by the
    // assignment.
    void makeThread(const QList<int> &windows)
    {
        thread = std::make_unique<PicturePreviewThread>();
        thread->SetConnectionName(QStringLiteral("MsSqlServerConnect"));
        thread->SetTableName(QStringLiteral("pictureinfo"));
        thread->SetHostName(QStringLiteral("127.0.0.1"));
        thread->SetPictureServerPort(pictures.port());
        thread->SetPagePicturePreview(&wall);
        thread->setTiming(fast);
        for (int i = 0; i < windows.size(); ++i)
            thread->SetWndNo(i, windows[i]);
    }
    // Counts the server's sessions for the tested account, not Qt's connection objects, so it also
    // shows whether a closed connection really left the server. The CLI session that runs the
    // query is not among them: with only the controller connected the result is 1.
    int clientConnections()
    {
        return cli(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = 'wim'")).toInt();
    }

    // Members are destroyed in reverse order, so state, which is handed to wall, outlives it.
    WallState state;
    PictureServer pictures;
    MonitoringFolder f;
    std::unique_ptr<WIM_Control> control;
    WidgetIntelligentMonitoring_PicturePreview wall;
    std::unique_ptr<PicturePreviewThread> thread;
    PictureWallTiming fast;
};

TEST_F(Polling, WindowTableDecidesWhichCamerasAreAskedAndWhichCellGetsThem)
{
    struct Case
    {
        const char *name;
        QList<int> windows;
        const char *rows;       // the picture table's rows, inserted with the CLI
        QStringList addresses;  // what cells 0.. get ("" none); %1 is the picture server's port
        int cameraConditions;   // in the statement
        const char *line;       // a line the polls write
    };
    // Four backslashes in the C++ text are two in the SQL text and one in the stored value, so the
    // first row holds d:\wqk\cam7\old.jpg. In the first case row 14 beats row 10 for camera 7. The
    // 0 ends the window list, so camera 5 behind it is not asked although it has a row. With {4,
    // 4} the statement still has two conditions, but only cell 0 is filled.
    const QList<Case> cases = {
        {"7, 9, 0, 5: cameras 7 and 9, the newest of each, camera 9 to cell 1", {7, 9, 0, 5},
         "(10, 7, 'old', 'd:\\\\wqk\\\\cam7\\\\old.jpg'), (14, 7, 'new', 'd:\\\\wqk\\\\cam7\\\\new.jpg'),"
         " (12, 9, 'n', 'd:\\\\wqk\\\\cam9\\\\p.jpg'), (13, 5, 'n', 'd:\\\\wqk\\\\cam5\\\\p.jpg')",
         {"http://127.0.0.1:%1/cam7/new.jpg", "http://127.0.0.1:%1/cam9/p.jpg", "", ""}, 2,
         "Reruvere-VID: PicturePreviewThread select success 9 n http://127.0.0.1:%1/cam9/p.jpg"},
        {"two cells with one camera: the lower", {4, 4}, "(20, 4, 'n', 'd:\\\\wqk\\\\cam4\\\\p.jpg')",
         {"http://127.0.0.1:%1/cam4/p.jpg", ""}, 2, "Reruvere-VID: PicturePreviewThread select success 4"},
        {"a path without the server's prefix is not fetched", {3, 8},
         "(30, 3, 'n', 'd:\\\\wqk\\\\cam3\\\\p.jpg'), (31, 8, 'n', 'd:/wqk/p.jpg')",
         {"http://127.0.0.1:%1/cam3/p.jpg", ""}, 2,
         "Reruvere-VID: PicturePreviewThread not on the picture server, skipped d:/wqk/p.jpg"},
        {"another host is not fetched", {6}, "(40, 6, 'n', 'http://192.0.2.1:9090/x.jpg')", {""}, 1,
         "Reruvere-VID: PicturePreviewThread not on the picture server, skipped http://192.0.2.1:9090/x.jpg"},
    };
    // One capture for all cases: the threads of earlier cases wrote to it.
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        cli(QStringLiteral("DELETE FROM pictureinfo; INSERT INTO pictureinfo VALUES ") + QString::fromUtf8(c.rows));
        // A new wall per case keeps an address of the previous case from passing as a result of
        // this one. The thread holds its address, so the thread must be stopped before the loop
        // pass ends and the wall is destroyed.
        WidgetIntelligentMonitoring_PicturePreview fresh;
        log.clear();
        makeThread(c.windows);
        // Replaces the fixture's wall that makeThread has set; this has to happen before the
        // thread starts.
        thread->SetPagePicturePreview(&fresh);
        thread->StartPolling();
        // Two polls: each hands the newest addresses over again.
        ASSERT_TRUE(waitFor([&] { return log.count(QStringLiteral("Reruvere-VID: PicturePreviewThread select SELECT")) >= 2; }));
        const QString line = QString::fromUtf8(c.line).arg(pictures.port());
        ASSERT_TRUE(waitFor([&] { return log.count(line) >= 2; })) << log.joined().toStdString();
        thread->StopPolling();
        // Runs what is still queued for the test's thread, so that an address delivered through
        // the event loop has reached its cell before the comparison.
        QCoreApplication::processEvents();
        // An empty expectation is a real check: that cell must have received nothing. The port is
        // filled in only where the text has a place for it.
        for (int i = 0; i < c.addresses.size(); ++i)
            EXPECT_EQ(fresh.cellPictureUrl(i), c.addresses[i].contains("%1") ? c.addresses[i].arg(pictures.port()) : c.addresses[i]) << i;
        const QString statement = log.lines().filter(QStringLiteral("PicturePreviewThread select SELECT")).first();
        // Counts the placeholders to see how many cameras were asked. For {7, 9, 0, 5} that is 2,
        // which shows that the list ended at the 0 and did not merely skip it.
        EXPECT_EQ(statement.count(QStringLiteral("CameraNo = ?")), c.cameraConditions) << statement.toStdString();
        EXPECT_FALSE(log.contains(QStringLiteral("select failure")));
    }
}

TEST_F(Polling, AnEmptyWindowTableEndsTheThreadWithItsTable)
{
    LogCapture log;
    makeThread({});
    // Valid cells run from 0 to 255, so 256 and -1 are the nearest values outside. If either were
    // stored, camera 5 would give the thread something to ask and it would not end by itself.
    thread->SetWndNo(256, 5); // ignored
    thread->SetWndNo(-1, 5);
    thread->StartPolling();
    // The counts below are exact, so they are taken only once the thread has finished and can
    // write no more lines. The 256 lines are one for each slot of the window table.
    ASSERT_TRUE(waitFor([&] { return thread->isFinished(); }));
    EXPECT_FALSE(thread->IsPolling());
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: PicturePreviewThread bValidSql = false")), 1);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: _szCameraNo")), 256);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: SetWndNo")), 0);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: leave PicturePreviewThread")), 1);
}

TEST_F(Polling, AConnectionThatIsMissingOrDoesNotOpenEndsTheThread)
{
    struct Case
    {
        const char *connection;
        const char *line;
    };
    // A registered connection whose password is wrong.
    {
        // The inner block ends the life of this handle. Qt wants no QSqlDatabase object left for a
        // connection when removeDatabase is called on it, and the name alone is enough for the
        // thread to find it.
        QSqlDatabase bad = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("PollingBadLogin"));
        bad.setHostName(QStringLiteral("127.0.0.1"));
        bad.setPort(g_server->port());
        bad.setUserName(AlarmDbFixture::user());
        bad.setPassword(QStringLiteral("not-the-password"));
        bad.setDatabaseName(AlarmDbFixture::database());
    }
    const QList<Case> cases = {
        {"NoSuchConnection", "Reruvere-VID: PicturePreviewThread contains(_connectionName) failure"},
        {"PollingBadLogin", "Reruvere-VID: PicturePreviewThread db not open"},
    };
    LogCapture log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.connection);
        log.clear();
        makeThread({11});
        thread->SetConnectionName(QString::fromUtf8(c.connection));
        thread->StartPolling();
        ASSERT_TRUE(waitFor([&] { return thread->isFinished(); }));
        EXPECT_FALSE(thread->IsPolling());
        EXPECT_EQ(log.count(QString::fromUtf8(c.line)), 1) << log.joined().toStdString();
        // The thread must end before its first query, not after a failed one.
        EXPECT_EQ(log.count(QStringLiteral("PicturePreviewThread select")), 0);
    }
    // The thread is destroyed before the connection is removed, so that it can no longer be using
    // it.
    thread.reset();
    QSqlDatabase::removeDatabase(QStringLiteral("PollingBadLogin"));
}

TEST_F(Polling, OwnConnectionNewRowsWithinTwoPollsAndAStopWithinOneStep)
{
    ASSERT_EQ(clientConnections(), 1); // the controller's
    cli(QStringLiteral("INSERT INTO pictureinfo VALUES (50, 12, 'n', 'd:\\\\wqk\\\\cam2\\\\a.jpg')"));
    makeThread({11, 12});
    thread->StartPolling();
    ASSERT_TRUE(waitFor([&] { return wall.cellPictureUrl(1) == pictures.url("cam2/a.jpg"); }));
    // This test inserts no row for camera 11, so the address comes from the rows that SetUp
    // loaded.
    EXPECT_EQ(wall.cellPictureUrl(0), pictures.url("cam1/p.jpg"));
    // A second connection of the same account, under the thread's own name.
    EXPECT_EQ(clientConnections(), 2);
    EXPECT_TRUE(thread->ownConnectionName().startsWith(QStringLiteral("PicturePreviewThread-")));
    EXPECT_NE(thread->ownConnectionName(), control->connectionName());
    // A newer row, written by another client, reaches its cell.
    cli(QStringLiteral("INSERT INTO pictureinfo VALUES (51, 12, 'n', 'd:\\\\wqk\\\\cam2\\\\b.jpg')"));
    ASSERT_TRUE(waitFor([&] { return wall.cellPictureUrl(1) == pictures.url("cam2/b.jpg"); }));
    // With the next poll ten minutes away a stop still ends the wait at once.
    PictureWallTiming slow;
    slow.pollIntervalMs = 600000;
    // The thread is running and takes the new interval up only when it next begins to wait.
    thread->setTiming(slow);
    LogCapture log;
    // Past the old 100 ms interval, so that the stop finds the thread in the ten-minute sleep
    // (which no log line or state shows).
    waitFor([] { return false; }, 300);
    QElapsedTimer stop;
    stop.start();
    thread->StopPolling();
    // The limit lies far above any normal stop and far below the 600000 ms interval, so a slow
    // machine passes while a stop that waited for the next poll would fail.
    EXPECT_LT(stop.elapsed(), 60000);
    EXPECT_FALSE(thread->IsPolling());
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID: leave PicturePreviewThread")));
    // The server may list a session for a moment after its client has gone, so the count is waited
    // for and not read once.
    EXPECT_TRUE(waitFor([&] { return clientConnections() == 1; }));
    // The controller's own connection was never touched.
    EXPECT_TRUE(control->IsDataBaseOpen());
}

TEST_F(Polling, MonitoringShowsEachCamerasNewestPictureFromThePictureServer)
{
    // A sound that is already playing is not started again, so it has to be silent for the alarm
    // below to count as one play.
    state.sound.playing = false;
    pictures.put(QStringLiteral("cam1/p.jpg"), QColor(0, 0, 220));
    cli(QStringLiteral("INSERT INTO pictureinfo VALUES (60, 13, 'n', 'd:\\\\wqk\\\\cam3\\\\p.jpg')"));
    pictures.put(QStringLiteral("cam3/p.jpg"), QColor(0, 200, 0));
    control->SetPicturePreview(&wall);
    control->GetDeviceList();
    // The order matters: GetDeviceList gives the cells their cameras, then the short interval is
    // set, and only then does StartMonitor set the threads going.
    control->pollingThread()->setTiming(fast);
    control->StartMonitor();
    // Returns an invalid colour while the cell has no picture. Its channels read as 0, so the wait
    // below simply goes on. The limits of 180 and 160 leave room for JPEG loss below the painted
    // 220 and 200.
    auto colourOf = [this](int i) {
        const QImage p = wall.cell(i)->pictureArea()->picture();
        return p.isNull() ? QColor() : p.pixelColor(p.width() / 2, p.height() / 2);
    };
    ASSERT_TRUE(waitFor([&] { return colourOf(0).blue() > 180 && colourOf(2).green() > 160; }));
    EXPECT_EQ(wall.cell(0)->titleText(), QStringLiteral("cam1"));
    EXPECT_TRUE(colourOf(1) == QColor()); // camera 12 has no picture row
    // Unhandled alarms of camera 11 (two) turn its title red and ask for the sound once.
    control->GetAlarmCount();
    EXPECT_TRUE(wall.cell(0)->isAlarmShown());
    EXPECT_FALSE(wall.cell(3)->isAlarmShown());
    EXPECT_EQ(state.sound.plays, 1);
    control->StopMonitor();
    EXPECT_FALSE(control->pollingThread()->IsPolling());
    EXPECT_FALSE(wall.cell(0)->downloadThread()->isRunning());
    // Stopping keeps the pictures.
    EXPECT_GT(colourOf(0).blue(), 180);
}

TEST_F(Polling, HundredCellsFedByThePollingThread)
{
    QStringList cameras;
    QStringList rows;
    // Cell i gets camera 1000 + i, folder ci and the colour (2i, 255 - 2i, 100). Cell 99 thus
    // shows camera 1099 with red 198, whereas cell 0 has red 0, so a picture in a far-off cell is
    // noticed.
    for (int i = 0; i < 100; ++i) {
        cameras << QStringLiteral("(%1, %2, 'c%1', '', '', '', '', '', '', '', 'A', 'B', 'C', 'D', 'c%1', '', 1)")
                       .arg(i)
                       .arg(1000 + i);
        rows << QStringLiteral("(%1, %2, 'n', 'd:\\\\wqk\\\\c%3\\\\p.jpg')").arg(1000 + i).arg(1000 + i).arg(i);
        pictures.put(QStringLiteral("c%1/p.jpg").arg(i), QColor(2 * i, 255 - 2 * i, 100));
    }
    cli(QStringLiteral("DELETE FROM camerainfo; INSERT INTO camerainfo VALUES ") + cameras.join(',')
        + QStringLiteral("; DELETE FROM pictureinfo; INSERT INTO pictureinfo VALUES ") + rows.join(','));
    control->SetPicturePreview(&wall);
    wall.show();
    wall.setGrid(10, 10);
    control->GetDeviceList();
    ASSERT_EQ(control->cameraList().size(), 100u);
    control->pollingThread()->setTiming(fast);
    control->StartMonitor();
    auto filled = [this] {
        for (int i = 0; i < 100; ++i) {
            if (wall.cell(i)->pictureArea()->picture().isNull())
                return false;
        }
        return true;
    };
    // All hundred downloads have to finish, each in its cell's own thread, hence the longer limit
    // of two minutes.
    ASSERT_TRUE(waitFor(filled, 120000));
    const QImage last = wall.cell(99)->pictureArea()->picture();
    // The tolerance of 24 covers JPEG loss. Neighbouring cells differ by only 2 in red, so this
    // tells distant cells apart but not adjacent ones.
    EXPECT_NEAR(last.pixelColor(last.width() / 2, last.height() / 2).red(), 198, 24);
    control->StopMonitor();
    for (int i = 0; i < 100; ++i)
        ASSERT_FALSE(wall.cell(i)->downloadThread()->isRunning()) << i;
}

} // namespace
