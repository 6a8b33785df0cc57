// A closed window's threads are waited for off the GUI thread: the stop returns at once while
// threads that take their time to end still run, and what they leave is released on the GUI
// thread once they have ended; a new start of the window waits for that without blocking.
#include "FFmpeg2MP4.h"
#include "FreeSpaceProvider.h"
#include "GlobalMtAlarm.h"
#include "LiveviewTestSupport.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "RecordThread.h"
#include "ThreadStop.h"
#include "WindowStopper.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

constexpr qint64 kGuiBoundMs = 50;

// What follows a recording's stop in the AVI and MP4 recorder cases.
enum class RecordingStopThen { Stop, StartAgain, WindowGoes };
struct RecordingStopCase
{
    const char *name;
    RecordingStopThen then;
};

class PlentyOfSpace : public FreeSpaceProvider
{
public:
    std::optional<int64_t> AvailableBytes(const QString &) override { return int64_t(100) << 30; }
};

// Keeps the event loop going, deferred deletes included, until `done` or `ms` have passed.
template <typename Pred>
TestWait::Outcome eventually(Pred done, int ms)
{
    return TestWait::withEventLoopAndDeletes(done, ms);
}

// Holds the thread that logs a line containing `marker` (any thread but the GUI's) for
// `holdMs` within that log call, once: a thread kept in its last steps after a stop. The
// lines still go to the handler before it.
class HoldAtLogLine
{
public:
    HoldAtLogLine(const char *marker, int holdMs) : m_marker(QString::fromLatin1(marker)), m_holdMs(holdMs)
    {
        std::lock_guard<std::mutex> lock(s_lock);
        s_active = this;
        m_previous = qInstallMessageHandler(&HoldAtLogLine::handler);
    }
    ~HoldAtLogLine()
    {
        std::lock_guard<std::mutex> lock(s_lock);
        qInstallMessageHandler(m_previous);
        s_active = nullptr;
    }
    bool holding() const { return m_state.load() == 1; }
    bool released() const { return m_state.load() == 2; }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        HoldAtLogLine *self = nullptr;
        QtMessageHandler previous = nullptr;
        {
            std::lock_guard<std::mutex> lock(s_lock);
            self = s_active;
            previous = self ? self->m_previous : nullptr;
        }
        if (previous)
            previous(type, context, text);
        if (!self || QThread::currentThread() == QCoreApplication::instance()->thread()
            || !text.contains(self->m_marker))
            return;
        int idle = 0;
        if (!self->m_state.compare_exchange_strong(idle, 1))
            return;
        QThread::msleep(static_cast<unsigned long>(self->m_holdMs));
        self->m_state.store(2);
    }

    static std::mutex s_lock;
    static HoldAtLogLine *s_active;
    const QString m_marker;
    const int m_holdMs;
    std::atomic<int> m_state{0}; // 0 not yet, 1 holding, 2 held and let go
    QtMessageHandler m_previous = nullptr;
};
std::mutex HoldAtLogLine::s_lock;
HoldAtLogLine *HoldAtLogLine::s_active = nullptr;

// Runs until asked to stop, then takes `holdMs` more to end.
class SlowToEnd : public QThread
{
public:
    explicit SlowToEnd(int holdMs) : m_holdMs(holdMs) {}
    void requestStop() { m_run.store(false); }

protected:
    void run() override
    {
        const ThreadRunEnd runEnd; // as the window's own threads: the joiner sees the end
        while (m_run.load())
            msleep(1);
        msleep(static_cast<unsigned long>(m_holdMs));
    }

private:
    const int m_holdMs;
    std::atomic<bool> m_run{true};
};

