// The program-wide writer of the temperature log: relay, controller on its worker thread and
// the per-camera bookkeeping, while the page's controller reads on the GUI thread. On an
// SQLite file, and on Debian's MariaDB server with two clients logging to one database, a
// server killed and started again, and one that stops answering.
#include "Dummy.h"
#include "LogCapture.h"
#include "TempLogBackends.h"
#include "TemperatureLogService.h"
#include "WLM_Control.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>

using QtCharts::QLineSeries;

namespace {

class StopServer : public ::testing::Environment
{
public:
    void TearDown() override { stopSharedMariaDb(); }
};
const auto *g_env = ::testing::AddGlobalTestEnvironment(new StopServer);

// Runs the event loop until the condition holds; generous cap for a loaded machine.
TestWait::Outcome waitFor(const std::function<bool()> &done, int capMs = 60000)
{
    return TestWait::withEventLoop(done, capMs);
}

qint64 countOf(const TempLogBackend &b, const QString &statement)
{
    bool ok = false;
    const QString out = b.sql(statement, &ok);
    return ok ? out.toLongLong() : -1;
}

TEST(TempLogWriter, SqliteSamplesReachTheFileWhileThePageReads)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TempLogBackend b = makeBackend(QStringLiteral("sqlite"), dir);
    TemperatureLogService service(b.settings);
    EXPECT_NE(service.controller()->thread(), QThread::currentThread());

    WLM_Control page; // the page's controller on the GUI thread, reading meanwhile
    page.setSettings(b.settings);
    ASSERT_TRUE(waitFor([&] { return page.IniMySqlEnv() && page.ConnectMySQL(); }));

    const QString cams[2] = {QStringLiteral("A1A2A3A4A5A6"), QStringLiteral("B1B2B3B4B5B6")};
    const int rounds = 30;
    QLineSeries mx, av, mn;
    for (int i = 0; i < rounds; ++i) {
        service.addSample(cams[0], QStringLiteral("127.0.0.1"), QStringLiteral("Gate-0"), 40 + i, 30, 20);
        service.addSample(cams[1], i < 10 ? QStringLiteral("127.0.0.2") : QStringLiteral("127.0.0.3"),
                          QStringLiteral("Hall"), 41, 31, 21);
        service.addSample(QStringLiteral("112233445566; DROP TABLE devicelist"), QStringLiteral("1.1.1.1"),
                          QStringLiteral("x"), 1, 1, 1);
        page.SearchMacTable(cams[0], 0, std::numeric_limits<qlonglong>::max(), &mx, &av, &mn);
        QCoreApplication::processEvents();
    }
    for (const QString &mac : cams)
        ASSERT_TRUE(waitFor([&] { return countOf(b, QStringLiteral("select count(*) from mac%1").arg(mac)) == rounds; }))
            << mac.toStdString() << " " << countOf(b, QStringLiteral("select count(*) from mac%1").arg(mac));
    EXPECT_EQ(b.sql(QStringLiteral("select mac, ip, name from devicelist order by mac")),
              QStringLiteral("A1A2A3A4A5A6|127.0.0.1|Gate-0\nB1B2B3B4B5B6|127.0.0.3|Hall"));
    EXPECT_EQ(b.sql(QStringLiteral("select count(*) from sqlite_master where type='table'")), QStringLiteral("4"));
    page.SearchMacTable(cams[0], 0, std::numeric_limits<qlonglong>::max(), &mx, &av, &mn);
    ASSERT_EQ(mx.count(), rounds);
    EXPECT_DOUBLE_EQ(mx.at(rounds - 1).y(), 40 + rounds - 1);

    // The relay reaches the worker's controller too.
    service.relay()->emitInsertAlarmItem(cams[0], 1, 55.5f, QStringLiteral("/pics/a.jpg"));
    EXPECT_TRUE(waitFor([&] { return countOf(b, QStringLiteral("select count(*) from alarmlist")) == 1; }));
}

TEST(TempLogWriter, MariaDbTwoClientsAndARestartedServer)
{
    QString error;
    MariaDbServer *server = sharedMariaDb(&error);
    ASSERT_NE(server, nullptr) << error.toStdString();
    QTemporaryDir dir;
    const TempLogBackend b = makeBackend(QStringLiteral("mariadb"), dir);
    TemperatureLogTiming timing;
    timing.reconnectMs = 200;
    auto first = std::make_unique<TemperatureLogService>(b.settings, timing);
    auto second = std::make_unique<TemperatureLogService>(b.settings, timing);
    const QString a = QStringLiteral("0A0000000001"), c = QStringLiteral("0C0000000002");
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            first->addSample(a, QStringLiteral("127.0.0.1"), QStringLiteral("A"), 40, 30, 20);
            second->addSample(c, QStringLiteral("127.0.0.2"), QStringLiteral("C"), 41, 31, 21);
        }
    };
    auto rows = [&](const QString &mac) { return countOf(b, QStringLiteral("select count(*) from mac%1").arg(mac)); };
    tick(10);
    ASSERT_TRUE(waitFor([&] { return rows(a) == 10 && rows(c) == 10; })) << rows(a) << " " << rows(c);
    EXPECT_EQ(countOf(b, QStringLiteral("select count(*) from devicelist")), 2);

    server->kill();
    // While the server is away the GUI thread goes on: samples are handed to the worker's
    // queue, and the event loop keeps running.
    EXPECT_NE(first->controller()->thread(), QThread::currentThread());
    tick(5);
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    EXPECT_TRUE(waitFor([&] { return ticks >= 10; }));
    ASSERT_TRUE(server->start(&error)) << error.toStdString();
    const qint64 before = rows(a);
    EXPECT_GE(before, 10);
    // After the restart the writers log again: new rows of both cameras arrive.
    ASSERT_TRUE(waitFor([&] {
        tick(1);
        return rows(a) > before + 2 && rows(c) > 12;
    })) << rows(a) << " " << rows(c);
    second.reset();
    first.reset();
}

