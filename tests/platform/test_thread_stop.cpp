/*
 * Checks the helpers that wait for a QThread, a JoinableWorker or a QThreadPool with a time bound,
 * and the one that hands over a QThread for later deletion. The shared pattern is to start a body,
 * wait until it reports that it runs, set its stop flag, then time the helper and compare its
 * result, the elapsed time and the captured log lines. Bodies are steered through flags guarded by
 * a mutex and a condition variable, and count a pass as their last step, so a test can tell a
 * finished body from one still running. The start must be seen before the stop is sent, or the
 * measured time would include thread startup.
 */
#include "ThreadStop.h"

#include "JoinableWorker.h"

#include "LogCapture.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Added to a bound when elapsed time is checked: a 150 ms bound passes up to 650 ms.
constexpr int kMarginMs = 500; // scheduling slack on a loaded machine
constexpr int kLongMs = 60000; // for waits that must not time out

// A thread that ends once told to stop, after `lingerMs`; or, with `hangs`, only once the
// test releases it. It writes its own members to its end, so freeing it early would show
// under the sanitizers.
class TestThread : public QThread
{
public:
    // With lingerMs 600 and a 150 ms bound the thread is still in its sleep when the bound is
    // reached. With hangs set, a stop alone does not end it.
    TestThread(bool hangs, int lingerMs) : m_hangs(hangs), m_lingerMs(lingerMs) {}
    ~TestThread() override
    {
        // Both flags are set before the join, because a hanging thread whose release was not given
        // would keep the join waiting. This also covers a test that leaves early on a failed
        // assertion.
        stop();
        release();
        joinBeforeDestruction(*this, 1000, "TestThread");
        // The body's last step: all it did is seen from here (Qt's own wait is not).
        (void)m_passes.load(std::memory_order_acquire);
    }
    void stop()
    {
        // The flag changes under the lock, so the change cannot fall between the waiter's check of
        // its condition and its going to sleep, where the notification would be lost.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
        m_changed.notify_all();
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }
    TestWait::Outcome waitStarted()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return {m_changed.wait_for(lock, std::chrono::milliseconds(kLongMs), [this] { return m_started; }), kLongMs};
    }
    int passes() const { return m_passes.load(); }

protected:
    void run() override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_started = true;
        m_changed.notify_all();
        // The wait gives up the lock while it sleeps, which lets stop() and release() in. If both
        // flags were already set, the condition holds at once and nothing is waited for.
        m_changed.wait(lock, [this] { return m_stop && (!m_hangs || m_released); });
        // Unlocked before the linger, so that stop() or release() from the test does not block for
        // the length of the sleep.
        lock.unlock();
        QThread::msleep(static_cast<unsigned long>(m_lingerMs));
        // Must stay the last step: a count of 1 tells the test that the whole body ran, and the
        // destructor's acquire load pairs with this write.
        ++m_passes;
    }

private:
    const bool m_hangs;
    const int m_lingerMs;
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_stop = false;
    bool m_released = false;
    std::atomic<int> m_passes{0};
};

struct StopCase
{
    const char *label;
    bool start;    // the thread runs when the stop comes
    bool hangs;    // it ignores the stop until released
    int lingerMs;  // its last steps after the stop
    // The time limit handed to the helper, in milliseconds; it is also the number expected in the
    // log line.
    int boundMs;
    bool ends;     // the stop sees it end within the bound
};

// The expected end follows from linger against bound: 100 ms fits in 2000, while 600 ms does not
// fit in 150 and leaves about 450 ms in which the thread can be seen running. The zero bound
// covers a mere look at the state.
const StopCase kStopCases[] = {
    {"never started", false, false, 0, 200, true},
    {"ends at once", true, false, 0, 2000, true},
    {"ends within the bound", true, false, 100, 2000, true},
    {"ends after the bound", true, false, 600, 150, false},
    {"never ends", true, true, 0, 200, false},
    {"zero bound, never ends", true, true, 0, 0, false},
};

