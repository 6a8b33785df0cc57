// The log-search worker over log folders made with the sqlite3 shell: the folder scan, and
// count, page and export compared with the same selections run by the shell over the
// attached daily files.
#include "LogThread.h"
#include "MtSnapshotRecord.h"
#include "LogCapture.h"
#include "MainThreadRecorder.h"
#include "SqliteCli.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>

namespace {



// DAY must already be without dashes; the two-argument arg() puts both parts in at once, so the
// text of one is not searched for place markers of the other.
QString dayName(const QString &ip, const QString &day) { return QStringLiteral("[%1][%2].mtg").arg(ip, day); }

// A log file of DAY ("yyyy-MM-dd") with COUNT rows of IP every STEP seconds from midnight,
// values that differ per row, and rows of another camera between them.
void makeDay(const QString &dir, const QString &ip, const QString &day, int count, int step)
{
    // DAY comes with dashes because strftime() in the SQL needs them, while the file name has
    // none: "2026-03-01" gives 20260301. remove() changes its string in place, hence the copy.
    const QString file = dir + QLatin1Char('/') + dayName(ip, QString(day).remove(QLatin1Char('-')));
    const QString sql = buildMtInfoCreateTable() + QStringLiteral(";\n") + QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)\n"
        "INSERT INTO \"mtInfo\" (\"dateTime\", \"ip\", \"ftMaxTemper\", \"ftMinTemper\", \"ftAvgTemper\", "
        "\"s16MaxGray\", \"s16MinGray\", \"s16AvgGray\", \"stMaxPt.x\", \"stMaxPt.y\", \"stMinPt.x\", \"stMinPt.y\", "
        "\"ftTransCoff\", \"ftReviseTemper\", \"u8Hum\", \"ftEmissivity\", \"ftBKTemper\", \"u32ObjDistX10\")\n"
        "SELECT strftime('%Y-%m-%d %H:%M:%S', '%2 00:00:00', '+' || (i / 2 * %3) || ' seconds'), "
        "CASE WHEN i % 2 = 0 THEN '%4' ELSE '10.0.0.9' END, 30.25 + i * 0.5, 10.1 + i, 20.2 + i / 3.0, "
        "9000 + i, -3000 + i, 5000 + i, i % 640, i % 480, 639 - i % 640, 479 - i % 480, "
        "0.95, 1.5, 60, 0.97, 23.3, 125 FROM n;\n")
                            .arg(2 * count - 1)
                            .arg(day)
                            .arg(step)
                            .arg(ip);
    QString error;
    runSqlite(file, sql, {}, &error);
    // A failed ASSERT leaves only this helper; the calling test goes on with whatever the file
    // holds.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

// The shell's selection of IP's rows within the inclusive range over the three attached days,
// in time order, as CSV lines.
QStringList reference(const QString &dir, const QStringList &days, const QString &ip, const QString &from,
                      const QString &to, const QString &tail)
{
    QString sql;
    QStringList parts;
    // Each file gets its position in DAYS as the column f. The final ORDER BY starts with f, so
    // DAYS must be in date order for the result to be in time order.
    for (int i = 0; i < days.size(); ++i) {
        sql += QStringLiteral("ATTACH '%1/%2' AS d%3;\n").arg(dir, days[i]).arg(i);
        parts << QStringLiteral("SELECT %1 AS f, * FROM d%1.\"mtInfo\" WHERE \"dateTime\" >= '%2' AND "
                                "\"dateTime\" <= '%3' AND \"ip\" = '%4'")
                     .arg(i)
                     .arg(from, to, ip);
    }
    // The names are quoted because some hold a dot, such as stMaxPt.x, which SQL would otherwise
    // read as table and column. Listing them also keeps the helper column f out of the output.
    QStringList columns;
    for (const QString &c : LogThread::columnNames())
        columns << QLatin1Char('"') + c + QLatin1Char('"');
    sql += QStringLiteral("SELECT %1 FROM (%2) ORDER BY f, \"dateTime\", \"index\"%3;\n")
               .arg(columns.join(QLatin1Char(',')), parts.join(QStringLiteral(" UNION ALL ")), tail);
    QString error;
    // The shell's main database is an empty one in memory and the day files are merely attached to
    // it. In CSV mode it prints rows without a header line, so one line is one row.
    const QByteArray out = runSqlite(QStringLiteral(":memory:"), sql, {QStringLiteral("-csv")}, &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return textLines(out);
}

// The values are joined in the row's own iteration order, which has to be the order of
// columnNames() for the lines to equal the shell's.
QStringList csvLines(const mtInfoRows &rows)
{
    QStringList lines;
    for (const mtInfoRow &row : rows) {
        QStringList values;
        for (auto it = row.constBegin(); it != row.constEnd(); ++it)
            values << LogThread::csvValue(it.value());
        lines << values.join(QLatin1Char(','));
    }
    return lines;
}

// Hours are read on the 24-hour clock because the format has no AM/PM part. Text that does not fit
// the format gives an invalid QDateTime, not an error.
QDateTime at(const QString &text) { return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// The workers are locals of the tests, so they are destroyed before m_dir removes the folder they
// read.
class LogThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.path() + QStringLiteral("/Log");
        ASSERT_TRUE(QDir().mkpath(m_log));
    }
    void startWorker(LogThread &worker)
    {
        // The recorder is attached before the thread starts; otherwise the signal of the first
        // scan could be sent before anyone listens. When this returns without a failure, that scan
        // has been announced and the index can be used.
        MainThreadRecorder scanned(&worker, &LogThread::signal_UpdateIpDeviceInfo);
        worker.setLogDir(m_log);
        worker.StartThread();
        ASSERT_TRUE(scanned.waitFor());
    }
    TempAppDir m_app;
    QTemporaryDir m_dir;
    QString m_log;
};

