// The tests' bounded waits: what runs while they wait, and when they give up.
#include "WaitUntil.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <atomic>
#include <thread>

namespace {

using Wait = TestWait::Outcome (*)(const std::function<bool()> &, int);

constexpr int kLongMs = 60000; // waits that must not time out on a loaded machine
constexpr int kShortMs = 300; // waits that are meant to run out

TEST(WaitUntil, WithTheEventLoopQueuedCallsRun)
{
    // The call is queued for this same thread, so it can run only if the wait itself processes
    // events.
    for (Wait wait : {&TestWait::withEventLoop, &TestWait::withEventLoopAndDeletes}) {
        bool called = false;
        QObject context;
        QMetaObject::invokeMethod(&context, [&called] { called = true; }, Qt::QueuedConnection);
        EXPECT_TRUE(wait([&] { return called; }, kLongMs))
            << "a queued call did not run within " << kLongMs << " ms";
    }
}

TEST(WaitUntil, DeferredDeletesRunOnlyWhenAskedFor)
{
    QPointer<QObject> doomed = new QObject;
    doomed->deleteLater();
    // This wait has to come first: it must leave the delete pending, and the next one then carries
    // out that same delete.
    EXPECT_FALSE(TestWait::withEventLoop([&] { return doomed.isNull(); }, kShortMs));
    EXPECT_TRUE(TestWait::withEventLoopAndDeletes([&] { return doomed.isNull(); }, kLongMs))
        << "a deferred delete did not happen within " << kLongMs << " ms";
}

TEST(WaitUntil, WithoutTheEventLoopQueuedCallsWait)
{
    bool called = false;
    QObject context;
    QMetaObject::invokeMethod(&context, [&called] { called = true; }, Qt::QueuedConnection);
    EXPECT_FALSE(TestWait::withoutEventLoop([&] { return called; }, kShortMs));
    // Looks at the flag itself, after the wait has ended, to show that the call is still queued.
    EXPECT_FALSE(called);
    QCoreApplication::processEvents(); // leaves no call behind for the next test
}

TEST(WaitUntil, EachSeesAnotherThreadAndGivesUpOnlyAfterTheBound)
{
    const struct
    {
        const char *name;
        Wait wait;
    } cases[] = {
        {"with the event loop", &TestWait::withEventLoop},
        {"with the event loop and deferred deletes", &TestWait::withEventLoopAndDeletes},
        {"without the event loop", &TestWait::withoutEventLoop},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<bool> set{false};
        // The pause makes it likely that the first look finds the flag unset, so the wait has to
        // ask again.
        std::thread setter([&set] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            set = true;
        });
        EXPECT_TRUE(c.wait([&] { return set.load(); }, kLongMs))
            << "another thread's flag was not seen within " << kLongMs << " ms";
        // The thread uses set by reference, and destroying a thread that was not joined ends the
        // program.
        setter.join();

        QElapsedTimer clock;
        clock.start();
        int asked = 0;
        // The counter runs 1, 2, 3 and is never below zero, so the condition cannot be met and
        // asked tells how often it was tried.
        EXPECT_FALSE(c.wait([&] { return ++asked < 0; }, kShortMs));
        // Checks the lower bound alone, since a loaded machine may overrun it by any amount.
        EXPECT_GE(clock.elapsed(), kShortMs);
        // More than one try shows that the wait polls instead of sleeping once for the whole
        // bound.
        EXPECT_GT(asked, 1);
    }
}

// A wait that ran out names its bound in the check's failure; one that was met reads as true.
TEST(WaitUntil, AWaitThatRanOutSaysItsBoundInTheFailure)
{
    // The inner failure is caught and does not fail this test; it passes only when the message
    // contains the given text.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(TestWait::withoutEventLoop([] { return false; }, 20)),
                            "Actual: false (not within 20 ms)");
    // The expected text runs across the end of the outcome into "no reply", so it also proves that
    // a streamed message still follows the outcome.
    EXPECT_NONFATAL_FAILURE(EXPECT_TRUE(TestWait::withEventLoop([] { return false; }, 20)) << "no reply",
                            "not within 20 ms)\nExpected: true\nno reply");
    const ::testing::AssertionResult met = TestWait::withEventLoopAndDeletes([] { return true; }, 20);
    EXPECT_TRUE(met);
    // The outcome can be used as a plain bool too, and with a bound of 0 an unmet condition gives
    // false.
    const bool asBool = TestWait::withoutEventLoop([] { return false; }, 0);
    EXPECT_FALSE(asBool);
}

} // namespace
