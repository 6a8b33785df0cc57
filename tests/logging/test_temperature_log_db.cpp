// The temperature-log controller on both backends (an SQLite file and Debian's MariaDB
// server), checked with each backend's own CLI: schema, connection names, inclusive bounds,
// the device list, silence while unconnected, hostile MACs and the old-data removal.
#include "LogCapture.h"
#include "TempLogBackends.h"
#include "WLM_Control.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLineSeries>
#include <QSqlDatabase>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using QtCharts::QLineSeries;

namespace {

// Tears down once after the last test of the run, so the MariaDB server that SetUp asks for is
// shared by the tests instead of being started for each one.
class StopServer : public ::testing::Environment
{
public:
    void TearDown() override { stopSharedMariaDb(); }
};
// GoogleTest takes ownership of the environment, so nothing here may delete it. The variable
// exists so that the registration runs during static initialisation, before the tests start.
const auto *g_env = ::testing::AddGlobalTestEnvironment(new StopServer);

// A fixed instant built in UTC, so the stored times and bounds derived from it are the same on
// every host.
const qint64 kT0 = QDateTime(QDate(2024, 3, 15), QTime(12, 0, 0), Qt::UTC).toMSecsSinceEpoch();

class TempLogDb : public ::testing::TestWithParam<const char *>
{
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so no test runs against a missing
    // directory or server. TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (QLatin1String(GetParam()) == QLatin1String("mariadb")) {
            QString error;
            ASSERT_NE(sharedMariaDb(&error), nullptr) << error.toStdString();
        }
        backend = makeBackend(QLatin1String(GetParam()), dir);
        // The clock is set on the class, not on one controller, and the lambda holds this
        // fixture's address. TearDown must replace it before the fixture is destroyed, or later
        // calls would read a dead object.
        WLM_Control::setClock([this] { return clockMs; });
    }
    void TearDown() override { WLM_Control::setClock({}); }

    // Settings go in first, then the environment is prepared, then the connection is opened. The
    // checks are EXPECT because ASSERT needs a function returning void. The controller belongs to
    // the test body and is gone before TearDown clears the clock.
    std::unique_ptr<WLM_Control> connected()
    {
        auto c = std::make_unique<WLM_Control>();
        c->setSettings(backend.settings);
        EXPECT_TRUE(c->IniMySqlEnv());
        EXPECT_TRUE(c->ConnectMySQL());
        return c;
    }
    // Runs the statements outside the controller's own connection, so a test sees what really
    // reached the database. On failure the returned text is used as the message.
    QString cli(const QString &statements)
    {
        bool ok = false;
        const QString out = backend.sql(statements, &ok);
        EXPECT_TRUE(ok) << out.toStdString();
        return out;
    }
    // Text that is no number converts to 0, so an expected 0 is meaningful only because cli() has
    // already reported a failed statement.
    qint64 count(const QString &table) { return cli(QStringLiteral("select count(*) from %1").arg(table)).toLongLong(); }

    // Declared before backend and therefore destroyed after it, as the backend is built on this
    // directory.
    QTemporaryDir dir;
    TempLogBackend backend;
    // The controller's current time in milliseconds since the epoch. The lambda reads it at each
    // call, so assigning to it moves time at once.
    qint64 clockMs = kT0;
};

