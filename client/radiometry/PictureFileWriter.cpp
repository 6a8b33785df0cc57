/*
 * Puts picture bytes on disk from one background thread and lets readers wait until a path is no
 * longer being written. A write raises the path's count in the pending table and queues a job
 * under one mutex; the worker takes jobs from the front, writes them with the mutex released, then
 * lowers the count and fulfils the job's future. The waits sleep on the condition signalled after
 * each job, so they cover queued and running writes alike.
 */
#include "PictureFileWriter.h"

#include "AtomicFileWrite.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <chrono>

PictureFileWriter &PictureFileWriter::instance()
{
    static PictureFileWriter writer;
    return writer;
}

PictureFileWriter::~PictureFileWriter()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (!m_thread.joinable())
        return;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait tests the worker's own end flag, not an empty queue: the queue is already empty
        // while the last job is still being written.
        for (int round = 1; !m_ended.wait_for(lock, std::chrono::milliseconds(kStopRoundMs), [this] { return m_workerEnded; });
             ++round)
            qWarning().noquote() << QStringLiteral("Reruvere-VID: picture writer did not end within %1 ms (round %2, %3 "
                                                   "writes queued); waited for on, it uses the writer to its end")
                                        .arg(kStopRoundMs)
                                        .arg(round)
                                        .arg(m_jobs.size());
    }
    m_thread.join(); // past its loop: only its return is left
}

QString PictureFileWriter::keyOf(const QString &path) { return QFileInfo(path).absoluteFilePath(); }

std::shared_future<bool> PictureFileWriter::write(const QString &path, QByteArray bytes)
{
    Job job{keyOf(path), path, std::move(bytes), {}};
    // The future has to be taken before the job, with its promise, is moved into the queue.
    std::shared_future<bool> result = job.done.get_future().share();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_pending[job.key];
        m_jobs.push_back(std::move(job));
        // Tested under the mutex, so two first writers cannot both start a worker.
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
    return result;
}

void PictureFileWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            // Stopping, and every queued write has been done.
            m_workerEnded = true;
            m_ended.notify_all();
            return;
        }
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        lock.unlock();

        QString error;
        const bool ok = AtomicFileWrite::writeViaTemp(job.path, job.path + QStringLiteral(".tmp"),
                                                      job.bytes.constData(), job.bytes.size(), &error);
        if (!ok)
            qWarning().noquote() << QStringLiteral("Reruvere-VID: Saving picture failed, previous file kept: %1 (%2)")
                                        .arg(job.path, error);
        job.bytes = QByteArray(); // released here, before the write counts as ended

        lock.lock();
        auto it = m_pending.find(job.key);
        // With two writes queued for one path the first lowers the count from 2 to 1 and the entry
        // stays, so waiters hold until the second has ended.
        if (it != m_pending.end() && --it.value() <= 0)
            m_pending.erase(it);
        // Set after the count is lowered and under the same lock, so a caller woken by the future
        // finds this write no longer pending.
        job.done.set_value(ok);
        m_ended.notify_all();
    }
}

// A failed write also ends the wait with true; only the future tells success from failure. A
// negative time counts as 0 and just tests the current state.
bool PictureFileWriter::waitFor(const QString &path, int ms)
{
    const QString key = keyOf(path);
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_ended.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), [&] { return !m_pending.contains(key); }))
        return true;
    qWarning().noquote() << QStringLiteral("Reruvere-VID: picture writer still writing %1 after %2 ms; not waited for on")
                                .arg(path)
                                .arg(std::max(ms, 0));
    return false;
}

bool PictureFileWriter::waitForAll(int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_ended.wait_for(lock, std::chrono::milliseconds(std::max(ms, 0)), [this] { return m_pending.isEmpty(); }))
        return true;
    qWarning().noquote() << QStringLiteral("Reruvere-VID: picture writer still has %1 writes after %2 ms; not waited for on")
                                .arg(m_jobs.size())
                                .arg(std::max(ms, 0));
    return false;
}
