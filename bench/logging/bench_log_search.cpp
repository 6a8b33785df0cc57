// The log search over 116 days at one row a second (10 million rows) and the log writer, side
// by side with the sqlite3 shell in one run:
//   - count over all days, and the first, middle and last page of 50: LogThread against the
//     shell running the same statements (per day file: the range count, then the page's
//     ordered LIMIT/OFFSET select in the day that holds it);
//   - 100,000 rows through MtLogWriter against the shell's ".import" of the same rows into
//     the same table with its index.
//
//   bench_log_search [--days N] [--dir DIR] [--keep]
// Without --dir the logs are made in a temporary folder and removed afterwards.

#include "LogThread.h"
#include "MtLogWriter.h"
#include "MtSnapshotRecord.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

const QString kIp = QStringLiteral("192.168.1.20");
const QDate kFirstDay(2026, 1, 1);

QString dayFile(const QString &dir, const QDate &day)
{
    return dir + QStringLiteral("/[%1][%2].mtg").arg(kIp, day.toString(QStringLiteral("yyyyMMdd")));
}

// Each call starts its own sqlite3 process, feeds it the script on standard input and collects
// what it prints. The time handed back therefore covers process start, opening the database, the
// statements and reading the output.
QByteArray shell(const QString &database, const QByteArray &script, qint64 *ms = nullptr)
{
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), database});
    p.waitForStarted(-1);
    p.write(script);
    // The end of input is what makes the shell quit; with the channel left open, the unlimited
    // wait on the next line would not return.
    p.closeWriteChannel();
    p.waitForFinished(-1);
    if (ms)
        *ms = t.elapsed();
    if (p.exitCode() != 0)
        std::fprintf(stderr, "sqlite3: %s\n", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

// One day of 86,400 rows with the writer's table and index.
void makeDay(const QString &dir, const QDate &day)
{
    // The recursive select yields i = 0 to 86399, so the rows run from 00:00:00 to 23:59:59; i =
    // 3661 becomes 01:01:01 with a maximum of 36.1. The blank in "i % 100" matters: arg would take
    // "%10" for a place to fill, while it leaves "%Y" and "%H" alone.
    const QByteArray sql = (buildMtInfoCreateTable() + QStringLiteral(";\n"
        "CREATE INDEX \"mtInfo_dateTime\" ON \"mtInfo\" (\"dateTime\");\n"
        "BEGIN;\n"
        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 86399)\n"
        "INSERT INTO \"mtInfo\" (\"dateTime\", \"ip\", \"ftMaxTemper\", \"ftMinTemper\", \"ftAvgTemper\", "
        "\"s16MaxGray\", \"s16MinGray\", \"s16AvgGray\", \"stMaxPt.x\", \"stMaxPt.y\", \"stMinPt.x\", \"stMinPt.y\", "
        "\"ftTransCoff\", \"ftReviseTemper\", \"u8Hum\", \"ftEmissivity\", \"ftBKTemper\", \"u32ObjDistX10\")\n"
        "SELECT strftime('%Y-%m-%d %H:%M:%S', '%1', '+' || i || ' seconds'), '%2', 30 + (i % 100) * 0.1, "
        "10 + (i % 50) * 0.1, 20 + (i % 70) * 0.1, 9000 + i % 1000, 3000 + i % 900, 5000 + i % 800, i % 640, "
        "i % 480, 639 - i % 640, 479 - i % 480, 1.0, 0.0, 45, 0.95, 23.0, 30 FROM n;\n"
        "COMMIT;\n").arg(day.toString(QStringLiteral("yyyy-MM-dd")), kIp)).toUtf8();
    shell(dayFile(dir, day), sql);
}

