#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

// Durable picture file writes off the caller's thread: the bytes go to the path with ".tmp"
// appended, are flushed to disk and renamed over the path, on one worker thread in the order
// they were queued. Until a queued write has ended its path counts as pending; readers wait
// for it (waitFor) so nothing reads a file that is still being written. A failed write is
// logged and leaves the previous file as it was; its future says false.
class PictureFileWriter
{
public:
    // The program-wide writer; at exit it finishes every queued write.
    static PictureFileWriter &instance();

    // Rounds of the wait for the worker when the writer goes: the worker uses the writer to its
    // end, so it is waited for on, with a log line each round.
    static constexpr int kStopRoundMs = 10000;

    PictureFileWriter() = default;
    ~PictureFileWriter();
    PictureFileWriter(const PictureFileWriter &) = delete;
    PictureFileWriter &operator=(const PictureFileWriter &) = delete;

    // The writer takes the bytes over (pass a temporary or std::move: nothing is shared
    // between the threads).
    std::shared_future<bool> write(const QString &path, QByteArray bytes);
    // Bound of a wait for writes to end; a disk that slow gets a log line and false.
    static constexpr int kWaitMs = 10000;
    // True once no write to the path is queued or running; false (a log line) when `ms` ran out.
    bool waitFor(const QString &path, int ms = kWaitMs);
    bool waitForAll(int ms = kWaitMs);

private:
    struct Job
    {
        QString key;
        QString path;
        QByteArray bytes;
        std::promise<bool> done;
    };
    void run();
    static QString keyOf(const QString &path);

    // Standard locks rather than Qt's: ThreadSanitizer sees these.
    std::mutex m_mutex;
    std::condition_variable m_wake;  // a job was queued, or the writer stops
    std::condition_variable m_ended; // a job has ended
    std::deque<Job> m_jobs;
    QHash<QString, int> m_pending; // queued or running writes per absolute path
    bool m_stopping = false;
    bool m_workerEnded = false; // the worker has left its loop and no longer uses the writer
    std::thread m_thread;       // started with the first write
};