// A server that answers: what is queued at exit is written, nothing is counted as dropped.
TEST(TempLogWriter, MariaDbQueueAtExitIsWritten)
{
    QString error;
    ASSERT_NE(sharedMariaDb(&error), nullptr) << error.toStdString();
    QTemporaryDir dir;
    const TempLogBackend b = makeBackend(QStringLiteral("mariadb"), dir);
    LogCapture log;
    TemperatureLogTiming timing;
    timing.stopWaitMs = 120000; // a generous drain on a loaded machine; the wait ends with the queue
    auto service = std::make_unique<TemperatureLogService>(b.settings, timing);
    const QString a = QStringLiteral("0A0000000005");
    const int samples = 200;
    for (int i = 0; i < samples; ++i)
        service->addSample(a, QStringLiteral("127.0.0.1"), QStringLiteral("A"), 40, 30, i);
    service.reset();
    EXPECT_EQ(countOf(b, QStringLiteral("select count(*) from mac%1").arg(a)), samples);
    EXPECT_EQ(log.count(QStringLiteral("not written")), 0) << log.joined().toStdString();
}

// SIGSTOP: the server's sockets still take the statements, no answer comes back, and the
// worker sits in a read with a time-out of a minute. The queue stops at its cap, the service
// goes within its stop wait and leaves the worker behind, and the queued samples are counted
// in one line and never written, also once the server answers again.
TEST(TempLogWriter, MariaDbThatStopsAnsweringBoundsTheQueueAndTheShutdown)
{
    QString error;
    MariaDbServer *server = sharedMariaDb(&error);
    ASSERT_NE(server, nullptr) << error.toStdString();
    QTemporaryDir dir;
    const TempLogBackend b = makeBackend(QStringLiteral("mariadb"), dir);
    LogCapture log;
    auto service = std::make_unique<TemperatureLogService>(b.settings);
    const QString a = QStringLiteral("0A0000000003"), c = QStringLiteral("0C0000000004");
    auto tick = [&](int n) {
        for (int i = 0; i < n; ++i) {
            service->addSample(a, QStringLiteral("127.0.0.1"), QStringLiteral("A"), 40, 30, 20);
            service->addSample(c, QStringLiteral("127.0.0.2"), QStringLiteral("C"), 41, 31, 21);
        }
    };
    auto rows = [&] {
        return countOf(b, QStringLiteral("select count(*) from mac%1").arg(a)) +
            countOf(b, QStringLiteral("select count(*) from mac%1").arg(c));
    };
    tick(3);
    ASSERT_TRUE(waitFor([&] { return rows() == 6 && service->queuedSamples() == 0; }))
        << "six rows within 60 s: " << rows();
    std::atomic<bool> controllerGone{false}, threadGone{false};
    QObject::connect(service->controller(), &QObject::destroyed, [&] { controllerGone = true; });
    QObject::connect(service->controller()->thread(), &QObject::destroyed, [&] { threadGone = true; });

    server->pause();
    struct Resume
    {
        MariaDbServer *server;
        ~Resume() { server->resume(); }
    } resume{server};
    const int perCamera = TemperatureLogService::kMaxQueuedSamples; // twice the cap in all
    tick(perCamera);
    const int added = 2 * perCamera;
    // The worker holds one sample (or the last one before the pause), the queue the cap.
    EXPECT_GE(service->queuedSamples(), TemperatureLogService::kMaxQueuedSamples - 1);
    EXPECT_LE(service->queuedSamples(), TemperatureLogService::kMaxQueuedSamples);
    EXPECT_EQ(log.count(QStringLiteral("samples wait for the database")), 1) << log.joined().right(2000).toStdString();
    EXPECT_EQ(log.count(QStringLiteral("TemperatureLog queue full (3600 samples): new samples dropped")), 1);

    QElapsedTimer took;
    took.start();
    service.reset();
    const qint64 ms = took.elapsed();
    EXPECT_LT(ms, 30000) << "the service waited " << ms
                         << " ms at exit for a server that does not answer (2 s meant, 30 s allowed when loaded)";
    EXPECT_TRUE(TemperatureLogService::workerLeftBehind());
    EXPECT_EQ(log.count(QStringLiteral("writer left behind after 2000 ms")), 1);
    // Every sample after the pause but the one in the worker's hands (or all of them).
    ASSERT_EQ(log.count(QStringLiteral("samples not written, dropped at exit")), 1) << log.joined().toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("TemperatureLog (\\d+) samples not written")).match(log.joined());
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GE(m.captured(1).toInt(), added - 1);
    EXPECT_LE(m.captured(1).toInt(), added);

    // Answering again: the worker's statement ends, the controller and the thread go, and
    // nothing that was queued is written.
    server->resume();
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return controllerGone && threadGone;
    }, 180000))
        << "the worker left behind did not end within 180 s of the server answering again";
    const qint64 after = rows();
    EXPECT_GE(after, 6);
    EXPECT_LE(after, 7);
}

} // namespace
