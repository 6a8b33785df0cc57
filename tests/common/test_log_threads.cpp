/*
 * Drives the log writer and its output thread from many threads at once, to show that racing first
 * calls build one object and that no line is lost, doubled or cut. The two logging tests share one
 * process-wide SaveLog, so both set path, name, cleaner and clock before start(), join their
 * threads before stop(), and reset the writer before reading the files. Lines go from Qt's logging
 * macros through the message handler into CSV files, with injected clocks fixing the stamps. The
 * remaining tests start, stop and restart CLogOutput.
 */
#include "LogTestSupport.h"
#include "TempAppDir.h"

#include "CLogOutput.h"
#include "SaveLog.h"
#include "SendLog.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Must run first: nothing has built the writer yet.
TEST(LogSingletons, ConcurrentFirstCallsYieldOneObject)
{
    constexpr int threads = 8;
    // Sized beforehand, so each thread writes its own slot and no lock is needed.
    std::vector<SaveLog *> writers(threads);
    std::vector<SendLog *> outputs(threads);
    // The flag holds all threads back until the last is started, so the first calls to instance()
    // meet as closely as possible.
    std::atomic<bool> go{false};
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i) {
        pool.emplace_back([&, i] {
            while (!go.load()) {
            }
            writers[i] = SaveLog::instance();
            outputs[i] = SendLog::instance();
        });
    }
    go = true;
    for (auto &t : pool)
        t.join();
    for (int i = 0; i < threads; ++i) {
        EXPECT_EQ(writers[i], writers[0]);
        EXPECT_EQ(outputs[i], outputs[0]);
    }
    EXPECT_NE(writers[0], nullptr);
    EXPECT_NE(outputs[0], nullptr);
}

// Many threads log at once through the message handler while the day changes under them:
// every line arrives whole, exactly once, in the file of the day it is stamped with.
TEST(LogWriterThreads, ManyThreadsAcrossMidnightLoseOrTearNoLine)
{
    TempAppDir appDir;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    CleanUpRecorder recorder;
    DebugCapture debug;

    constexpr int threads = 8;
    constexpr int perThread = 1500;
    constexpr int beforeMidnight = threads * perThread / 2;
    const QDateTime lastSecond(QDate(2024, 12, 31), QTime(23, 59, 59));
    const QDateTime firstSecond(QDate(2025, 1, 1), QTime(0, 0, 0));
    auto readings = std::make_shared<int>(0); // the clock is read under the writer's lock
    SaveLog *log = SaveLog::instance();
    log->setPath(dir.path());
    log->setName(QStringLiteral("Viewer"));
    log->setCleaner(recorder.cleaner());
    // Each line takes one reading, so readings 0 to 5,999 fall in the old year and the other 6,000
    // in the new. The copied shared_ptr keeps the counter alive as long as the clock.
    log->setClock([=] { return (*readings)++ < beforeMidnight ? lastSecond : firstSecond; });
    log->start();

    const QString padding(120, QLatin1Char('x'));
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([t, &padding] {
            for (int i = 0; i < perThread; ++i)
                qDebug("Reruvere-VID: T%d-%d,%s", t, i, qPrintable(padding));
        });
    }
    for (auto &th : pool)
        th.join();
    // Stopped after the joins, or messages still on their way would miss the file.
    log->stop();
    resetWriter(appDir.path());

    const QRegularExpression lineFormat(QStringLiteral(
        "^\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\],Reruvere-VID: (T\\d+-\\d+),x{120}$"));
    QSet<QString> seen;
    struct Day
    {
        const char *file;
        const char *stamp;
    };
    const Day days[] = {{"/Viewer_log_2024-12-31.csv", "2024-12-31 23:59:59"},
                        {"/Viewer_log_2025-01-01.csv", "2025-01-01 00:00:00"}};
    for (const Day &day : days) {
        const QByteArray content = readAll(dir.path() + day.file);
        ASSERT_TRUE(content.endsWith("\r\n")) << day.file;
        QList<QByteArray> lines = content.split('\n');
        lines.removeLast(); // empty: the text after the last line end
        EXPECT_EQ(lines.size(), beforeMidnight) << day.file;
        for (const QByteArray &raw : lines) {
            ASSERT_TRUE(raw.endsWith('\r'));
            const QString line = QString::fromLatin1(raw.left(raw.size() - 1));
            const QRegularExpressionMatch m = lineFormat.match(line);
            ASSERT_TRUE(m.hasMatch()) << raw.constData();
            EXPECT_EQ(m.captured(1), QLatin1String(day.stamp));
            // One set serves both files, so a line written on both days is caught as well.
            EXPECT_FALSE(seen.contains(m.captured(2))) << "twice: " << raw.constData();
            seen.insert(m.captured(2));
        }
    }
    EXPECT_EQ(seen.size(), threads * perThread);
    // Each of the two day files is opened once: one clean-up and one notice apiece.
    EXPECT_EQ(recorder.jobs().size(), 2u);
    EXPECT_EQ(debug.texts().size(), 2);
}

