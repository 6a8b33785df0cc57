#pragma once

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// The session's one file writer: radiometric pictures and MTS chunks are written in order on a
// single thread, so a session that saves often holds one thread and a flat memory however many
// saves it makes. The queue is bounded; a job that does not fit is refused with a log line and
// counted, and the session never waits for the disk.
class SessionWriter
{
public:
    static constexpr int kDefaultCapacity = 16;
    // Longest wait of finish() for the queued saves: a full queue of pictures on a slow disk.
    static constexpr int kFinishWaitMs = 10000;

    explicit SessionWriter(const QString &name, int capacity = kDefaultCapacity);
    ~SessionWriter();
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;

    // Queues a job; false (job dropped, counted) when the queue is full or finish() is under
    // way. The thread starts with the first job after construction or finish().
    bool post(std::function<void()> job);
    // Runs the jobs already queued, then ends the thread; waits at most `waitMs` for that. When
    // the bound is reached: a log line, false, and the thread goes on with the queue (posts are
    // refused until it has ended; the next finish or post after that joins it). The destructor
    // waits on in rounds, as the thread uses the writer to its end.
    bool finish(int waitMs = kFinishWaitMs);

    // Whether its thread is there (from the first job until a finish has joined it): a
    // finish would wait for it.
    bool active() const;
    int capacity() const { return m_capacity; }
    int pending() const;
    uint64_t dropped() const;
    uint64_t completed() const;

private:
    void run();
    // Under the lock, once the thread has left its loop: joins it, the writer is idle again.
    void joinEnded();

    const QString m_name;
    const int m_capacity;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_ended; // the thread has left its loop
    std::deque<std::function<void()>> m_jobs;
    std::thread m_thread;
    bool m_stopping = false;
    bool m_finishing = false; // finish() is under way or overran: posts are refused meanwhile
    bool m_threadEnded = false; // the thread has left its loop; only its return is left
    uint64_t m_dropped = 0;
    uint64_t m_completed = 0;
};
