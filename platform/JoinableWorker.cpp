#include "JoinableWorker.h"

#include "ThreadStop.h"

#include <QDebug>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

// Shared with the thread, so marking the end never touches a freed owner.
struct JoinableWorker::End
{
    std::mutex lock;
    std::condition_variable changed;
    bool ended = false;

    bool waitFor(int ms)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::milliseconds(ms), [this] { return ended; });
    }
};

JoinableWorker::JoinableWorker(const char *name, int destructionRoundMs)
    : m_name(name), m_roundMs(std::max(destructionRoundMs, 1))
{
}

JoinableWorker::~JoinableWorker()
{
    if (isCurrentThread()) {
        m_thread.detach(); // gone from its own thread: the end it marks is shared
        return;
    }
    joinBeforeDestruction(m_roundMs);
}

bool JoinableWorker::start(std::function<void()> body)
{
    if (m_thread.joinable()) {
        if (!joinWithin(0)) {
            qWarning().noquote() << QStringLiteral("Reruvere-VID: thread %1 still running; not started again")
                                        .arg(QLatin1String(m_name));
            return false;
        }
    }
    auto end = std::make_shared<End>();
    m_end = end;
    m_thread = std::thread([end, body = std::move(body)]() mutable {
        body();
        body = nullptr; // what the body holds goes before the end is marked
        std::lock_guard<std::mutex> guard(end->lock);
        end->ended = true;
        end->changed.notify_all();
    });
    return true;
}

bool JoinableWorker::ended() const
{
    if (!m_end)
        return true;
    std::lock_guard<std::mutex> guard(m_end->lock);
    return m_end->ended;
}

bool JoinableWorker::isCurrentThread() const
{
    return m_thread.joinable() && m_thread.get_id() == std::this_thread::get_id();
}

bool JoinableWorker::askedFromItself() const
{
    if (!isCurrentThread())
        return false;
    logThreadAskedForItself(m_name);
    return true;
}

bool JoinableWorker::joinWithin(int ms)
{
    if (!m_thread.joinable())
        return true;
    if (askedFromItself())
        return false;
    const int bound = std::max(ms, 0);
    if (!m_end->waitFor(bound)) {
        logThreadLeftRunning(m_name, bound);
        return false;
    }
    m_thread.join(); // the end is marked: only the return is left
    return true;
}

void JoinableWorker::joinBeforeDestruction(int ms)
{
    if (!m_thread.joinable())
        return;
    if (askedFromItself())
        return;
    const int bound = std::max(ms, 1);
    for (int round = 1; !m_end->waitFor(bound); ++round)
        logThreadWaitedOn(m_name, bound, round);
    m_thread.join();
}

void JoinableWorker::detach()
{
    if (m_thread.joinable())
        m_thread.detach();
    m_end.reset();
}