// The text has the same fixed-width layout as the strftime call in makeDay, so comparing strings
// in SQL gives the order of time.
QString bound(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")); }

// The shell's script of a count over the days: per file, open it and count the range.
QByteArray countScript(const QString &dir, int days, const QDateTime &from, const QDateTime &to)
{
    QByteArray s;
    for (int d = 0; d < days; ++d)
        s += QStringLiteral(".open '%1'\nSELECT COUNT(*) FROM \"mtInfo\" WHERE \"dateTime\" >= '%2' AND \"dateTime\" <= '%3' "
                            "AND \"ip\" = '%4';\n")
                 .arg(dayFile(dir, kFirstDay.addDays(d)), bound(from), bound(to), kIp)
                 .toUtf8();
    return s;
}

// The shell's script of one page: the counts of the days before it, then the ordered select.
QByteArray pageScript(const QString &dir, int days, const QDateTime &from, const QDateTime &to, qint64 page, int size)
{
    QByteArray s;
    // Rows that lie ahead of the page over all days. Page 200,447 of 50 gives 10,022,350; passing
    // over 115 full days leaves 86,350 as the offset in the last one.
    qint64 skip = page * size;
    for (int d = 0; d < days; ++d) {
        s += QStringLiteral(".open '%1'\nSELECT COUNT(*) FROM \"mtInfo\" WHERE \"dateTime\" >= '%2' AND \"dateTime\" <= '%3' "
                            "AND \"ip\" = '%4';\n")
                 .arg(dayFile(dir, kFirstDay.addDays(d)), bound(from), bound(to), kIp)
                 .toUtf8();
        // This relies on makeDay's 86,400 rows a day, as the counts the shell prints are not read
        // back here. A page also has to end within its day, since only one file is selected from:
        // 86,400 / 50 = 1,728 leaves no page of 50 across midnight.
        if (skip >= 86400) {
            skip -= 86400;
            continue;
        }
        s += QStringLiteral("SELECT * FROM \"mtInfo\" WHERE \"dateTime\" >= '%1' AND \"dateTime\" <= '%2' AND \"ip\" = '%3' "
                            "ORDER BY \"dateTime\", \"index\" LIMIT %4 OFFSET %5;\n")
                 .arg(bound(from), bound(to), kIp)
                 .arg(size)
                 .arg(skip)
                 .toUtf8();
        break;
    }
    return s;
}

// Waits in the event loop until `done` holds.
template <class F>
void spin(F done)
{
    // The slots that main connects with a queued connection run inside processEvents on this
    // thread, so the flags they set need no lock. There is no time limit: the loop ends only when
    // the condition holds.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void report(const char *what, qint64 ours, qint64 peer, double target)
{
    // A peer time of 0 ms yields a ratio of 0 instead of a division by zero. The verdict uses the
    // unrounded ratio, so 1.204 against 1.2 prints as 1.20 and NOT met.
    const double ratio = peer > 0 ? double(ours) / double(peer) : 0.0;
    std::printf("%-28s ours %7lld ms   sqlite3 %7lld ms   ratio %.2f (target <= %.1f: %s)\n", what, (long long)ours,
                (long long)peer, ratio, target, ratio <= target ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int days = 116;
    QString dirArg;
    bool keep = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--days") && i + 1 < args.size())
            days = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size())
            dirArg = args[++i];
        else if (args[i] == QLatin1String("--keep"))
            keep = true;
    }
    QTemporaryDir temp;
    const QString dir = dirArg.isEmpty() ? temp.path() + QStringLiteral("/Log") : dirArg;
    QDir().mkpath(dir);
    temp.setAutoRemove(!keep);

    QElapsedTimer made;
    made.start();
    // Days already on disk are used as they are, so a second run on the same --dir makes just the
    // missing ones. The time printed below then covers only those, while the row count is for all
    // days.
    for (int d = 0; d < days; ++d)
        if (!QFile::exists(dayFile(dir, kFirstDay.addDays(d))))
            makeDay(dir, kFirstDay.addDays(d));
    std::printf("%d days, %lld rows, made in %lld ms\n", days, (long long)days * 86400, (long long)made.elapsed());

    const QDateTime from(kFirstDay, QTime(0, 0));
    const QDateTime to(kFirstDay.addDays(days - 1), QTime(23, 59, 59));
    LogThread worker;
    worker.setLogDir(dir);
    int scans = 0;
    // Connected before the thread starts so that its first report cannot be missed; waiting for
    // that report keeps the work before it out of the first measured query.
    QObject::connect(&worker, &LogThread::signal_UpdateIpDeviceInfo, &app, [&] { ++scans; }, Qt::QueuedConnection);
    worker.StartThread();
    spin([&] { return scans > 0; });

    // Count.
    {
        // -1 marks "no answer yet", so that a count of 0 also ends the wait.
        int counted = -1;
        auto c = QObject::connect(&worker, &LogThread::signal_UpdateItemTotalCount, &app, [&](int n) { counted = n; },
                                  Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        worker.QueryCount(kIp, from, to);
        spin([&] { return counted >= 0; });
        const qint64 ours = t.elapsed();
        // The slot writes to a variable of this block, so it has to be cut off before the block
        // ends.
        QObject::disconnect(c);
        qint64 peer = 0;
        const QByteArray out = shell(QStringLiteral(":memory:"), countScript(dir, days, from, to), &peer);
        qint64 sum = 0;
        for (const QByteArray &line : out.split('\n'))
            sum += line.trimmed().toLongLong();
        if (sum != counted)
            std::fprintf(stderr, "count differs: %d and %lld\n", counted, (long long)sum);
        report("count", ours, peer, 1.2);
    }

    // Pages of 50.
    const qint64 pages = (qint64(days) * 86400 + 49) / 50;
    // With 116 days there are 200,448 pages; the middle one, 100,224, skips 5,011,200 rows,
    // exactly 58 days, and so starts on the first row of the 59th.
    const struct
    {
        const char *name;
        qint64 page;
    } pageCases[] = {{"first page of 50", 0}, {"middle page of 50", pages / 2}, {"last page of 50", pages - 1}};
    for (const auto &pc : pageCases) {
        bool got = false;
        auto c = QObject::connect(&worker, &LogThread::signal_UpdateItems, &app, [&] { got = true; }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        worker.QueryPage(kIp, from, to, int(pc.page), 50);
        spin([&] { return got; });
        const qint64 ours = t.elapsed();
        QObject::disconnect(c);
        qint64 peer = 0;
        shell(QStringLiteral(":memory:"), pageScript(dir, days, from, to, pc.page, 50), &peer);
        if (worker.GetItems().size() != 50)
            std::fprintf(stderr, "%s: %d rows\n", pc.name, int(worker.GetItems().size()));
        report(pc.name, ours, peer, 1.2);
    }
    worker.StopThread();

    // Log insert: 100,000 rows.
    {
        const int rows = 100000;
        QTemporaryDir out;
        MtLogWriter writer;
        writer.setLogDir(out.path() + QStringLiteral("/ours"));
        writer.StartThread();
        QVector<MtLogSample> batch;
        batch.reserve(rows);
        QByteArray csv;
        for (int i = 0; i < rows; ++i) {
            // Rows past 86,400 wrap round to midnight of the same day, so all 100,000 carry one
            // date and its first 13,600 seconds occur twice.
            MtLogSample s{kIp, QDateTime(kFirstDay, QTime(0, 0)).addSecs(i % 86400), {}};
            s.info.MaxTemper = 30.0f + float(i % 100) * 0.125f;
            s.info.MinTemper = 10.0f + float(i % 50) * 0.125f;
            s.info.AvgTemper = 20.0f;
            s.info.MaxGray = int16_t(9000 + i % 1000);
            s.info.stMaxPt.x = uint16_t(i % 640);
            s.info.stMtPara.Hum = 45;
            s.info.stMtPara.Emissivity = 0.95f;
            s.info.stMtPara.BKTemper = 23.0f;
            s.info.stMtPara.ObjDistX10 = 30;
            batch.append(s);
            MtSnapshotRecord r;
            r.setText(kIp);
            r.setImgInfo(s.info);
            r.stamp(s.time);
            // The .import command assigns fields by position, so the row number has to come before
            // the record's values. The record is filled from the same sample that goes into the
            // writer's batch, so both sides start from equal data.
            QStringList fields{QString::number(i + 1)};
            for (const QVariant &v : mtInfoRowValues(r))
                fields << LogThread::csvValue(v);
            csv += fields.join(QLatin1Char(',')).toUtf8() + '\n';
        }
        bool written = false;
        QObject::connect(&writer, &MtLogWriter::signal_BatchWritten, &app, [&] { written = true; }, Qt::QueuedConnection);
        QElapsedTimer t;
        t.start();
        writer.append(batch);
        spin([&] { return written; });
        const qint64 ours = t.elapsed();
        writer.StopThread();

        const QString csvPath = out.path() + QStringLiteral("/rows.csv");
        QFile f(csvPath);
        f.open(QIODevice::WriteOnly);
        f.write(csv);
        f.close();
        const QString peerDb = out.path() + QStringLiteral("/peer.mtg");
        // Table and index are made in an untimed call; the index exists before the import, so the
        // shell has to keep it up to date during the timed one.
        shell(peerDb, (buildMtInfoCreateTable() + QStringLiteral(";\nCREATE INDEX \"mtInfo_dateTime\" ON \"mtInfo\" "
                                                                 "(\"dateTime\");\n")).toUtf8());
        qint64 peer = 0;
        shell(peerDb, QStringLiteral(".mode csv\n.import '%1' mtInfo\n").arg(csvPath).toUtf8(), &peer);
        report("insert 100,000 rows", ours, peer, 2.0);
        // Forty rows fall due each second. For example, 500 ms for 100,000 rows is 0.005 ms a row,
        // 0.2 ms for forty, and so 0.02 % of a second.
        std::printf("4 cameras x 10 items at 1 Hz: %.4f %% of one second\n", double(ours) / rows * 40.0 / 1000.0 * 100.0);
    }
    return 0;
}
