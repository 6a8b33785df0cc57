// The temperature log's two heavy paths, each beside its peer in one run:
//   build/bench/logging/bench_temperature_log
// 1. A day's curve search (86,400 rows) in a camera table of 10 million rows: the
//    controller's SearchMacTable into three series against the same SELECT in the sqlite3
//    CLI and in the mariadb CLI (output discarded). Target: at most 1.2 times each CLI.
// 2. A day at 1 s (3 x 86,400 points) from the series' replace to a painted 1,100 x 500 chart
//    against QPainter::drawPolyline of the same points into the same picture. Target: at most
//    3 times.
#include "MariaDbServer.h"
#include "WLM_Control.h"
#include "WidgetLogManagement_Curvetrend.h"
#include "CurvetrendChartView.h"
#include "ui_WidgetLogManagement_Curvetrend.h"

#include <QApplication>
#include <QChart>
#include <QDateTime>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

using QtCharts::QLineSeries;

namespace {

constexpr qint64 kRows = 10000000;
const QString kMac = QStringLiteral("0A0B0C0D0E0F");
const qint64 kStart = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
// A day in the middle of the table.
const qint64 kFrom = kStart + 50LL * 86400 * 1000;
// BETWEEN takes in both ends, so the last millisecond is left off: the rows lie 0 to 86,399
// seconds after kFrom, which gives 86,400, and midnight of the next day stays out.
const qint64 kTo = kFrom + 86400LL * 1000 - 1;

QTemporaryDir *g_dir = nullptr;
MariaDbServer *g_server = nullptr;
TemperatureLogSettings g_sqlite, g_mysql;
// After prepare, each is true only if both the connection and the load succeeded; a benchmark
// whose flag is false skips with an error instead of timing an empty table.
bool g_sqliteReady = false, g_mysqlReady = false;

QString selectText()
{
    return QStringLiteral("select time, max, avg, min from mac%1 where time between %2 and %3").arg(kMac).arg(kFrom).arg(kTo);
}

// waitForFinished also returns false when the program could not be started, so a missing CLI
// counts as a failure, like a nonzero exit code. Sending the output to the null device keeps Qt
// from collecting it, though the CLI still has to write each row.
bool run(const QString &program, const QStringList &args, bool discardOutput = false)
{
    QProcess p;
    if (discardOutput)
        p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

void prepare()
{
    // One statement fills both databases: %3 is the row number, counted from 0, and %4 its source.
    // Row 57 gets a time 57,000 ms after the start and 35.7 as its second value.
    const QString load = QStringLiteral("INSERT INTO mac%1 SELECT %2 + 1000 * %3, 30 + (%3 % 100) / 10.0, 25, 20 FROM %4");
    g_sqlite.driver = QStringLiteral("QSQLITE");
    g_sqlite.file = g_dir->filePath(QStringLiteral("temperaturelog.db"));
    {
        WLM_Control c;
        c.setSettings(g_sqlite);
        g_sqliteReady = c.IniMySqlEnv() && c.ConnectMySQL();
        c.CreateSqlTable(kMac);
    }
    std::fprintf(stderr, "loading %lld rows into SQLite...\n", kRows);
    g_sqliteReady = g_sqliteReady &&
        run(QStringLiteral("sqlite3"), {g_sqlite.file,
            QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) ").arg(kRows - 1)
                + load.arg(kMac).arg(kStart).arg(QStringLiteral("i")).arg(QStringLiteral("s"))});

    g_server = new MariaDbServer;
    QString error;
    if (!g_server->start(&error)) {
        std::fprintf(stderr, "MariaDB: %s\n", qPrintable(error));
        // Returning here leaves g_mysqlReady false: the two MariaDB cases are skipped, while the
        // SQLite and chart cases can still run.
        return;
    }
    g_mysql.driver = QStringLiteral("QMYSQL");
    g_mysql.socket = g_server->socket();
    g_mysql.user = MariaDbServer::user();
    g_mysql.password = MariaDbServer::password();
    {
        WLM_Control c;
        c.setSettings(g_mysql);
        g_mysqlReady = c.IniMySqlEnv() && c.ConnectMySQL();
        c.CreateSqlTable(kMac);
    }
    std::fprintf(stderr, "loading %lld rows into MariaDB...\n", kRows);
    bool ok = false;
    // The sequence table counts from 1, so seq - 1 yields the same 0 to 9,999,999 as the SQLite
    // load. The brackets are needed because the text is put in after "1000 *" and before "% 100".
    g_server->sql(load.arg(kMac).arg(kStart).arg(QStringLiteral("(seq - 1)")).arg(QStringLiteral("seq_1_to_%1").arg(kRows)),
                  QStringLiteral("temperaturelog"), &ok);
    g_mysqlReady = g_mysqlReady && ok;
}

void BM_DaySearch_Controller(benchmark::State &state, bool mysql)
{
    if (!(mysql ? g_mysqlReady : g_sqliteReady)) {
        state.SkipWithError("database not loaded");
        return;
    }
    TemperatureLogSettings s = mysql ? g_mysql : g_sqlite;
    s.ioTimeoutSeconds = 60;
    WLM_Control c;
    c.setSettings(s);
    c.ConnectMySQL();
    QLineSeries mx, av, mn;
    for (auto _ : state) {
        c.SearchMacTable(kMac, kFrom, kTo, &mx, &av, &mn);
        if (mx.count() == 0) {
            state.SkipWithError("no rows found");
            return;
        }
    }
}

void BM_DaySearch_Cli(benchmark::State &state, bool mysql)
{
    if (!(mysql ? g_mysqlReady : g_sqliteReady)) {
        state.SkipWithError("database not loaded");
        return;
    }
    // Every iteration pays for a process start and, with MariaDB, a new connection; the
    // controller's benchmark connects once, before its timed loop.
    for (auto _ : state) {
        const bool ok = mysql
            ? run(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
                                              QStringLiteral("--socket=") + g_server->socket(), QStringLiteral("--batch"),
                                              QStringLiteral("temperaturelog"), QStringLiteral("-e"), selectText()},
                  true)
            : run(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), g_sqlite.file, selectText()}, true);
        if (!ok) {
            state.SkipWithError("CLI failed");
            return;
        }
    }
}