// Settings changed from another thread while others log never tear a line either.
TEST(LogWriterThreads, SettingsChangeWhileOthersLog)
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CleanUpRecorder recorder;
    DebugCapture debug;
    SaveLog *log = SaveLog::instance();
    log->setPath(dir.path());
    log->setName(QStringLiteral("A"));
    log->setCleaner(recorder.cleaner());
    log->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(8, 0, 0)); });
    log->start();

    std::atomic<bool> done{false};
    std::thread switcher([&] {
        for (int i = 0; !done.load(); ++i) {
            log->setName(i % 2 ? QStringLiteral("A") : QStringLiteral("B"));
            // Repeats the current value, so lines keep going to the files while the setter
            // competes with them.
            log->setToNet(false);
            std::this_thread::yield();
        }
    });
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t)
        writers.emplace_back([] {
            for (int i = 0; i < 500; ++i)
                qInfo("Reruvere-VID: line %d", i);
        });
    for (auto &w : writers)
        w.join();
    // Set after the writers are joined, so the name keeps changing until the last line is logged.
    done = true;
    switcher.join();
    log->stop();
    resetWriter(appDir.path());

    int lines = 0;
    // The clock stands still, so the two names allow two files; a line may be in either and only
    // the sum is known.
    for (const char *file : {"/A_log_2024-03-05.csv", "/B_log_2024-03-05.csv"}) {
        const QByteArray content = readAll(dir.path() + file);
        for (const QByteArray &line : content.split('\n')) {
            if (line.isEmpty())
                continue;
            ++lines;
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\[2024-03-05 08:00:00\\],Reruvere-VID: line \\d+\\r$"))
                            .match(QString::fromLatin1(line))
                            .hasMatch())
                << line.constData();
        }
    }
    EXPECT_EQ(lines, 4 * 500);
}

TEST(LogOutputThread, StartTwiceStartsOneThread)
{
    CLogOutput output;
    output.setTiming({10});
    std::atomic<int> starts{0};
    // Without a receiver object the lambda runs in the thread that emits started(), the new one,
    // hence the atomic counter.
    QObject::connect(&output, &QThread::started, [&starts] { ++starts; });

    output.startThread();
    output.startThread();
    EXPECT_TRUE(output.isRunRequested());
    // wait() gives false when the 50 ms pass without the thread ending.
    EXPECT_TRUE(output.wait(50) == false); // still looping
    // Returns after the loop has ended, so the state can be checked at once.
    output.stopThread();
    EXPECT_TRUE(output.isFinished());
    EXPECT_FALSE(output.isRunRequested());
    EXPECT_EQ(starts.load(), 1);

    // It can be started again after a stop.
    output.startThread();
    output.stopThread();
    EXPECT_EQ(starts.load(), 2);
}

TEST(LogOutputThread, StopWithoutStartReturnsAtOnce)
{
    // Waiting for even one pause of this loop would take a minute.
    CLogOutput output;
    output.setTiming({60000});
    QElapsedTimer timer;
    timer.start();
    output.stopThread();
    // Half of one pause: any wait for the loop would exceed it, and a slow machine still passes.
    EXPECT_LT(timer.elapsed(), 30000);
    EXPECT_FALSE(output.isRunning());
    EXPECT_FALSE(output.isRunRequested());
}

TEST(LogOutputThread, GlobalInstanceStartsAndStops)
{
    g_logOutput.setTiming({10});
    g_logOutput.startThread();
    EXPECT_TRUE(g_logOutput.isRunRequested());
    g_logOutput.stopThread();
    EXPECT_TRUE(g_logOutput.isFinished());
    // The object is shared by the whole program, so the short pause is taken back.
    g_logOutput.setTiming({});
}

} // namespace