TEST(WindowStopper, StopReturnsAtOnceAndFinishesOnTheGuiThreadOnceTheThreadsEnded)
{
    struct Case
    {
        const char *name;
        std::vector<int> holdMs;
    };
    const Case cases[] = {
        {"one slow thread", {300}},
        {"three slow threads", {200, 250, 100}},
        {"one that ends at once beside a slow one", {0, 300}},
        {"nothing running", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QObject owner;
        WindowStopper stopper(100);
        std::vector<QThread *> threads;
        std::vector<QPointer<QThread>> watched;
        for (int hold : c.holdMs) {
            auto *t = new SlowToEnd(hold);
            t->start();
            threads.push_back(t);
            watched.emplace_back(t);
        }
        bool finishedAll = false;
        bool onGuiThread = false;
        int finishes = 0;
        QElapsedTimer call;
        call.start();
        for (QThread *t : threads)
            static_cast<SlowToEnd *>(t)->requestStop();
        stopper.stop(threads, &owner, [&] {
            ++finishes;
            onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
            finishedAll = true;
            for (QThread *t : threads) {
                finishedAll = finishedAll && t->isFinished();
                t->deleteLater();
            }
        });
        EXPECT_LT(call.elapsed(), kGuiBoundMs);
        EXPECT_TRUE(stopper.stopping());
        EXPECT_EQ(finishes, 0) << "finished before the event loop ran";
        bool next = false;
        stopper.whenStopped(&owner, [&] { next = finishes == 1; });
        QTRY_VERIFY_WITH_TIMEOUT(!stopper.stopping(), 3000);
        EXPECT_EQ(finishes, 1);
        EXPECT_TRUE(onGuiThread);
        EXPECT_TRUE(finishedAll);
        EXPECT_TRUE(next) << "the waiter ran before the stop finished";
        for (const QPointer<QThread> &p : watched)
            QTRY_VERIFY_WITH_TIMEOUT(p.isNull(), 1000);
    }
}

TEST(WindowStopper, StopsRunInOrderAndAGoneOwnerFinishesNothing)
{
    WindowStopper stopper(100);
    SlowToEnd first(200), second(50);
    first.start();
    second.start();
    first.requestStop();
    second.requestStop();
    std::vector<int> order;
    auto gone = std::make_unique<QObject>();
    QObject owner;
    stopper.stop({&first}, gone.get(), [&] { order.push_back(1); });
    stopper.stop({&second}, &owner, [&] {
        order.push_back(2);
        EXPECT_TRUE(first.isFinished());
    });
    bool waited = false;
    stopper.whenStopped(&owner, [&] { waited = true; });
    gone.reset();
    QSignalSpy stopped(&stopper, &WindowStopper::stopped);
    QTRY_VERIFY_WITH_TIMEOUT(!stopper.stopping(), 3000);
    EXPECT_EQ(order, std::vector<int>{2});
    EXPECT_TRUE(waited);
    EXPECT_EQ(stopped.count(), 1);
    // Idle: the waiter runs at once.
    bool atOnce = false;
    stopper.whenStopped(&owner, [&] { atOnce = true; });
    EXPECT_TRUE(atOnce);
}

TEST(WindowStopper, DestroyedWhileWaitingWaitsForItsWorker)
{
    SlowToEnd slow(200);
    slow.start();
    slow.requestStop();
    bool finished = false;
    {
        QObject owner;
        WindowStopper stopper(50);
        stopper.stop({&slow}, &owner, [&] { finished = true; });
    }
    EXPECT_TRUE(slow.isFinished());
    EXPECT_FALSE(finished) << "nothing runs for a stopper that has gone";
}

// The window's play thread held in its start for 300 ms: stopping the window returns at once,
// and a start made while it still ends plays once it has.
TEST(WindowStopper, WindowStopDoesNotWaitForItsThreadsAndTheNextStartWaitsForThem)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    Fixture f(0);
    std::atomic<int> runs{0};
    std::atomic<int> inside{0};
    QObject::connect(
        &f.c.playThread(), &RtpPlayThread::rtpPlayThreadReady, &f.c.playThread(),
        [&] {
            inside.fetch_add(1);
            runs.fetch_add(1);
            QThread::msleep(300);
            inside.fetch_sub(1);
        },
        Qt::DirectConnection);

    f.c.playThread().BeginPlay();
    QTRY_COMPARE_WITH_TIMEOUT(inside.load(), 1, 3000);
    QElapsedTimer call;
    call.start();
    f.c.StopVideo();
    EXPECT_LT(call.elapsed(), kGuiBoundMs);
    EXPECT_TRUE(f.c.isStopping());
    EXPECT_TRUE(f.c.playThread().isRunning());
    QTRY_VERIFY_WITH_TIMEOUT(!f.c.isStopping(), 3000);
    EXPECT_FALSE(f.c.playThread().isRunning());

    // Again, and a start while the old run still ends.
    f.c.playThread().BeginPlay();
    QTRY_COMPARE_WITH_TIMEOUT(runs.load(), 2, 3000);
    ConnectParams params;
    params.streamUrl = QStringLiteral("rtsp://127.0.0.1:8554/mainstream");
    call.restart();
    f.c.startPlay(params);
    EXPECT_LT(call.elapsed(), kGuiBoundMs);
    EXPECT_TRUE(f.c.isStopping());
    // A start that did not wait would find the old run still there and start nothing.
    QTRY_COMPARE_WITH_TIMEOUT(runs.load(), 3, 3000);
    EXPECT_FALSE(f.c.isStopping());
    QTRY_VERIFY_WITH_TIMEOUT(f.c.isStreamStarted(), 3000);
    call.restart();
    f.c.StopVideo();
    EXPECT_LT(call.elapsed(), kGuiBoundMs);
    QTRY_VERIFY_WITH_TIMEOUT(!f.c.isStopping(), 3000);
}

