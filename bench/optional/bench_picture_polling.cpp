// One poll of the picture wall's polling thread: the newest row of each of 100 cameras from a
// picture table of 1,000,000 rows with the index on (CameraNo, id), through the thread's
// statement over QMYSQL, against the same statement in the mariadb CLI, in one run:
//   build/bench/optional/bench_picture_polling
// Target: at most 1.2 times the CLI (each CLI start runs it once; a second figure runs it 20
// times per start and counts each statement, so the start-up is not in it). Without the index ("--no-index") each camera's MAX(id)
// is a scan of the table.
#include "MariaDbServer.h"
#include "PicturePreviewThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kRows = 1000000;
constexpr int kCameras = 100;
MariaDbServer *g_server = nullptr;
bool g_ready = false;
QList<int> g_cameras;

QString literalStatement()
{
    QString sql = PicturePreviewThread::pollStatement(QStringLiteral("pictureinfo"), g_cameras);
    for (int no : g_cameras)
        sql.replace(sql.indexOf(QLatin1Char('?')), 1, QString::number(no));
    return sql;
}

void prepare(bool index)
{
    for (int i = 1; i <= kCameras; ++i)
        g_cameras << i;
    g_server = new MariaDbServer;
    QString error;
    if (!g_server->start(&error)) {
        std::fprintf(stderr, "MariaDB: %s\n", qPrintable(error));
        return;
    }
    std::fprintf(stderr, "loading %d rows into pictureinfo...\n", kRows);
    bool ok = false;
    const QString out = g_server->sql(QStringLiteral(
                      "CREATE DATABASE wqk; USE wqk;"
                      "CREATE TABLE pictureinfo (id INT PRIMARY KEY, CameraNo INT, note VARCHAR(64), path VARCHAR(128)%1);"
                      "INSERT INTO pictureinfo SELECT seq, MOD(seq, %2) + 1, 'p',"
                      " CONCAT('d:\\\\wqk\\\\cam', MOD(seq, %2) + 1, '\\\\', seq, '.jpg') FROM seq_1_to_%3;"
                      "ANALYZE TABLE pictureinfo;")
                      .arg(index ? QStringLiteral(", INDEX camera_newest (CameraNo, id)") : QString())
                      .arg(kCameras)
                      .arg(kRows),
                  QString(), &ok);
    g_ready = ok;
    if (!ok)
        std::fprintf(stderr, "loading failed: %s\n", qPrintable(out));
}

void BM_Poll_Thread(benchmark::State &state)
{
    if (!g_ready) {
        state.SkipWithError("database not loaded");
        return;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("bench"));
        db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + g_server->socket());
        db.setUserName(MariaDbServer::user());
        db.setPassword(MariaDbServer::password());
        db.setDatabaseName(QStringLiteral("wqk"));
        if (!db.open()) {
            state.SkipWithError(qPrintable(db.lastError().text()));
            return;
        }
        // As the thread runs it: prepared once, the camera numbers bound, forward only.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.prepare(PicturePreviewThread::pollStatement(QStringLiteral("pictureinfo"), g_cameras));
        for (int no : g_cameras)
            query.addBindValue(no);
        for (auto _ : state) {
            if (!query.exec()) {
                state.SkipWithError(qPrintable(query.lastError().text()));
                break;
            }
            int rows = 0;
            while (query.next()) {
                benchmark::DoNotOptimize(query.value(3).toString());
                ++rows;
            }
            if (rows != kCameras) {
                state.SkipWithError("not one row per camera");
                break;
            }
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
}

void BM_Poll_Cli(benchmark::State &state)
{
    if (!g_ready) {
        state.SkipWithError("database not loaded");
        return;
    }
    const QString sql = literalStatement();
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
                                            QStringLiteral("--socket=") + g_server->socket(), QStringLiteral("--batch"),
                                            QStringLiteral("wqk"), QStringLiteral("-e"), sql});
        p.waitForFinished(-1);
        const QByteArray out = p.readAllStandardOutput();
        if (p.exitCode() != 0 || out.count('\n') != kCameras + 1) {
            state.SkipWithError("CLI failed");
            break;
        }
    }
}

// The CLI running the statement 20 times in one start: the statement's own time in the CLI,
// without the process start.
void BM_Poll_CliRepeated(benchmark::State &state)
{
    if (!g_ready) {
        state.SkipWithError("database not loaded");
        return;
    }
    constexpr int kRepeats = 20;
    QString script;
    for (int i = 0; i < kRepeats; ++i)
        script += literalStatement() + QStringLiteral(";\n");
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral("mariadb"), {QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
                                            QStringLiteral("--socket=") + g_server->socket(), QStringLiteral("--batch"),
                                            QStringLiteral("wqk")});
        p.waitForStarted(-1);
        p.write(script.toUtf8());
        p.closeWriteChannel();
        p.waitForFinished(-1);
        const qint64 all = t.nsecsElapsed();
        if (p.exitCode() != 0 || p.readAllStandardOutput().count('\n') != kRepeats * (kCameras + 1)) {
            state.SkipWithError("CLI failed");
            break;
        }
        state.SetIterationTime(double(all) / kRepeats / 1e9);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool index = true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--no-index") == 0)
            index = false;
    }
    prepare(index);
    benchmark::RegisterBenchmark("Poll100/thread_statement", BM_Poll_Thread)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Poll100/mariadb_cli", BM_Poll_Cli)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Poll100/mariadb_cli_per_statement_of_20", BM_Poll_CliRepeated)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_server;
    return 0;
}
