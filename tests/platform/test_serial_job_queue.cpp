#include "SerialJobQueue.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using End = SerialJobQueue::End;
constexpr int kWaitMs = 60000;

// A door the test opens; jobs wait at it.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        m_changed.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait(guard, [this] { return m_open; });
    }
    // The first job at the door says so.
    void arrive()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_arrived = true;
        m_changed.notify_all();
    }
    TestWait::Outcome waitArrived()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return {m_changed.wait_for(guard, std::chrono::milliseconds(kWaitMs), [this] { return m_arrived; }), kWaitMs};
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
    bool m_arrived = false;
};

// What the jobs and ends did, in order, with the thread of each end.
struct Log
{
    std::mutex lock;
    std::vector<std::string> events;
    std::vector<std::thread::id> endThreads;

    std::condition_variable added;

    void add(const std::string &e, bool isEnd = false)
    {
        std::lock_guard<std::mutex> guard(lock);
        events.push_back(e);
        if (isEnd)
            endThreads.push_back(std::this_thread::get_id());
        added.notify_all();
    }
    bool waitForAny()
    {
        std::unique_lock<std::mutex> guard(lock);
        return added.wait_for(guard, std::chrono::milliseconds(kWaitMs), [this] { return !events.empty(); });
    }
    std::vector<std::string> snapshot()
    {
        std::lock_guard<std::mutex> guard(lock);
        return events;
    }
};

const char *name(End e)
{
    switch (e) {
    case End::Done:
        return "done";
    case End::Failed:
        return "failed";
    case End::Cancelled:
        return "cancelled";
    }
    return "?";
}

SerialJobQueue::EndHandler endInto(Log &log, const std::string &job)
{
    return [&log, job](End e) { log.add(job + " " + name(e), true); };
}

// A job that waits at `gate` (after saying it arrived), reports `stopping` and then gives up
// when it is set.
SerialJobQueue::Work blocked(Log &log, Gate &gate, const std::string &job)
{
    return [&log, &gate, job](const std::atomic<bool> &stopping) {
        gate.arrive();
        gate.pass();
        log.add(job + (stopping ? " ran, stopping" : " ran"));
        return !stopping;
    };
}

} // namespace

TEST(SerialJobQueue, EveryJobEndsOnceInOrder)
{
    struct Case
    {
        const char *name;
        SerialJobQueue::Work work;
        const char *end;
    };
    const Case cases[] = {
        {"done", [](const std::atomic<bool> &) { return true; }, "done"},
        {"failed", [](const std::atomic<bool> &) { return false; }, "failed"},
        {"throws", [](const std::atomic<bool> &) -> bool { throw std::runtime_error("camera"); }, "failed"},
        {"no work", {}, "cancelled"},
    };
    Log log;
    SerialJobQueue queue;
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        queue.post(c.work, endInto(log, c.name));
        expected.push_back(std::string(c.name) + " " + c.end);
    }
    ASSERT_TRUE(queue.waitForIdle(kWaitMs)) << "the jobs did not run within " << kWaitMs << " ms";
    std::vector<std::string> got = log.snapshot();
    std::vector<std::thread::id> threads = log.endThreads;
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_EQ(threads.size(), got.size());
    // The empty job is cancelled at once on the posting thread, whenever the worker gets to
    // the others; those end in their order, on the worker.
    const auto empty = std::find(got.begin(), got.end(), "no work cancelled");
    ASSERT_NE(empty, got.end());
    const auto at = empty - got.begin();
    EXPECT_EQ(threads[size_t(at)], std::this_thread::get_id());
    got.erase(empty);
    threads.erase(threads.begin() + at);
    expected.pop_back();
    EXPECT_EQ(got, expected);
    for (const std::thread::id &t : threads)
        EXPECT_NE(t, std::this_thread::get_id());
}

