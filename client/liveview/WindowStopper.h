#pragma once

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <vector>

class QThread;

// Waits for a closed window's threads off the GUI thread. The window asks its threads to
// stop (run flags, wake-ups) and hands them here; a worker of this object's own waits until
// they have ended, and for what else the stop waits on (the session's links and writer), then
// the window's finish runs back on this object's thread, where the threads' objects belong,
// to release them. Stops handed on while one is in flight run after it, in order.
class WindowStopper : public QObject
{
    Q_OBJECT

public:
    // `logRoundMs`: how long the worker waits for a thread between its log lines.
    explicit WindowStopper(int logRoundMs, QObject *parent = nullptr);
    // Waits for a worker still waiting (its threads belong to the owner, which goes with it).
    ~WindowStopper() override;

    // The threads, already asked to stop, stay alive until `finish` has run (or this object
    // is destroyed, whichever comes first). `finish` runs on this object's thread once all
    // have ended, unless `context` went first.
    void stop(std::vector<QThread *> threads, QObject *context, std::function<void()> finish);
    // The same, and `wait` runs on the worker once the threads have ended: a wait of another
    // kind, which bounds and logs its own waits. What it waits on stays alive as the threads do.
    void stop(std::vector<QThread *> threads, std::function<void()> wait, QObject *context,
              std::function<void()> finish);
    // Runs `next` on this object's thread once no stop is in flight: at once when none is.
    void whenStopped(QObject *context, std::function<void()> next);
    bool stopping() const { return m_worker != nullptr || !m_jobs.empty(); }

signals:
    // Every stop handed on so far has ended and finished.
    void stopped();

private:
    struct Job
    {
        std::vector<QThread *> threads;
        std::function<void()> wait;
        QPointer<QObject> context;
        std::function<void()> finish;
    };
    struct Waiter
    {
        QPointer<QObject> context;
        std::function<void()> next;
    };
    void startNext();
    void workerEnded();

    const int m_logRoundMs;
    std::deque<Job> m_jobs;
    std::vector<Waiter> m_waiters;
    QThread *m_worker = nullptr;
};