TEST_F(LogThreadTest, ScanIndexesTheNamesThatReadAsCameraAndDay)
{
    struct Case
    {
        const char *name;
        const char *ip;  // empty: skipped
        const char *day;
    };
    // In the seven-digit name the first four digits are the year, the next two the month and the
    // single one left the day, so 2024031 becomes 1 March. The index key is the full form
    // 20240301, while the value stays the file name as found on disk.
    const Case cases[] = {
        {"[192.168.1.20][20240315].mtg", "192.168.1.20", "20240315"},
        {"[10.0.0.1][2024031].mtg", "10.0.0.1", "20240301"}, // seven digits: read by width
        {"notes.mtg", "", ""},
        {"[10.0.0.2].mtg", "", ""},
        {"[1.2.3][20240101].mtg", "", ""},
        {"[10.0.0.3][20240101].txt", "", ""}, // not a log file
        // Two names of one camera and day: the later in name order is indexed.
        {"[10.0.0.4][20240101].mtg", "", ""},
        {"[10.0.0.4][20240101]b.mtg", "10.0.0.4", "20240101"},
    };
    // The files are left empty: the scan has to index them by name alone, without needing a
    // readable database.
    for (const Case &c : cases) {
        QFile f(m_log + QLatin1Char('/') + QLatin1String(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LogThread worker;
    worker.setLogDir(m_log);
    MainThreadRecorder scanned(&worker, &LogThread::signal_UpdateIpDeviceInfo);
    // The scan is called directly on the test's thread, which is never started here, so the index
    // is complete when the call returns.
    worker.run_updateIpLogoInfo();
    EXPECT_TRUE(scanned.waitFor());
    EXPECT_EQ(scanned.count(), 1);
    const auto index = worker.logIndex();
    int expected = 0;
    for (const Case &c : cases) {
        if (!*c.ip)
            continue;
        ++expected;
        SCOPED_TRACE(c.name);
        // value() gives an empty string for a camera or day that is not in the index, so a missing
        // entry shows up as a failed comparison.
        EXPECT_EQ(index.value(QLatin1String(c.ip)).value(QLatin1String(c.day)), QLatin1String(c.name));
    }
    // The loop above cannot see entries that should not exist. Adding up the days of each camera
    // does: three of the names are expected, and a wrongly accepted one would make the sum larger.
    int indexed = 0;
    for (const auto &days : index)
        indexed += days.size();
    EXPECT_EQ(indexed, expected);
    EXPECT_EQ(worker.GetIpList(), (QStringList{"10.0.0.1", "10.0.0.4", "192.168.1.20"}));
}

TEST_F(LogThreadTest, EmptyOrMissingFolderGivesAnEmptyIndexAndTheSignal)
{
    for (const QString &dir : {m_log, m_dir.path() + QStringLiteral("/none")}) {
        LogThread worker;
        worker.setLogDir(dir);
        MainThreadRecorder scanned(&worker, &LogThread::signal_UpdateIpDeviceInfo);
        worker.run_updateIpLogoInfo();
        EXPECT_TRUE(scanned.waitFor());
    EXPECT_EQ(scanned.count(), 1);
        EXPECT_TRUE(worker.logIndex().isEmpty());
        EXPECT_TRUE(worker.GetIpList().isEmpty());
    }
    // Scanning a folder that does not exist must not create it.
    EXPECT_FALSE(QDir(m_dir.path() + QStringLiteral("/none")).exists());
}

TEST_F(LogThreadTest, CountPagesAndExportEqualTheShellsSelectionOverThreeDays)
{
    const QString ip = QStringLiteral("192.168.1.20");
    // The last rows fall at 09:58:00, 20:45:00 and 15:30:00, so each set of rows stays within its
    // own day.
    makeDay(m_log, ip, QStringLiteral("2026-03-01"), 300, 120);
    makeDay(m_log, ip, QStringLiteral("2026-03-02"), 250, 300);
    makeDay(m_log, ip, QStringLiteral("2026-03-03"), 280, 200);
    // A damaged file and a file without the table in the range: logged and skipped.
    {
        QFile bad(m_log + QLatin1Char('/') + dayName(ip, QStringLiteral("20260304")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write(QByteArray(4096, 'x'));
    }
    // This one is a valid database, so it opens and fails only when the query looks for the table.
    runSqlite(m_log + QLatin1Char('/') + dayName(ip, QStringLiteral("20260305")), QStringLiteral("CREATE TABLE t(x);"));
    const QStringList days = {dayName(ip, QStringLiteral("20260301")), dayName(ip, QStringLiteral("20260302")),
                              dayName(ip, QStringLiteral("20260303"))};

    // Declared before the worker, so it is still capturing while the worker is destroyed.
    LogCapture log;
    LogThread worker;
    startWorker(worker);

    struct Range
    {
        const char *from;
        const char *to;
    };
    // Bounds on rows (01 00:04:00 and 03 00:10:00 are row times), within one day, over all.
    const Range ranges[] = {
        {"2026-03-01 00:04:00", "2026-03-03 00:10:00"},
        {"2026-03-02 01:00:00", "2026-03-02 02:00:00"},
        {"2026-02-01 00:00:00", "2026-03-31 23:59:59"},
    };
    for (const Range &r : ranges) {
        SCOPED_TRACE(r.from);
        const QString from = QLatin1String(r.from), to = QLatin1String(r.to);
        // The first range starts on the third row of day one and ends on the fourth row of day
        // three: 298 + 250 + 4 = 552 rows. The hour on day two gives 13 rows, with both ends
        // included, and the widest range gives 300 + 250 + 280 = 830.
        const QStringList all = reference(m_log, days, ip, from, to, QString());
        ASSERT_FALSE(all.isEmpty());

        // A new recorder for each request, attached before the request is made, so first() is the
        // answer to this request and not to an earlier one.
        MainThreadRecorder counted(&worker, &LogThread::signal_UpdateItemTotalCount);
        worker.QueryCount(ip, at(from), at(to));
        ASSERT_TRUE(counted.waitFor());
        EXPECT_EQ(counted.first().first().toInt(), all.size()); // both bounds count

        // Rounds up: 552 rows give 601 / 50 = 12 pages. Pages 0, 6, 11 and 12 are then read; page
        // 11 holds the last 2 rows, and page 12 lies past the end and must come back empty, as
        // mid() does.
        const int pages = (all.size() + 49) / 50;
        for (int page : {0, pages / 2, pages - 1, pages}) {
            SCOPED_TRACE(page);
            MainThreadRecorder items(&worker, &LogThread::signal_UpdateItems);
            worker.QueryPage(ip, at(from), at(to), page, 50);
            ASSERT_TRUE(items.waitFor());
            // The rows are fetched from the worker once the signal has come, so GetItems() must
            // still hold the page just requested.
            EXPECT_EQ(csvLines(worker.GetItems()), all.mid(page * 50, 50));
        }

        // The export lies outside the log folder. Each range writes to the same path, and the
        // second one has far fewer rows than the first, so lines left over from the earlier export
        // would fail the comparison.
        const QString csv = m_dir.path() + QStringLiteral("/export.csv");
        MainThreadRecorder exported(&worker, &LogThread::signal_ExportFinished);
        worker.ExportToCsv(csv, ip, at(from), at(to));
        ASSERT_TRUE(exported.waitFor());
        // The second signal argument is the number of data rows; the header line is not counted.
        EXPECT_EQ(exported.first().at(1).toInt(), all.size());
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList lines = textLines(file.readAll());
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(), LogThread::columnNames().join(QLatin1Char(',')));
        EXPECT_EQ(lines, all);
    }
    // Only the widest range reaches the two bad files; each request names them.
    EXPECT_GE(log.count(QStringLiteral("cannot read ") + m_log + QStringLiteral("/[192.168.1.20][20260304].mtg")), 3);
    // The widest range makes six requests: one count, four pages and one export. Three messages
    // are therefore a lower bound, not the exact number. The words after the colon are SQLite's
    // own error text.
    EXPECT_GE(log.count(QStringLiteral("/[192.168.1.20][20260305].mtg : no such table")), 3);
}

TEST_F(LogThreadTest, OfTwoWaitingPageRequestsOnlyTheSecondRuns)
{
    const QString ip = QStringLiteral("192.168.1.20");
    makeDay(m_log, ip, QStringLiteral("2026-03-01"), 200, 60);
    const QStringList all = reference(m_log, {dayName(ip, QStringLiteral("20260301"))}, ip,
                                      QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("2026-03-01 23:59:59"),
                                      QString());
    ASSERT_EQ(all.size(), 200);
    LogThread worker;
    // startWorker() is not used here, because the requests have to be queued before the thread
    // runs. That makes it certain that both pages are waiting together.
    worker.setLogDir(m_log);
    MainThreadRecorder items(&worker, &LogThread::signal_UpdateItems);
    MainThreadRecorder counted(&worker, &LogThread::signal_UpdateItemTotalCount);
    const QDateTime from = at(QStringLiteral("2026-03-01 00:00:00")), to = at(QStringLiteral("2026-03-01 23:59:59"));
    worker.QueryPage(ip, from, to, 0, 20);
    worker.QueryPage(ip, from, to, 3, 20);
    worker.QueryCount(ip, from, to);
    // No scan has run yet when the requests are queued, so the right answers below also show that
    // the thread scans the folder before it serves them.
    worker.StartThread();
    ASSERT_TRUE(counted.waitFor());
    ASSERT_TRUE(items.waitFor());
    // A later request is answered after anything the worker still had: one page came.
    worker.QueryCount(ip, from, to);
    ASSERT_TRUE(counted.waitFor(2));
    EXPECT_EQ(items.count(), 1);
    // Page 3 of 20 rows starts at row 60, which tells the second request's answer from that of
    // page 0.
    EXPECT_EQ(csvLines(worker.GetItems()), all.mid(60, 20));
}

TEST_F(LogThreadTest, DiskSizeIsSentInGibibytesAndStopEndsTheThread)
{
    LogThread worker;
    worker.setLogDir(m_log + QStringLiteral("/not/yet")); // the nearest existing folder counts
    MainThreadRecorder sizes(&worker, &LogThread::signal_UpdateDiskSize);
    worker.StartThread();
    ASSERT_TRUE(sizes.waitFor());
    // The free space comes first and the total second.
    const float freeGiB = sizes.first().at(0).toFloat();
    const float totalGiB = sizes.first().at(1).toFloat();
    EXPECT_GT(totalGiB, 0.0f);
    EXPECT_GE(freeGiB, 0.0f);
    EXPECT_LE(freeGiB, totalGiB);
    EXPECT_TRUE(worker.isRunningFlag());
    worker.StopThread();
    // The thread has already ended when StopThread() returns, so no further wait is needed.
    EXPECT_FALSE(worker.isRunning());
    EXPECT_FALSE(worker.isRunningFlag());
    worker.StopThread(); // a second stop does nothing
}

TEST(LogThreadCsv, ValuesAreWrittenAsTheSqliteShellWritesThem)
{
    struct Case
    {
        QVariant value;
        const char *text;
    };
    // A whole double keeps its ".0". The float 0.95 widened to double is written with 15
    // significant digits, which shows its rounding error. Text is quoted when it holds a space, a
    // comma or a quote, and inner quotes are doubled; an address needs no quotes. A null value
    // becomes an empty field.
    const Case cases[] = {
        {QVariant(36.0), "36.0"},
        {QVariant(double(0.95f)), "0.949999988079071"},
        {QVariant(-3000), "-3000"},
        {QVariant(qlonglong(125)), "125"},
        {QVariant(QStringLiteral("2026-03-01 00:00:00")), "\"2026-03-01 00:00:00\""},
        {QVariant(QStringLiteral("192.168.1.20")), "192.168.1.20"},
        {QVariant(QStringLiteral("a,\"b\"")), "\"a,\"\"b\"\"\""},
        {QVariant(), ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LogThread::csvValue(c.value), QLatin1String(c.text)) << c.text;
}

} // namespace