class StopWithin : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(StopWithin, ReturnsWithinItsBoundAndLogsWhenReached)
{
    const StopCase &c = GetParam();
    LogCapture log;
    auto thread = std::make_unique<TestThread>(c.hangs, c.lingerMs);
    if (c.start) {
        thread->start();
        ASSERT_TRUE(thread->waitStarted());
    }
    // The stop is sent before the clock starts, so only the helper's own wait is measured. On a
    // thread that was not started it just sets the flag.
    thread->stop();
    QElapsedTimer clock;
    clock.start();
    const bool ended = stopThreadWithin(*thread, c.boundMs, "TestThread");
    const qint64 took = clock.elapsed();

    EXPECT_EQ(ended, c.ends);
    EXPECT_LE(took, c.boundMs + kMarginMs);
    const QString line = QStringLiteral("thread TestThread did not end within %1 ms").arg(c.boundMs);
    // Reaching the bound must leave exactly one line, and an end in time none, so a silent timeout
    // fails as well as a false report.
    EXPECT_EQ(log.count(line), c.ends ? 0 : 1) << log.joined().toStdString();
    if (!c.ends) {
        EXPECT_TRUE(thread->isRunning());
    }

    // Later the thread ends by itself and its object goes safely.
    thread->release();
    // A second wait on the same thread must work after the first one timed out. For a thread that
    // already ended it returns true again.
    EXPECT_TRUE(stopThreadWithin(*thread, kLongMs, "TestThread"));
    // A thread that was not started has no pass to count, though the helper reports it as ended.
    EXPECT_EQ(thread->passes(), c.start ? 1 : 0);
    thread.reset();
}