TEST_P(TempLogDb, SchemaAsQuotedWithIndexesAndNoConfigConnectionLeft)
{
    auto c = connected();
    c->CreateSqlTable(QStringLiteral("112233445566"));
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("config_") + c->connectionName()));
    // Comparing the whole list also catches a connection left open by an earlier test in the same
    // process.
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{c->connectionName()});
    // MariaDB prints its own normalised form, where char becomes char(1) and defaults are spelled
    // out, so the test looks for column and key fragments. SQLite keeps the text of the CREATE
    // statement, so there the spacing and order must match too.
    if (backend.label == QLatin1String("mariadb")) {
        const QString devices = cli(QStringLiteral("SHOW CREATE TABLE devicelist"));
        EXPECT_TRUE(devices.contains(QStringLiteral("`mac` varchar(12) NOT NULL"))) << devices.toStdString();
        EXPECT_TRUE(devices.contains(QStringLiteral("`ip` varchar(16) DEFAULT NULL")));
        EXPECT_TRUE(devices.contains(QStringLiteral("`name` varchar(32) DEFAULT NULL")));
        EXPECT_TRUE(devices.contains(QStringLiteral("PRIMARY KEY (`mac`)")));
        const QString alarms = cli(QStringLiteral("SHOW CREATE TABLE alarmlist"));
        for (const char *col : {"`time` bigint(20) DEFAULT NULL", "`mac` varchar(12) DEFAULT NULL",
                                "`type` char(1) DEFAULT NULL", "`max` float DEFAULT NULL", "`jpgpath` text DEFAULT NULL",
                                "KEY `alarmlist_time` (`time`)", "KEY `alarmlist_mac_time` (`mac`,`time`)"})
            EXPECT_TRUE(alarms.contains(QLatin1String(col))) << col << "\n" << alarms.toStdString();
        const QString camera = cli(QStringLiteral("SHOW CREATE TABLE mac112233445566"));
        for (const char *col : {"`time` bigint(20) DEFAULT NULL", "`max` float DEFAULT NULL", "`avg` float DEFAULT NULL",
                                "`min` float DEFAULT NULL", "KEY `mac112233445566_time` (`time`)"})
            EXPECT_TRUE(camera.contains(QLatin1String(col))) << col << "\n" << camera.toStdString();
        // Splitting into lines makes this a match on the full name; a longer name that merely
        // contains it does not count.
        EXPECT_TRUE(cli(QStringLiteral("SHOW DATABASES")).split(QLatin1Char('\n')).contains(backend.settings.databaseName));
    } else {
        const QString schema = cli(QStringLiteral(".schema"));
        for (const char *text : {"CREATE TABLE devicelist (mac varchar(12) primary key, ip varchar(16), name varchar(32))",
                                 "CREATE TABLE alarmlist (time bigint, mac varchar(12), type char, max float, jpgpath text)",
                                 "CREATE TABLE mac112233445566 (time bigint, max float, avg float, min float)",
                                 "CREATE INDEX alarmlist_time ON alarmlist (time)",
                                 "CREATE INDEX alarmlist_mac_time ON alarmlist (mac, time)",
                                 "CREATE INDEX mac112233445566_time ON mac112233445566 (time)"})
            EXPECT_TRUE(schema.contains(QLatin1String(text))) << text << "\n" << schema.toStdString();
        // WAL mode is recorded in the database file, which is why a separate CLI process can see
        // it.
        EXPECT_EQ(cli(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
    }
}

TEST_P(TempLogDb, NamesCountUpAndASecondConnectReuses)
{
    WLM_Control a, b;
    // The prefix MySQLMt has 7 characters, so mid(7) leaves the number: MySQLMt12 gives 12. The
    // counter runs on across tests, so only the step from a to b can be checked, not a fixed
    // value.
    const int n = a.connectionName().mid(7).toInt();
    EXPECT_TRUE(a.connectionName().startsWith(QLatin1String("MySQLMt")));
    EXPECT_EQ(b.connectionName(), QStringLiteral("MySQLMt%1").arg(n + 1));
    a.setSettings(backend.settings);
    ASSERT_TRUE(a.IniMySqlEnv());
    // Capture starts after IniMySqlEnv, so the count below covers the two connects alone: two
    // success lines, yet one registered connection name.
    LogCapture log;
    EXPECT_TRUE(a.ConnectMySQL());
    EXPECT_TRUE(a.ConnectMySQL());
    EXPECT_EQ(QSqlDatabase::connectionNames().count(a.connectionName()), 1);
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID:  Success Connect mySql!")), 2);
    a.DisconnectMySQL();
    EXPECT_FALSE(a.IsConnected());
    EXPECT_FALSE(QSqlDatabase::contains(a.connectionName()));
    EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID:  Disconnect MySQL!")));
}

// Six samples one second apart are searched and then deleted by range, with both ends of each
// range lying exactly on a sample.
TEST_P(TempLogDb, SearchAndDeleteIncludeBothBounds)
{
    auto c = connected();
    const QString mac = QStringLiteral("A1B2C3D4E5F6");
    c->CreateSqlTable(mac);
    // Samples at T0 + 0, 1000, ..., 5000 ms with max = 30 + i, avg = 20 + i, min = 10 + i.
    for (int i = 0; i < 6; ++i) {
        // InsertSqlTable takes no time argument; the row is stamped from the clock, so the clock
        // must be moved before each insert.
        clockMs = kT0 + 1000 * i;
        // This call wants the table name with its mac prefix, while the create, search and delete
        // calls take the bare MAC.
        c->InsertSqlTable(QStringLiteral("mac") + mac, 30 + i, 20 + i, 10 + i);
    }
    QLineSeries mx, av, mn;
    mx.append(0, 0); // replaced whole
    c->SearchMacTable(mac, kT0 + 1000, kT0 + 4000, &mx, &av, &mn);
    // Samples 1 to 4 lie within the bounds. Leaving out one bound would give 3, leaving out both
    // 2, and keeping the old point in mx 5.
    ASSERT_EQ(mx.count(), 4);
    ASSERT_EQ(av.count(), 4);
    ASSERT_EQ(mn.count(), 4);
    // Point i is sample i + 1, in ascending time: i = 0 must be T0 + 1000 with 31, 21 and 11.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(qint64(mx.at(i).x()), kT0 + 1000 * (i + 1));
        EXPECT_FLOAT_EQ(float(mx.at(i).y()), 31 + i);
        EXPECT_FLOAT_EQ(float(av.at(i).y()), 21 + i);
        EXPECT_FLOAT_EQ(float(mn.at(i).y()), 11 + i);
    }
    // Removes the samples at 1000, 2000 and 3000 ms, so those at 0, 4000 and 5000 remain.
    c->DeleteMacTable(mac, kT0 + 1000, kT0 + 3000);
    EXPECT_EQ(cli(QStringLiteral("select time from mac%1 order by time").arg(mac)).split(QLatin1Char('\n')),
              (QStringList{QString::number(kT0), QString::number(kT0 + 4000), QString::number(kT0 + 5000)}));
    // Without bounds the rows go but the table stays; otherwise the count below would fail as a
    // statement.
    c->DeleteMacTable(mac);
    EXPECT_EQ(count(QStringLiteral("mac") + mac), 0);
}