// stop() lets the running job finish; detach() does not wait for it. Both cancel the queued
// jobs, and the queue takes no more.
TEST(SerialJobQueue, StopAndDetachCancelTheQueuedJobs)
{
    struct Case
    {
        const char *name;
        bool detach;
    };
    for (const Case c : {Case{"stop", false}, Case{"detach", true}}) {
        SCOPED_TRACE(c.name);
        Log log;
        Gate gate;
        auto queue = std::make_unique<SerialJobQueue>();
        queue->post(blocked(log, gate, "slow"), endInto(log, "slow"));
        queue->post([&log](const std::atomic<bool> &) { log.add("queued ran"); return true; }, endInto(log, "queued"));
        bool plainRan = false;
        queue->post([&plainRan] { plainRan = true; });
        ASSERT_TRUE(gate.waitArrived()) << "the first job did not start within " << kWaitMs << " ms";
        std::atomic<bool> lastRan{false};
        std::thread::id lastThread;
        if (c.detach) {
            // Returns while the running job still waits at the gate.
            queue->detach([&] {
                lastThread = std::this_thread::get_id();
                log.add("last");
                lastRan = true;
            });
            EXPECT_EQ(log.snapshot(), std::vector<std::string>{"queued cancelled"});
            queue->post([](const std::atomic<bool> &) { return true; }, endInto(log, "late"));
            queue.reset(); // nor does the destructor wait
            gate.open();
            ASSERT_TRUE(SerialJobQueue::waitForDetached(kWaitMs)) << "the worker did not end within " << kWaitMs << " ms";
            EXPECT_TRUE(lastRan);
            EXPECT_NE(lastThread, std::this_thread::get_id());
            EXPECT_EQ(log.snapshot(), (std::vector<std::string>{"queued cancelled", "late cancelled", "slow ran, stopping",
                                                                "slow cancelled", "last"}));
        } else {
            // The gate opens once the queued job is cancelled, while stop() waits.
            std::thread opener([&gate, &log] {
                log.waitForAny();
                gate.open();
            });
            queue->stop();
            opener.join();
            // The running job finished before stop() returned; its end came after the cancels.
            const std::vector<std::string> got = log.snapshot();
            ASSERT_EQ(got.size(), 3u);
            EXPECT_EQ(got[0], "queued cancelled");
            EXPECT_EQ(got[1], "slow ran, stopping");
            EXPECT_EQ(got[2], "slow cancelled");
            queue->post([](const std::atomic<bool> &) { return true; }, endInto(log, "late"));
            EXPECT_EQ(log.snapshot().back(), "late cancelled");
        }
        EXPECT_FALSE(plainRan);
    }
}

TEST(SerialJobQueue, DetachWithoutARunningJobRunsLastAtOnce)
{
    struct Case
    {
        const char *name;
        bool startWorker;
    };
    for (const Case c : {Case{"never started", false}, Case{"idle worker", true}}) {
        SCOPED_TRACE(c.name);
        SerialJobQueue queue;
        if (c.startWorker) {
            queue.post([] {});
            ASSERT_TRUE(queue.waitForIdle(kWaitMs)) << "not within " << kWaitMs << " ms";
        }
        std::thread::id lastThread;
        queue.detach([&lastThread] { lastThread = std::this_thread::get_id(); });
        EXPECT_EQ(lastThread, std::this_thread::get_id());
        EXPECT_TRUE(SerialJobQueue::waitForDetached(kWaitMs)) << "the worker did not end within " << kWaitMs << " ms";
    }
}

// The last owner of a queue can go inside one of its own jobs: the queue is then released on
// its own worker, which must neither join itself nor use the gone queue.
TEST(SerialJobQueue, ReleasedFromItsOwnJob)
{
    struct Owner
    {
        SerialJobQueue queue;
        Gate *freed = nullptr;
        ~Owner()
        {
            queue.detach([freed = freed] { freed->arrive(); });
        }
    };
    Gate freed;
    Gate gate;
    Log log;
    auto owner = std::make_shared<Owner>();
    owner->freed = &freed;
    std::weak_ptr<Owner> weak = owner;
    owner->queue.post([keep = owner, &gate](const std::atomic<bool> &) mutable {
        gate.pass();
        keep.reset(); // the last owner
        return true;
    }, endInto(log, "own"));
    owner->queue.post([](const std::atomic<bool> &) { return true; }, endInto(log, "next"));
    owner.reset();
    EXPECT_FALSE(weak.expired());
    gate.open();
    ASSERT_TRUE(freed.waitArrived()) << "the queue's last step did not run within " << kWaitMs << " ms";
    ASSERT_TRUE(SerialJobQueue::waitForDetached(kWaitMs)) << "the worker did not end within " << kWaitMs << " ms";
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(log.snapshot(), (std::vector<std::string>{"next cancelled", "own done"}));
}