QVector<QPointF> dayCurve(double base)
{
    QVector<QPointF> points;
    points.reserve(86400);
    // x is in milliseconds since the epoch, like the times in the tables. The sine repeats about
    // every 3,770 seconds, some 23 times a day, and the i % 7 term adds a sawtooth of up to 0.6,
    // so base 40 stays between 35 and 45.6.
    for (int i = 0; i < 86400; ++i)
        points.append(QPointF(double(kFrom + 1000LL * i), base + 5.0 * std::sin(i / 600.0) + (i % 7) * 0.1));
    return points;
}

void BM_DayChart_ReplaceAndPaint(benchmark::State &state)
{
    const QVector<QPointF> curves[3] = {dayCurve(40), dayCurve(30), dayCurve(20)};
    WidgetLogManagement_Curvetrend page;
    page.form()->_dateTimeEditPrevious->setDateTime(QDateTime::fromMSecsSinceEpoch(kFrom));
    page.form()->_dateTimeEditNext->setDateTime(QDateTime::fromMSecsSinceEpoch(kTo));
    CurvetrendChartView *view = page.form()->_chartView;
    // The view is never shown here, so view and chart are both set by hand to the size of the
    // picture.
    view->setFixedSize(1100, 500);
    view->chart()->resize(1100, 500);
    QImage picture(1100, 500, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // As a search hands them over: each pixel column's first, lowest, highest and last.
        page.maxSeries()->replace(WLM_Control::decimated(curves[0], kFrom, kTo));
        page.avgSeries()->replace(WLM_Control::decimated(curves[1], kFrom, kTo));
        page.minSeries()->replace(WLM_Control::decimated(curves[2], kFrom, kTo));
        // The painter lives for one iteration; it has to end before the next one opens on the same
        // picture.
        QPainter painter(&picture);
        view->render(&painter);
    }
}

void BM_DayChart_Polyline(benchmark::State &state)
{
    const QVector<QPointF> curves[3] = {dayCurve(40), dayCurve(30), dayCurve(20)};
    QImage picture(1100, 500, QImage::Format_ARGB32_Premultiplied);
    const QColor colors[3] = {Qt::red, Qt::green, Qt::blue};
    for (auto _ : state) {
        picture.fill(QColor(49, 49, 49));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int k = 0; k < 3; ++k) {
            QVector<QPointF> pixels(curves[k].size());
            // Maps the day to 1,100 pixels across and the values 0 to 140 to 500 pixels from the
            // bottom up: twelve hours in lands at x = 550 and a value of 40 at about y = 357. This
            // arithmetic is timed too.
            for (int i = 0; i < curves[k].size(); ++i)
                pixels[i] = QPointF((curves[k][i].x() - kFrom) * 1100.0 / (kTo - kFrom), 500 - curves[k][i].y() * 500.0 / 140.0);
            painter.setPen(colors[k]);
            painter.drawPolyline(pixels.constData(), pixels.size());
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform when the application object is made, so this has to come first; the
    // run then needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    g_dir = &dir;
    // Runs before the benchmark flags are parsed, so both databases are loaded even when a filter
    // picks only the chart cases.
    prepare();
    benchmark::RegisterBenchmark("DaySearch/controller/sqlite", BM_DaySearch_Controller, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DaySearch/sqlite3_cli", BM_DaySearch_Cli, false)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DaySearch/controller/mariadb", BM_DaySearch_Controller, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DaySearch/mariadb_cli", BM_DaySearch_Cli, true)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DayChart/replace_and_paint", BM_DayChart_ReplaceAndPaint)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DayChart/drawPolyline", BM_DayChart_Polyline)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_server;
    return 0;
}