TEST_P(TempLogDb, DeviceListReplacesAndFillsTheBoxes)
{
    auto c = connected();
    c->ReplaceDevicelist(QStringLiteral("112233445566"), QStringLiteral("127.0.0.1"), QStringLiteral("Gate"));
    // The same MAC again must overwrite its row, not add one. The name carries both kinds of quote
    // to show that they are stored unchanged.
    c->ReplaceDevicelist(QStringLiteral("112233445566"), QStringLiteral("127.0.0.9"), QStringLiteral("Yard's \"west\""));
    c->ReplaceDevicelist(QStringLiteral("AABBCCDDEEFF"), QStringLiteral("127.0.0.2"), QStringLiteral("Hall"));
    // The expected text is written with tabs, as the MariaDB client separates columns; for the
    // sqlite backend they are turned into the pipe its CLI prints.
    EXPECT_EQ(cli(QStringLiteral("select mac, ip, name from devicelist order by mac")),
              QStringLiteral("112233445566\t127.0.0.9\tYard's \"west\"\nAABBCCDDEEFF\t127.0.0.2\tHall")
                  .replace(QStringLiteral("\t"), backend.label == QLatin1String("sqlite") ? QStringLiteral("|") : QStringLiteral("\t")));
    QComboBox box;
    c->RefreshDeviceList(&box);
    ASSERT_EQ(box.count(), 2);
    // Keyed by the item data, which holds the MAC, so the check does not depend on the order of
    // the entries. The visible text is the IP, an underscore and the name.
    QMap<QString, QString> texts;
    for (int i = 0; i < box.count(); ++i)
        texts[box.itemData(i).toString()] = box.itemText(i);
    EXPECT_EQ(texts.value(QStringLiteral("112233445566")), QStringLiteral("127.0.0.9_Yard's \"west\""));
    EXPECT_EQ(texts.value(QStringLiteral("AABBCCDDEEFF")), QStringLiteral("127.0.0.2_Hall"));

    QComboBox alarmBox;
    QMap<QString, QString> ips, names;
    EXPECT_TRUE(c->RefreshDeviceListAlarm(&alarmBox, ips, names));
    // Two devices plus the leading entry, whose text means "all".
    EXPECT_EQ(alarmBox.count(), 3);
    EXPECT_EQ(alarmBox.itemText(0), QStringLiteral("全部"));
    EXPECT_EQ(ips.value(QStringLiteral("AABBCCDDEEFF")), QStringLiteral("127.0.0.2"));
    EXPECT_EQ(names.value(QStringLiteral("112233445566")), QStringLiteral("Yard's \"west\""));
}

