// The program-wide writer of the temperature log: relay, controller on its worker thread and
// the per-camera bookkeeping, while the page's controller reads on the GUI thread. On an
// SQLite file, and on Debian's MariaDB server with two clients logging to one database and a
// server killed and started again.
#include "Dummy.h"
#include "TempLogBackends.h"
#include "TemperatureLogService.h"
#include "WLM_Control.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineSeries>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using QtCharts::QLineSeries;

namespace {

class StopServer : public ::testing::Environment
{
public:
    void TearDown() override { stopSharedMariaDb(); }
};
const auto *g_env = ::testing::AddGlobalTestEnvironment(new StopServer);

// Runs the event loop until the condition holds; generous cap for a loaded machine.
bool waitFor(const std::function<bool()> &done, int capMs = 60000)
{
    QDeadlineTimer deadline(capMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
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

} // namespace