// The window's AVI recorder held in its start for 300 ms (before its file opens): stopping
// the recording returns at once; a recording started again while the last run still ends
// begins once it has. A window goes only as the program ends: it waits for the run, so the
// file is whole.
TEST(WindowStopper, AviRecordingStopDoesNotWaitForItsRun)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    using Then = RecordingStopThen;
    const RecordingStopCase cases[] = {
        {"the recording stopped", Then::Stop},
        {"stopped and started again while the run still ends", Then::StartAgain},
        {"the window closed, at exit", Then::WindowGoes},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    PlentyOfSpace space;
    for (const RecordingStopCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<Fixture>(0);
        std::atomic<int> runs{0};
        std::atomic<bool> held{false};
        QPointer<RecordThread> recorder = f->c.aviRecorder().recorder();
        recorder->SetFreeSpaceProvider(&space);
        recorder->SetLocalTime([&] {
            runs.fetch_add(1);
            QThread::msleep(300);
            held.store(true);
            return QDateTime::currentDateTime();
        });
        f->c.decoder()->SetRecordPath(dir.filePath(QStringLiteral("window.avi")));
        f->c.decoder()->StartRecord();
        ASSERT_TRUE(eventually([&] { return runs.load() == 1; }, 5000)) << "the run did not start within 5 s";
        QElapsedTimer call;
        call.start();
        if (c.then == Then::WindowGoes) {
            f.reset();
            EXPECT_TRUE(held.load()) << "the window went before its AVI recorder's run ended";
            EXPECT_TRUE(recorder.isNull());
            continue;
        }
        f->c.StopRecording();
        EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the GUI thread waited for the AVI recorder's run";
        EXPECT_FALSE(held.load()) << "the run was not held when the stop returned";
        if (c.then == Then::StartAgain) {
            call.restart();
            f->c.decoder()->StartRecord();
            EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the start waited for the last run";
            EXPECT_TRUE(eventually([&] { return runs.load() == 2; }, 5000))
                << "the new recording did not begin within 5 s of the last run's end";
            f->c.StopRecording();
        }
        EXPECT_TRUE(eventually([&] { return !recorder->isRunning() && !f->c.IsRecording(); }, 5000))
            << "the run did not end within 5 s";
        EXPECT_EQ(runs.load(), c.then == Then::StartAgain ? 2 : 1);
    }
}

// The window's session held 300 ms in its end, in its own thread's last steps or in a data
// link's: stopping the window returns at once while the session still ends; a start made
// meanwhile waits for that end without blocking and then starts the session again, and the
// camera's global alarm rule is kept by the stop (on the GUI thread). A window closed while
// its session still ends waits for it, and the rule is kept all the same.
TEST(WindowStopper, SessionStopDoesNotWaitForItsThreadsAndTheNextStartWaitsForThem)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    struct Case
    {
        const char *name;
        const char *heldAt; // the log line the held thread writes in its last steps
        bool dataLink;
        bool windowGoes;
    };
    const Case cases[] = {
        {"the session thread held, started again", "PyranoThread::run() Leave", false, false},
        {"a data link held, started again", "Leave MutiDataThread", true, false},
        {"the session thread held, the window closed meanwhile", "PyranoThread::run() Leave", false, true},
        {"a data link held, the window closed meanwhile", "Leave MutiDataThread", true, true},
    };
    const QString ip = QStringLiteral("127.0.0.1");
    const GlobalMtAlarm rule{1, 80.0, 10.0};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<Fixture>(0);
        PyranoThread &session = *f->c.pyranoThread();
        std::atomic<int> starts{0};
        std::atomic<int> startsWhileHeld{0};
        // Only the stop's last steps write the line.
        const auto hold = std::make_unique<HoldAtLogLine>(c.heldAt, 300);
        QObject::connect(
            &session, &QThread::started, &session,
            [&] {
                if (starts.fetch_add(1) > 0 && !hold->released())
                    startsWhileHeld.fetch_add(1);
            },
            Qt::DirectConnection);
        // The session takes the camera's rule as it starts; the stop keeps what it has.
        GlobalMtAlarmMap().insert(ip, rule);
        f->c.decoder()->SetDeviceKind(WOP_Control_videoPlayerContainer::kDefaultCommandPort);
        session.SetDeviceAddress(ip, WOP_Control_videoPlayerContainer::kDefaultCommandPort); // nothing listens
        session.startSession();
        ASSERT_TRUE(eventually([&] { return session.isRunning(); }, 5000)) << "the session did not start";
        GlobalMtAlarmMap().insert(ip, GlobalMtAlarm{});
        if (c.dataLink) {
            session.temperatureLink()->startLink();
            ASSERT_TRUE(eventually([&] { return session.temperatureLink()->listening(); }, 5000))
                << "the data link did not listen";
        }

        QElapsedTimer call;
        call.start();
        f->c.StopVideo();
        EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the GUI thread waited for the session";
        EXPECT_TRUE(f->c.isStopping());
        EXPECT_FALSE(hold->released()) << "the session ended before the stop returned";
        if (c.windowGoes) {
            ASSERT_TRUE(eventually([&] { return hold->holding() || hold->released(); }, 5000))
                << "the thread did not reach its last steps";
            f.reset();
            EXPECT_TRUE(hold->released()) << "the window went before its session had ended";
            EXPECT_EQ(GlobalMtAlarmMap().value(ip), rule) << "the closed window's stop did not keep the alarm rule";
            continue;
        }

        // A start while the session still ends.
        ConnectParams params;
        params.streamUrl = QStringLiteral("rtsp://127.0.0.1:8554/mainstream");
        call.restart();
        f->c.startPlay(params);
        EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the start waited for the last session";
        EXPECT_TRUE(f->c.isStopping());
        EXPECT_TRUE(eventually([&] { return !f->c.isStopping(); }, 5000)) << "the stop did not end";
        EXPECT_TRUE(hold->released());
        EXPECT_EQ(GlobalMtAlarmMap().value(ip), rule) << "the stop did not keep the alarm rule";
        // A start that did not wait would find the old thread still there and start nothing.
        // (The thread counts as running before it reports its start.)
        EXPECT_TRUE(eventually([&] { return f->c.isSessionRunning() && starts.load() >= 2; }, 10000))
            << "the session did not start again after the last one ended";
        EXPECT_EQ(starts.load(), 2);
        EXPECT_EQ(startsWhileHeld.load(), 0) << "the session started while the last one still ended";
        f->c.StopVideo();
        EXPECT_TRUE(eventually([&] { return !f->c.isStopping() && !f->c.isSessionRunning(); }, 5000))
            << "the second stop did not end";
    }
    GlobalMtAlarmMap().remove(ip);
}