TEST_P(TempLogDb, UnconnectedCallsAreSilentAndCountZero)
{
    // Settings are given but no connection is opened, so every call below has to notice that by
    // itself. The box, table and series are filled beforehand so that a call which clears its
    // output too early shows up in the final counts.
    WLM_Control c;
    c.setSettings(backend.settings);
    QComboBox box;
    box.addItem(QStringLiteral("kept"));
    QTableWidget table(2, 7);
    QMap<QString, QString> ips, names;
    QVector<QString> paths{QStringLiteral("/tmp/x.jpg")};
    QLineSeries s;
    s.append(1, 2);
    LogCapture log;
    c.CreateSqlTable(QStringLiteral("112233445566"));
    c.InsertSqlTable(QStringLiteral("mac112233445566"), 1, 2, 3);
    c.ReplaceDevicelist(QStringLiteral("112233445566"), QStringLiteral("1.2.3.4"), QStringLiteral("n"));
    c.RefreshDeviceList(&box);
    EXPECT_FALSE(c.RefreshDeviceListAlarm(&box, ips, names));
    c.SearchMacTable(QStringLiteral("112233445566"), 0, kT0, &s, &s, &s);
    c.DeleteMacTable(QStringLiteral("112233445566"), 0, kT0);
    c.DeleteMacTable(QStringLiteral("112233445566"));
    c.Try2DeleteOldData(QStringLiteral("112233445566"));
    c.InsertAlarmItem(QStringLiteral("112233445566"), 0, 50, QStringLiteral("/tmp/x.jpg"));
    EXPECT_EQ(c.GetAlarmItemCount(0, kT0), 0);
    EXPECT_EQ(c.GetAlarmItemCount(QStringLiteral("112233445566"), 0, kT0), 0);
    c.SearchAlarmInfo(0, kT0, 0, 50, &table, ips, names);
    c.ClearAlarmItem(paths);
    c.DeleteAllAlarmItem();
    EXPECT_FALSE(c.IsConnected());
    EXPECT_TRUE(log.lines().isEmpty()) << log.joined().toStdString();
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(s.count(), 1);
    EXPECT_EQ(table.rowCount(), 2);
}

// One valid table, device and sample form the baseline. Each bad value then goes through the calls
// that take a MAC or a table name, and the baseline must come out unchanged.
TEST_P(TempLogDb, HostileOrMalformedMacsDoNothing)
{
    auto c = connected();
    c->CreateSqlTable(QStringLiteral("112233445566"));
    c->ReplaceDevicelist(QStringLiteral("112233445566"), QStringLiteral("127.0.0.1"), QStringLiteral("Gate"));
    c->InsertSqlTable(QStringLiteral("mac112233445566"), 1, 2, 3);
    const QString tablesBefore = backend.label == QLatin1String("sqlite")
        ? cli(QStringLiteral("select name from sqlite_master where type='table' order by name"))
        : cli(QStringLiteral("show tables"));
    // Besides the injected statement: separators, 11 digits, 13 digits, 12 characters with a
    // non-hex G, an empty string, and the name of a table that really exists.
    for (const char *mac : {"112233445566; DROP TABLE devicelist", "11:22:33:44:55:66", "11223344556", "1122334455667",
                            "11223344556G", "", "devicelist"}) {
        SCOPED_TRACE(mac);
        const QString m = QLatin1String(mac);
        QLineSeries s;
        c->CreateSqlTable(m);
        // Inserted both with and without the prefix, because this method receives a full table
        // name: the bare value devicelist would otherwise hit a real table.
        c->InsertSqlTable(QStringLiteral("mac") + m, 9, 9, 9);
        c->InsertSqlTable(m, 9, 9, 9);
        c->ReplaceDevicelist(m, QStringLiteral("9.9.9.9"), QStringLiteral("x"));
        c->SearchMacTable(m, 0, kT0 * 2, &s, &s, &s);
        EXPECT_EQ(s.count(), 0);
        c->DeleteMacTable(m, 0, kT0 * 2);
        c->DeleteMacTable(m);
        c->Try2DeleteOldData(m);
    }
    const QString tablesAfter = backend.label == QLatin1String("sqlite")
        ? cli(QStringLiteral("select name from sqlite_master where type='table' order by name"))
        : cli(QStringLiteral("show tables"));
    EXPECT_EQ(tablesAfter, tablesBefore);
    // Still one row: no bad MAC was added as a device, and passing devicelist as a MAC did not
    // empty that table.
    EXPECT_EQ(count(QStringLiteral("devicelist")), 1);
    EXPECT_EQ(count(QStringLiteral("mac112233445566")), 1);
}

