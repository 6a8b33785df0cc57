#include "AbandonedWorkers.h"

#include <QCoreApplication>

#include <mutex>

namespace {
constexpr int kRoundMs = 1000;

std::mutex &lock()
{
    static std::mutex m;
    return m;
}
std::vector<std::thread> &list()
{
    static std::vector<std::thread> threads;
    return threads;
}
std::vector<std::unique_ptr<JoinableWorker>> &workers()
{
    static std::vector<std::unique_ptr<JoinableWorker>> left;
    return left;
}
// Under lock().
void registerOnce()
{
    static const bool registered = [] {
        qAddPostRoutine(&AbandonedWorkers::joinAll);
        return true;
    }();
    (void)registered;
}
} // namespace

void AbandonedWorkers::add(std::vector<std::thread> &threads)
{
    std::lock_guard<std::mutex> guard(lock());
    registerOnce();
    for (std::thread &t : threads)
        if (t.joinable())
            list().push_back(std::move(t));
    threads.clear();
}

void AbandonedWorkers::add(std::thread &thread)
{
    std::vector<std::thread> one;
    one.push_back(std::move(thread));
    add(one);
}

void AbandonedWorkers::add(std::unique_ptr<JoinableWorker> worker)
{
    if (!worker || !worker->joinable())
        return;
    std::lock_guard<std::mutex> guard(lock());
    registerOnce();
    workers().push_back(std::move(worker));
}

void AbandonedWorkers::joinAll()
{
    std::vector<std::thread> threads;
    std::vector<std::unique_ptr<JoinableWorker>> joinable;
    {
        std::lock_guard<std::mutex> guard(lock());
        threads.swap(list());
        joinable.swap(workers());
    }
    for (const std::unique_ptr<JoinableWorker> &worker : joinable)
        worker->joinBeforeDestruction(kRoundMs);
    // Plain threads carry no end mark, so their join has no bound.
    for (std::thread &t : threads)
        t.join();
}