INSTANTIATE_TEST_SUITE_P(Cases, StopWithin, ::testing::ValuesIn(kStopCases),
                         [](const ::testing::TestParamInfo<StopCase> &info) {
                             // GoogleTest takes only letters, digits and underscores in a case
                             // name, so "zero bound, never ends" becomes "zero_bound__never_ends".
                             std::string name;
                             // The cast keeps a negative char out of isalnum(), whose behaviour is
                             // undefined for such values.
                             for (const char *p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// A thread whose last steps write plain members, as run() bodies do, and that the owner
// reads and overwrites once a helper has seen it end. Qt's own wait can see the end through
// a lock of its own; without the published end, ThreadSanitizer reports these as races.
class LastWritesThread : public QThread
{
public:
    int written = 0;
    QByteArray scratch;

protected:
    void run() override
    {
        // Declared first so that it is destroyed last: its destructor runs after both writes
        // below. Declared after them, or as an unnamed temporary, it would not cover them in the
        // same way.
        const ThreadRunEnd runEnd;
        scratch = QByteArray(64, 'x');
        written = 42;
    }
};

struct JoinCase
{
    const char *label;
    void (*join)(QThread &);
};

// Each lambda captures nothing, so it converts to the plain function pointer. An assertion that
// fails inside one returns from that lambda only; the checks after the join still run.
const JoinCase kJoinCases[] = {
    {"stopThreadWithin", [](QThread &t) { ASSERT_TRUE(stopThreadWithin(t, kLongMs, "LastWritesThread")); }},
    {"joinBeforeDestruction", [](QThread &t) { joinBeforeDestruction(t, kLongMs, "LastWritesThread"); }},
};

class JoinEdge : public ::testing::TestWithParam<JoinCase>
{
};

TEST_P(JoinEdge, WhatRunWroteLastIsSeenAfterTheJoin)
{
    // A new thread each time, since the order of the last writes and the join can differ from one
    // run to the next.
    for (int pass = 0; pass < 20; ++pass) {
        LastWritesThread thread;
        thread.start();
        // Ended before the wait, so Qt's wait takes its quick path, the one the sanitizer
        // cannot follow.
        QElapsedTimer elapsed;
        elapsed.start();
        while (!thread.isFinished() && elapsed.elapsed() < kLongMs)
            QThread::msleep(1);
        GetParam().join(thread);
        EXPECT_EQ(thread.written, 42);
        EXPECT_EQ(thread.scratch.size(), 64);
        // The owner writes too, because a write that is not ordered after the thread's own write
        // is a race even if the values read above were right.
        thread.written = 0;
        thread.scratch = QByteArray();
    }
}

INSTANTIATE_TEST_SUITE_P(Helpers, JoinEdge, ::testing::ValuesIn(kJoinCases),
                         [](const ::testing::TestParamInfo<JoinCase> &info) { return std::string(info.param.label); });

TEST(JoinBeforeDestruction, WaitsOnPastTheBoundWithALineEachRound)
{
    LogCapture log;
    // With a 500 ms linger and 200 ms rounds, the bound is reached at about 200 and 400 ms, so two
    // lines are usual. The limits of 1 and 3 leave room for a late start of the wait or a late end
    // of the thread.
    auto thread = std::make_unique<TestThread>(false, 500);
    thread->start();
    ASSERT_TRUE(thread->waitStarted());
    thread->stop();
    joinBeforeDestruction(*thread, 200, "TestThread");
    EXPECT_TRUE(thread->isFinished());
    EXPECT_EQ(thread->passes(), 1);
    // The text is cut before the round number, so lines of different rounds are counted together.
    const int rounds = log.count(QStringLiteral("thread TestThread did not end within 200 ms (round"));
    EXPECT_GE(rounds, 1) << log.joined().toStdString();
    EXPECT_LE(rounds, 3) << log.joined().toStdString();
    // Cleared so that the check below sees only what the destructor's join logs, which for an
    // ended thread must be nothing.
    log.clear();
    thread.reset();
    EXPECT_FALSE(log.contains(QStringLiteral("did not end"))) << log.joined().toStdString();
}

TEST(ThreadStop, AskedFromTheThreadItselfNeverWaits)
{
    LogCapture log;
    class SelfStopper : public QThread
    {
    public:
        // Starts at -1, so a body that did not run cannot be taken for a refused wait, which is 0.
        std::atomic<int> result{-1};

    protected:
        void run() override
        {
            // A thread waiting for its own end would sit out the whole bound. The helper must
            // return false at once, and the next one must return without looping.
            result = stopThreadWithin(*this, kLongMs, "SelfStopper") ? 1 : 0;
            joinBeforeDestruction(*this, kLongMs, "SelfStopper");
        }
    } thread;
    QElapsedTimer clock;
    clock.start();
    thread.start();
    ASSERT_TRUE(stopThreadWithin(thread, kLongMs, "SelfStopper"));
    // 2000 ms is far below the 60000 ms bound, so a single real wait by the thread on itself would
    // fail here.
    EXPECT_LT(clock.elapsed(), kMarginMs * 4);
    EXPECT_EQ(thread.result.load(), 0);
    // Two lines, one from each helper called in run().
    EXPECT_EQ(log.count(QStringLiteral("thread SelfStopper asked to wait for itself")), 2) << log.joined().toStdString();
}

TEST(RetireThread, AThreadThatOverranGoesOnceItHasEnded)
{
    LogCapture log;
    QObject owner;
    auto *thread = new TestThread(true, 0);
    // Given a parent on purpose: an owner deletes its children, and destroying a QThread that
    // still runs aborts the program. The hand-over must therefore take the thread out of its
    // parent.
    thread->setParent(&owner);
    thread->start();
    ASSERT_TRUE(thread->waitStarted());
    thread->stop();
    ASSERT_FALSE(stopThreadWithin(*thread, 50, "TestThread"));
    // Becomes null when the object is deleted. After the hand-over the tests ask it, since the raw
    // pointer may dangle.
    QPointer<TestThread> watch(thread);
    retireThread(thread, "TestThread");
    EXPECT_EQ(thread->parent(), nullptr);
    EXPECT_TRUE(log.contains(QStringLiteral("thread TestThread handed over, deleted once it has ended")));

    // Still running: not deleted however often the event loop turns.
    QCoreApplication::processEvents();
    // Deferred deletes are sent explicitly because processEvents() does not deliver them here,
    // with no event loop running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(watch.isNull());
    EXPECT_TRUE(watch->isRunning());

    watch->release();
    QElapsedTimer clock;
    clock.start();
    // The end of the thread and its deletion come at no fixed time, so the loop turns events until
    // the pointer is null or the long limit is reached.
    while (!watch.isNull() && clock.elapsed() < kLongMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(watch.isNull());
}

TEST(RetireThread, AThreadAlreadyEndedGoesAtTheNextTurn)
{
    // It has no parent and has already ended when handed over, so a single turn of events must be
    // enough, without the loop used above.
    auto *thread = new TestThread(false, 0);
    thread->start();
    ASSERT_TRUE(thread->waitStarted());
    thread->stop();
    ASSERT_TRUE(stopThreadWithin(*thread, kLongMs, "TestThread"));
    QPointer<TestThread> watch(thread);
    retireThread(thread, "TestThread");
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

// What a JoinableWorker's body shares with the test: it starts, waits to be told to stop
// (or, hanging, to be released), lingers, then writes its last steps.
struct WorkerState
{
    std::mutex lock;
    std::condition_variable changed;
    bool started = false;
    bool stop = false;
    bool released = false;
    int passes = 0; // plain: written by the body's last step, read after the join

    // Takes a pointer to the member, so stop and released share one setter with the same lock and
    // notification.
    void set(bool WorkerState::*flag)
    {
        std::lock_guard<std::mutex> guard(lock);
        this->*flag = true;
        changed.notify_all();
    }
    TestWait::Outcome waitStarted()
    {
        std::unique_lock<std::mutex> guard(lock);
        return {changed.wait_for(guard, std::chrono::milliseconds(kLongMs), [this] { return started; }), kLongMs};
    }
};

// The body holds its own shared pointer to the state, so the flags and the mutex outlive a test
// that returns while the body still runs.
std::function<void()> workerBody(const std::shared_ptr<WorkerState> &state, bool hangs, int lingerMs)
{
    return [state, hangs, lingerMs] {
        {
            // Held only in this inner block, so the linger below does not block set().
            std::unique_lock<std::mutex> guard(state->lock);
            state->started = true;
            state->changed.notify_all();
            state->changed.wait(guard, [&] { return state->stop && (!hangs || state->released); });
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(lingerMs));
        // Done without the lock: the test may read it only after a successful join, which orders
        // this write before the read.
        ++state->passes;
    };
}

// Like the QThread cases, but the late one lingers 900 ms, so about 750 ms remain after its 150 ms
// bound for the checks on a running worker.
const StopCase kJoinWithinCases[] = {
    {"never started", false, false, 0, 200, true},
    {"ends at once", true, false, 0, 2000, true},
    {"ends within the bound", true, false, 100, 2000, true},
    {"ends after the bound", true, false, 900, 150, false},
    {"never ends", true, true, 0, 200, false},
    {"zero bound, never ends", true, true, 0, 0, false},
};

class JoinWithin : public ::testing::TestWithParam<StopCase>
{
};

TEST_P(JoinWithin, ReturnsWithinItsBoundAndLogsWhenReached)
{
    const StopCase &c = GetParam();
    LogCapture log;
    auto state = std::make_shared<WorkerState>();
    auto worker = std::make_unique<JoinableWorker>("TestWorker");
    if (c.start) {
        ASSERT_TRUE(worker->start(workerBody(state, c.hangs, c.lingerMs)));
        ASSERT_TRUE(state->waitStarted()) << "worker did not start within " << kLongMs << " ms";
    }
    state->set(&WorkerState::stop);
    QElapsedTimer clock;
    clock.start();
    const bool ended = worker->joinWithin(c.boundMs);
    const qint64 took = clock.elapsed();

    EXPECT_EQ(ended, c.ends);
    EXPECT_LE(took, c.boundMs + kMarginMs);
    const QString line = QStringLiteral("thread TestWorker did not end within %1 ms; left running").arg(c.boundMs);
    EXPECT_EQ(log.count(line), c.ends ? 0 : 1) << log.joined().toStdString();
    // A timed-out join leaves the thread attached, so it can be joined again later. After a
    // successful join, or with no start at all, nothing is left to join.
    EXPECT_EQ(worker->joinable(), !c.ends);
    if (!c.ends) {
        EXPECT_FALSE(worker->ended());
        // Refused while it runs: a second body would share nothing safely with the first.
        EXPECT_FALSE(worker->start([] {}));
    } else {
        // Read only in this branch: after a timeout the body may still be writing the plain
        // counter.
        EXPECT_EQ(state->passes, c.start ? 1 : 0);
    }

    // Later the thread ends by itself; what it wrote last is seen and its owner goes safely.
    state->set(&WorkerState::released);
    // Drops the line of the first, timed-out wait, so the last check covers just the second join
    // and the destruction.
    log.clear();
    EXPECT_TRUE(worker->joinWithin(kLongMs)) << "worker did not end within " << kLongMs << " ms";
    EXPECT_EQ(state->passes, c.start ? 1 : 0);
    worker.reset();
    EXPECT_FALSE(log.contains(QStringLiteral("did not end"))) << log.joined().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinWithin, ::testing::ValuesIn(kJoinWithinCases),
                         [](const ::testing::TestParamInfo<StopCase> &info) {
                             std::string name;
                             for (const char *p = info.param.label; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

TEST(JoinableWorker, DestructionWaitsOnPastTheBoundWithALineEachRound)
{
    LogCapture log;
    auto state = std::make_shared<WorkerState>();
    {
        // The second argument is the length of one round of the destructor's wait. The inner block
        // ends the worker's life before the state is checked.
        JoinableWorker worker("TestWorker", 200);
        ASSERT_TRUE(worker.start(workerBody(state, false, 500)));
        ASSERT_TRUE(state->waitStarted()) << "worker did not start within " << kLongMs << " ms";
        state->set(&WorkerState::stop);
    }
    // The counter is plain, so reading it here relies on the destructor having joined the thread
    // rather than left it running.
    EXPECT_EQ(state->passes, 1);
    const int rounds = log.count(QStringLiteral("thread TestWorker did not end within 200 ms (round"));
    EXPECT_GE(rounds, 1) << log.joined().toStdString();
    EXPECT_LE(rounds, 3) << log.joined().toStdString();
}

TEST(JoinableWorker, AskedFromItsOwnThreadNeverWaits)
{
    LogCapture log;
    JoinableWorker worker("SelfJoiner");
    std::atomic<int> result{-1};
    std::mutex lock;
    std::unique_lock<std::mutex> held(lock); // the body waits until start() has stored the thread
    ASSERT_TRUE(worker.start([&] {
        std::lock_guard<std::mutex> guard(lock);
        result = worker.joinWithin(kLongMs) ? 1 : 0;
    }));
    // From here the body can go on and ask to join itself. That call must return false and leave
    // the thread joinable for the wait below.
    held.unlock();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(worker.joinWithin(kLongMs)) << "worker did not end within " << kLongMs << " ms";
    EXPECT_LT(clock.elapsed(), kMarginMs * 4);
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(log.count(QStringLiteral("thread SelfJoiner asked to wait for itself")), 1) << log.joined().toStdString();
}

// Pool waits: bounded, with the same line when the bound is reached.
TEST(PoolWait, ReturnsWithinItsBoundAndLogsWhenReached)
{
    LogCapture log;
    QThreadPool pool;
    auto state = std::make_shared<WorkerState>();
    // Hangs until released, so the first pool wait is sure to reach its bound however fast the
    // machine is.
    const auto body = workerBody(state, true, 0);
    pool.start(QRunnable::create([body] { body(); }));
    ASSERT_TRUE(state->waitStarted()) << "task did not start within " << kLongMs << " ms";
    state->set(&WorkerState::stop);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(waitForPoolWithin(pool, 150, "TestPool"));
    EXPECT_LE(clock.elapsed(), 150 + kMarginMs);
    EXPECT_EQ(log.count(QStringLiteral("thread TestPool did not end within 150 ms; left running")), 1)
        << log.joined().toStdString();
    state->set(&WorkerState::released);
    log.clear();
    // The task was released just before, so the drain may end within its first 100 ms round or
    // just after it; that is why one round line is allowed but not required.
    drainPoolBeforeDestruction(pool, 100, "TestPool");
    EXPECT_EQ(state->passes, 1);
    EXPECT_LE(log.count(QStringLiteral("thread TestPool did not end within 100 ms (round")), 1);
    // A zero bound gives the pool no time to finish, so true means that it was already empty.
    EXPECT_TRUE(waitForPoolWithin(pool, 0, "TestPool")) << "the pool still held a task after its drain";
}

} // namespace