// A bulk-loaded camera table around the 30-day cap: exactly the cap keeps everything; one row
// more removes exactly the rows older than 30 days, and none when all are younger.
TEST_P(TempLogDb, OldDataGoesOnlyAboveTheCap)
{
    // Must be set before connected(), which hands these settings to the controller.
    backend.settings.ioTimeoutSeconds = 60; // as the writer's controller, which removes old data
    auto c = connected();
    const QString mac = QStringLiteral("0A0B0C0D0E0F");
    c->CreateSqlTable(mac);
    const qint64 day = 24LL * 3600 * 1000;
    // The clock stays at kT0 throughout this test, so this is the controller's own 30-day
    // boundary. Thirty days are 2,592,000,000 ms, more than a signed 32-bit integer holds.
    const qint64 limit = kT0 - 30 * day;
    const qint64 old = 1234;
    // Old rows at limit - i (strictly older), young ones at limit + i (the limit itself kept).
    const QString load = backend.label == QLatin1String("sqlite")
        ? QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                         "INSERT INTO mac%2 SELECT CASE WHEN i <= %3 THEN %4 - i ELSE %4 + i END, 40, 30, 20 FROM s")
        : QStringLiteral("INSERT INTO mac%2 SELECT CASE WHEN seq <= %3 THEN %4 - seq ELSE %4 + seq END, 40, 30, 20 "
                         "FROM seq_1_to_%1");
    // Each arg() fills the lowest marker left, so the order must be cap, MAC, old count, limit.
    // Rows 1 to 1234 get limit - 1 to limit - 1234; row 1235 gets limit + 1235. One statement
    // generates all rows, by a recursive query in SQLite and a sequence table in MariaDB.
    cli(load.arg(WLM_Control::kKeepRows).arg(mac).arg(old).arg(limit));
    // The steps build on each other. At the cap nothing goes. One more row exceeds it and the 1234
    // old rows go. Adding 1234 young rows brings the table back to cap + 1, but now nothing is old
    // enough, so it stays above the cap.
    struct Step
    {
        qint64 addYoung; // rows added before the step, each younger than 30 days
        qint64 rows;     // rows the removal counts
        qint64 left;
        const char *line;
    } steps[] = {
        {0, WLM_Control::kKeepRows, WLM_Control::kKeepRows, "Reruvere-VID:  Not Delete MacTable old data! 0A0B0C0D0E0F true"},
        {1, WLM_Control::kKeepRows + 1, WLM_Control::kKeepRows + 1 - old, "Reruvere-VID:  Delete MacTable old data! true"},
        {old, WLM_Control::kKeepRows + 1, WLM_Control::kKeepRows + 1, "Reruvere-VID:  Delete MacTable old data! true"},
    };
    // Runs on across the steps, so each added row gets its own time after kT0.
    qint64 young = 0;
    for (const Step &k : steps) {
        SCOPED_TRACE(k.rows);
        // Batches keep each statement short: 1234 rows go in as 500, 500 and 234, and a step that
        // adds none skips the loop.
        for (qint64 i = 0; i < k.addYoung; i += 500) {
            QStringList values;
            for (qint64 j = i; j < qMin(k.addYoung, i + 500); ++j)
                values << QStringLiteral("(%1, 40, 30, 20)").arg(kT0 + (++young));
            cli(QStringLiteral("INSERT INTO mac%1 VALUES %2").arg(mac, values.join(QLatin1Char(','))));
        }
        ASSERT_EQ(count(QStringLiteral("mac") + mac), k.rows);
        // A fresh capture for each step, as the last two steps expect the same deletion line and
        // an earlier one must not satisfy the later check.
        LogCapture log;
        c->Try2DeleteOldData(mac);
        EXPECT_TRUE(log.contains(QLatin1String(k.line))) << log.joined().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Reruvere-VID:  Try2DeleteOldData count(*) %1 %2 true").arg(mac).arg(k.rows)))
            << log.joined().toStdString();
        EXPECT_EQ(count(QStringLiteral("mac") + mac), k.left);
        EXPECT_EQ(cli(QStringLiteral("select count(*) from mac%1 where time < %2").arg(mac).arg(limit)).toLongLong(),
                  k.rows == WLM_Control::kKeepRows ? old : 0);
    }
}