// The window's MP4 recorder held 300 ms in its run's last steps (its file closed): stopping
// the recording returns at once; a recording started again while the last run still ends
// begins once it has; a window closed while its run still ends waits for it, so the file is
// whole when it has gone.
TEST(WindowStopper, Mp4RecordingStopDoesNotWaitForItsRun)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    using Then = RecordingStopThen;
    const RecordingStopCase cases[] = {
        {"the recording stopped", Then::Stop},
        {"stopped and started again while the run still ends", Then::StartAgain},
        {"stopped, and the window closed while the run still ends", Then::WindowGoes},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int32_t mode = recordingMode;
    const QString videoPath = defaultVideoPath;
    recordingMode = 2;
    defaultVideoPath = dir.path() + "/";
    ProgramSettings::publish();
    for (const RecordingStopCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto f = std::make_unique<Fixture>(0);
        std::atomic<int> runs{0};
        QPointer<Mp4ThreadV1> recorder = &f->c.mp4Recorder();
        QObject::connect(
            recorder, &QThread::started, recorder, [&] { runs.fetch_add(1); }, Qt::DirectConnection);
        f->c.StartRecording();
        ASSERT_TRUE(eventually([&] { return recorder->IsReady(); }, 5000)) << "the run did not open its file";
        // Nothing is fed: the run ends without samples and says so as its last step.
        HoldAtLogLine hold("MP4 record got no samples", 300);
        QElapsedTimer call;
        call.start();
        f->c.StopRecording();
        EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the GUI thread waited for the MP4 recorder's run";
        EXPECT_FALSE(f->c.IsRecording());
        EXPECT_FALSE(hold.released()) << "the run was not held when the stop returned";
        if (c.then == Then::WindowGoes) {
            ASSERT_TRUE(eventually([&] { return hold.holding() || hold.released(); }, 5000))
                << "the run did not reach its last steps";
            f.reset();
            EXPECT_TRUE(hold.released()) << "the window went before its MP4 recorder's run ended";
            EXPECT_TRUE(recorder.isNull());
            continue;
        }
        if (c.then == Then::StartAgain) {
            call.restart();
            f->c.StartRecording();
            EXPECT_LT(call.elapsed(), kGuiBoundMs) << "the start waited for the last run";
            EXPECT_TRUE(eventually([&] { return runs.load() == 2 && recorder->IsReady(); }, 5000))
                << "the new recording did not begin after the last run's end";
            EXPECT_TRUE(hold.released());
            f->c.StopRecording();
        }
        EXPECT_TRUE(eventually([&] { return !recorder->isRunning() && !f->c.IsRecording(); }, 5000))
            << "the run did not end";
        EXPECT_EQ(runs.load(), c.then == Then::StartAgain ? 2 : 1);
    }
    recordingMode = mode;
    defaultVideoPath = videoPath;
    ProgramSettings::publish();
}

} // namespace
