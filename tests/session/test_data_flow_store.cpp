// The data-flow store against its SQLite file, read back with the sqlite3 command-line
// tool, and its page.

#include "DataBaseThread.h"
#include "LogCapture.h"
#include "SessionTestSupport.h"
#include "TempAppDir.h"
#include "WDB_Control.h"
#include "WidgetDataBase.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <atomic>
#include <thread>
#include <vector>

namespace {

using SessionTest::waitFor;

// Returns only what the tool prints to standard output. A failing statement, such as a query on a
// table not created yet, gives an empty text, so the polling loops simply try again; toInt() turns
// that text into 0. A tool that cannot be started gives the "did not finish" text.
QString sqlite(const QString &db, const QString &statement)
{
    QProcess p;
    p.start("sqlite3", {db, statement});
    if (!p.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The sample number i sets the time and the object index, and the type runs through 0, 1, 2.
// Callers pass different values of first to keep the times of their groups apart.
void enqueueMany(DataBaseThread &store, int n, int first = 0)
{
    for (int i = first; i < first + n; ++i)
        store.enqueue(1700000000000LL + i, "192.0.2.9", i % 3, i, 40.0f, 20.0f, 30.0f);
}

TEST(DataFlowStore, ThirtyOneSamplesMakeOneBatch)
{
    TempAppDir app;
    const QString db = app.file("kxoiData.db");
    DataBaseThread store;
    enqueueMany(store, 5); // not started: dropped
    EXPECT_EQ(store.pendingCount(), 0);
    store.startStore();
    store.startStore(); // a second start does nothing
    enqueueMany(store, 30);
    EXPECT_EQ(store.pendingCount(), 30); // at most 30 stay pending
    enqueueMany(store, 1, 30);
    // The 31st sample hands the whole batch over at once, so nothing is pending even before the
    // rows are in the file.
    EXPECT_EQ(store.pendingCount(), 0);
    ASSERT_TRUE(waitFor([&] { return sqlite(db, "select count(*) from DataFlow") == "31"; }));
    // 38 characters are 32 hex digits, 4 hyphens and the two braces.
    EXPECT_EQ(sqlite(db, "select count(*) from DataFlow where length(uuid) = 38 and uuid like '{%-%-%-%-%}'"), "31");
    EXPECT_EQ(sqlite(db, "select count(distinct uuid) from DataFlow"), "31");
    // The samples 0 to 30 give these two times.
    EXPECT_EQ(sqlite(db, "select min(time)||' '||max(time) from DataFlow"), "1700000000000 1700000000030");
    // 20 pending at stop are never written.
    enqueueMany(store, 20, 100);
    store.stopStore();
    EXPECT_FALSE(store.isAccepting());
    EXPECT_EQ(sqlite(db, "select count(*) from DataFlow"), "31");
    enqueueMany(store, 40, 200); // stopped: dropped
    // Still the 20 from before the stop: stopping neither writes nor clears them, and the 40
    // queued afterwards are not added.
    EXPECT_EQ(store.pendingCount(), 20);

    // A second start on the existing file adds rows to the same table.
    DataBaseThread again;
    again.startStore();
    enqueueMany(again, 31, 300);
    ASSERT_TRUE(waitFor([&] { return sqlite(db, "select count(*) from DataFlow") == "62"; }));
    again.stopStore();
}

TEST(DataFlowStore, SelectGivesDisplayRows)
{
    TempAppDir app;
    DataBaseThread store;
    // Atomic because the connection has no receiver object, so the lambda runs in whichever thread
    // emits the signal while the test thread polls the counter.
    std::atomic<int> selects{0};
    QObject::connect(&store, &DataBaseThread::signalSelectSuccess, [&] { ++selects; });
    store.startStore();
    // An empty table still signals, with no rows.
    EXPECT_FALSE(store.requestSelect());
    ASSERT_TRUE(waitFor([&] { return selects.load() == 1; }));
    EXPECT_TRUE(store.selectedRows().isEmpty());

    // Built from local time, so the display text expected below does not depend on the time zone
    // of the machine.
    const qint64 t = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)).toMSecsSinceEpoch();
    store.enqueue(t, "192.0.2.10", 1, 2, 36.26f, 30.0f, 33.333f);
    store.enqueue(t, "192.0.2.10", 7, 0, 1.0f, 1.0f, 1.0f);
    // With the two samples above this makes 31, the number that triggers a write. With fewer, they
    // would stay pending and the file would not reach the count awaited next.
    enqueueMany(store, 29);
    ASSERT_TRUE(waitFor([&] { return sqlite(app.file("kxoiData.db"), "select count(*) from DataFlow") == "31"; }));
    store.requestSelect();
    ASSERT_TRUE(waitFor([&] { return selects.load() == 2; }));
    const QList<DataFlowRow> rows = store.selectedRows();
    ASSERT_EQ(rows.size(), 31);
    // The first sample queued comes first although its time, in 2024, is later than the 2023 times
    // of the 29 others, so the rows are not in ascending order of time.
    const DataFlowRow &line = rows[0];
    EXPECT_EQ(line.time, "2024-03-05 14:07:09");
    EXPECT_EQ(line.ip, "192.0.2.10");
    // Index 2 shows as 3, since labels count from one; type 7 in the next row has no label at all.
    EXPECT_EQ(line.label, "Li3");
    EXPECT_EQ(line.max, "36.3");
    EXPECT_EQ(line.min, "30.0");
    EXPECT_EQ(line.avg, "33.3");
    EXPECT_EQ(rows[1].label, "");
    store.stopStore();
}

TEST(DataFlowStore, ObjectLabels)
{
    // Types 0, 1 and 2 select the prefix and the number is index + 1, so {2, 9} gives "Bx10".
    // Types outside that range give an empty label whatever the index.
    const struct
    {
        int type, index;
        const char *label;
    } cases[] = {{0, 0, "Sp1"}, {1, 2, "Li3"}, {2, 9, "Bx10"}, {3, 0, ""}, {-1, 0, ""}, {7, 4, ""}};
    for (const auto &c : cases)
        EXPECT_EQ(dataFlowObjectLabel(c.type, c.index), c.label) << c.type << " " << c.index;
}

// The database cannot be created: the error text lands in the error file, samples are
// dropped afterwards.
TEST(DataFlowStore, FailedOpenWritesTheErrorFile)
{
    TempAppDir app;
    ASSERT_TRUE(QDir(app.path()).mkdir("kxoiData.db")); // a folder where the file should be
    DataBaseThread store;
    store.setPassword("top-secret");
    // Set up before the start so that messages from the failing open are captured too.
    LogCapture log;
    store.startStore();
    // The open fails some time after startStore() returns, so the test has to wait for the store
    // to stop accepting.
    ASSERT_TRUE(waitFor([&] { return !store.isAccepting(); }));
    store.stopStore();
    QFile error(DataBaseThread::errorFilePath());
    ASSERT_TRUE(error.open(QIODevice::ReadOnly));
    EXPECT_FALSE(error.readAll().isEmpty());
    // 40 is more than one batch, so samples that were still collected would show up as a remainder
    // in pendingCount().
    enqueueMany(store, 40);
    EXPECT_EQ(store.pendingCount(), 0);
    EXPECT_FALSE(log.contains("top-secret"));
}

// A table of another shape: the create statement fails quietly, the insert fails and says so.
TEST(DataFlowStore, FailedInsertIsLogged)
{
    TempAppDir app;
    const QString db = app.file("kxoiData.db");
    // The create statement prints nothing, so the "0" comes from the count and shows that the odd
    // table exists before the store opens the file.
    ASSERT_EQ(sqlite(db, "create table DataFlow (only int); select count(*) from DataFlow"), "0");
    LogCapture log;
    DataBaseThread store;
    store.startStore();
    // One full batch, since a smaller number would stay pending and no insert would be tried.
    enqueueMany(store, 31);
    ASSERT_TRUE(waitFor([&] { return log.contains("DataFlow: insert of 31 rows failed"); }));
    store.stopStore();
    EXPECT_EQ(sqlite(db, "select count(*) from DataFlow"), "0");
}

// Four session threads queue at once: every sample lands in exactly one batch.
TEST(DataFlowStore, FourProducers)
{
    TempAppDir app;
    DataBaseThread store;
    store.startStore();
    std::vector<std::thread> producers;
    // p is captured by value because the loop changes it while the threads already run.
    for (int p = 0; p < 4; ++p)
        producers.emplace_back([&store, p] {
            for (int i = 0; i < 250; ++i)
                store.enqueue(i, QString("192.0.2.%1").arg(p + 1), p % 3, i, 1, 2, 3);
        });
    for (std::thread &t : producers)
        t.join();
    const QString db = app.file("kxoiData.db");
    ASSERT_TRUE(waitFor([&] {
        // A batch handed over but not yet written is in neither number, so the sum stays below
        // 1000 until the last insert is done. The remainder is added rather than fixed, as it
        // depends on how the samples fell into batches.
        return sqlite(db, "select count(*) from DataFlow").toInt() + store.pendingCount() == 1000;
    }));
    store.stopStore();
    // Counting distinct ids makes sure that the total is not reached by rows sharing an id.
    EXPECT_EQ(sqlite(db, "select count(distinct uuid) from DataFlow").toInt() + store.pendingCount(), 1000);
}

// While a batch is in flight (here: held up by another connection's exclusive lock) the waiting
// samples stop at the cap; the rest are dropped, counted and logged once.
TEST(DataFlowStore, PendingSamplesAreCappedWhileABatchIsInFlight)
{
    TempAppDir app;
    const QString db = app.file("kxoiData.db");
    DataBaseThread store;
    store.setPendingCapacity(40);
    store.startStore();
    // The table has to exist before the lock is taken, or the lock would hold up its creation
    // instead of the insert.
    ASSERT_TRUE(waitFor([&] { return sqlite(db, "select count(*) from sqlite_master where name = 'DataFlow'") == "1"; }));
    QProcess locker;
    // Started without a statement, the tool reads from its input and stays alive, which keeps the
    // transaction and its lock open until the commit is sent.
    locker.start("sqlite3", {db});
    ASSERT_TRUE(locker.waitForStarted()) << "not within 30 s";
    locker.write("begin exclusive;\nselect 'locked';\n");
    // The word is printed after the begin statement has been processed, so the samples are not
    // queued before the other connection has had its turn.
    ASSERT_TRUE(waitFor([&] {
        locker.waitForReadyRead(10);
        return locker.readAllStandardOutput().contains("locked");
    }));
    LogCapture log;
    enqueueMany(store, 31); // handed over; its insert waits for the lock
    enqueueMany(store, 100, 31);
    EXPECT_EQ(store.pendingCount(), 40);
    // Of the 100 samples after the batch, 40 fill the cap and 60 are dropped.
    EXPECT_EQ(store.droppedCount(), 60u);
    EXPECT_EQ(log.count("further samples are dropped"), 1) << log.joined().toStdString();
    // The lock is released before the store is stopped, so the waiting insert can go on.
    locker.write("commit;\n.quit\n");
    locker.closeWriteChannel();
    ASSERT_TRUE(locker.waitForFinished(60000)) << "not within 60 s";
    store.stopStore();
}

// The look-up reads the table a page at a time: the first page, then the next ones as the
// table is scrolled to its end, never more than the table holds.
TEST(WidgetDataBase, LookUpReadsPageByPage)
{
    TempAppDir app;
    const QString db = app.file("kxoiData.db");
    // Two full pages and 200 rows, so that the last page is a partial one.
    const int total = 2 * DataBaseThread::kPageRows + 200;
    const QString fill = QStringLiteral(
        "create table DataFlow ( uuid varchar(38) primary key,time UNSIGNED BIG INT ,ip varchar(15),flagType int "
        ",flagIndex int ,max float,min float,avg float);"
        "with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
        "insert into DataFlow select printf('{%08d-0000-0000-0000-000000000000}', i), 1700000000000 + i * 1000, "
        "'192.0.2.7', i % 3, i, 40.0, 20.0, 30.0 from n;")
                             .arg(total - 1);
    ASSERT_EQ(sqlite(db, fill), "");
    // Needed besides the check above, because a failed fill would also leave standard output
    // empty.
    ASSERT_EQ(sqlite(db, "select count(*) from DataFlow"), QString::number(total));
    DataBaseThread store;
    store.startStore();
    WidgetDataBase page;
    page.setStore(&store);
    page.resize(1011, 577);
    // Shown so that the table is laid out and its scroll bar has a real range for the steps below.
    page.show();
    auto *table = page.findChild<QTableWidget *>("_tableWidgetExcel");
    ASSERT_TRUE(table);
    page.findChild<QPushButton *>("_btnSelectAll")->click();
    ASSERT_TRUE(waitFor([&] { return table->rowCount() == DataBaseThread::kPageRows; }));
    EXPECT_EQ(page.knownTotal(), total);
    EXPECT_EQ(table->item(0, 2)->text(), "Sp1");
    EXPECT_EQ(table->item(1, 1)->text(), "192.0.2.7");
    for (int expected : {2 * DataBaseThread::kPageRows, total}) {
        // Lets the scroll bar take in the rows just added. Without it maximum() could still be the
        // old end, and setting that value again would report no movement.
        QCoreApplication::processEvents();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        ASSERT_TRUE(waitFor([&] { return table->rowCount() == expected; })) << table->rowCount();
    }
    EXPECT_EQ(table->item(total - 1, 2)->text(), QStringLiteral("Bx%1").arg(total)); // (total - 1) % 3 == 2
    // A new look-up starts over at the first page.
    page.findChild<QPushButton *>("_btnSelectAll")->click();
    // The table held all rows before the click, so falling back to one page shows that the old
    // rows were cleared and not added to.
    ASSERT_TRUE(waitFor([&] { return table->rowCount() == DataBaseThread::kPageRows; }));
    const QString shot = qEnvironmentVariable("MORAVEL_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        page.grab().save(shot + "/WidgetDataBase-rows.png");
    store.stopStore();
}

TEST(WidgetDataBase, PageShowsItsHeadersAndSwitch)
{
    // No store is set here: the headers, texts and switch have to work without one.
    WidgetDataBase page;
    EXPECT_EQ(page.objectName(), "WidgetDataBase");
    EXPECT_EQ(page.pageName(), "DB");
    auto *table = page.findChild<QTableWidget *>("_tableWidgetExcel");
    ASSERT_TRUE(table);
    QStringList headers;
    for (int c = 0; c < table->columnCount(); ++c)
        headers << table->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"Time", "IP", "Marker", "Max. value", "Min. value", "Average value"}));
    EXPECT_FALSE(table->verticalHeader()->isVisible());
    EXPECT_EQ(table->horizontalHeader()->height(), 28);
    EXPECT_EQ(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    auto *check = page.findChild<QCheckBox *>("_checkBoxDataFLow");
    ASSERT_TRUE(check);
    EXPECT_EQ(check->text(), "Store data flow");
    EXPECT_EQ(page.findChild<QPushButton *>("_btnSelectAll")->text(), "Lookup all");
    QList<bool> switched;
    QObject::connect(page.control(), &WDB_Control::signal_AutoSaveDataFlow, [&](bool on) { switched << on; });
    check->click();
    check->click();
    // Both clicks are reported by the time click() returns, so no event loop is needed; the order
    // also shows that the box starts unchecked.
    EXPECT_EQ(switched, (QList<bool>{true, false}));
    page.resize(1011, 577);
    const QString shot = qEnvironmentVariable("MORAVEL_SCREENSHOT_DIR");
    if (!shot.isEmpty())
        page.grab().save(shot + "/WidgetDataBase.png");
}

} // namespace