TEST_P(TempLogDb, AlarmPagesCountsAndDeletes)
{
    auto c = connected();
    // 120 alarms one second apart; every third of the second camera, every other of type 1.
    for (int i = 0; i < 120; ++i) {
        // Alarms are stamped from the clock as well, so alarm i lies at T0 + i seconds and its
        // index can be worked back from its time.
        clockMs = kT0 + 1000 * i;
        c->InsertAlarmItem(i % 3 == 0 ? QStringLiteral("AABBCCDDEEFF") : QStringLiteral("112233445566"), i % 2,
                           i == 69 ? 71.46f : 50.0f, QStringLiteral("/pics/a%1\"'<b>.jpg").arg(i));
    }
    c->ReplaceDevicelist(QStringLiteral("112233445566"), QStringLiteral("127.0.0.1"), QStringLiteral("Gate"));
    QMap<QString, QString> ips, names;
    QComboBox box;
    c->RefreshDeviceListAlarm(&box, ips, names);
    EXPECT_EQ(c->GetAlarmItemCount(kT0, kT0 + 119000), 120);
    // Both bounds count: alarms 1 to 118 make 118.
    EXPECT_EQ(c->GetAlarmItemCount(kT0 + 1000, kT0 + 118000), 118);
    EXPECT_EQ(c->GetAlarmItemCount(QStringLiteral("AABBCCDDEEFF"), kT0, kT0 + 119000), 40);
    QTableWidget table(0, 7);
    // The numbers are the offset and then the page size, as the later call with 0 and 100 shows.
    // Skipping 50 from alarm 119 downwards puts alarm 69 in row 0 and alarm 20 in row 49.
    c->SearchAlarmInfo(kT0, kT0 + 119000, 50, 50, &table, ips, names);
    ASSERT_EQ(table.rowCount(), 50);
    // Newest first: row 0 of the page is the 51st newest, alarm 69.
    EXPECT_EQ(table.item(0, 0)->text(), QStringLiteral("1"));
    // Numbering starts again on each page: the second page shows 1 to 50, not 51 to 100.
    EXPECT_EQ(table.item(49, 0)->text(), QStringLiteral("50"));
    // Alarm 69 is of the camera the device list does not hold, alarm 68 of the other.
    EXPECT_EQ(table.item(0, 1)->text(), QString());
    EXPECT_EQ(table.item(0, 2)->text(), QString());
    EXPECT_EQ(table.item(1, 1)->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(table.item(1, 2)->text(), QStringLiteral("Gate"));
    // The table shows local time, so the expected text is formatted in local time too, although
    // kT0 was built in UTC.
    EXPECT_EQ(table.item(0, 3)->text(), QDateTime::fromMSecsSinceEpoch(kT0 + 69000).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // Alarm 69 is odd and so of type 1, shown as "region"; alarm 68 is of type 0, shown as
    // "global".
    EXPECT_EQ(table.item(0, 4)->text(), QStringLiteral("区域"));
    EXPECT_EQ(table.item(1, 4)->text(), QStringLiteral("全局"));
    // The stored 71.46 is shown rounded to one decimal.
    EXPECT_EQ(table.item(0, 5)->text(), QStringLiteral("71.5"));
    // The picture column holds a widget, not an item. The cast gives null for a missing or
    // different widget, so it is checked before use.
    auto *label = qobject_cast<QLabel *>(table.cellWidget(0, 6));
    ASSERT_NE(label, nullptr);
    // The attribute is enclosed in double quotes, so a raw one in the path would end it early.
    // Double quotes and angle brackets must be escaped, while the apostrophe stays as it is.
    EXPECT_TRUE(label->text().contains(QStringLiteral("href=\"/pics/a69&quot;'&lt;b&gt;.jpg\""))) << label->text().toStdString();
    QTableWidget one(0, 7);
    c->SearchAlarmInfo(QStringLiteral("AABBCCDDEEFF"), kT0, kT0 + 119000, 0, 100, &one, ips, names);
    EXPECT_EQ(one.rowCount(), 40);
    EXPECT_EQ(one.item(0, 1)->text(), QString());
    // Two stored paths and one that matches no row: 120 - 2 leaves 118, and the unknown path does
    // not stop the others.
    QVector<QString> paths{QStringLiteral("/pics/a0\"'<b>.jpg"), QStringLiteral("/pics/a1\"'<b>.jpg"), QStringLiteral("/nothing")};
    c->ClearAlarmItem(paths);
    EXPECT_EQ(count(QStringLiteral("alarmlist")), 118);
    c->DeleteAllAlarmItem();
    EXPECT_EQ(count(QStringLiteral("alarmlist")), 0);
}

// Runs each test once per backend and uses the backend name as the suffix of the test name, where
// GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Backends, TempLogDb, ::testing::Values("sqlite", "mariadb"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
