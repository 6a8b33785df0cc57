#include "AbandonedWorkers.h"

#include <QCoreApplication>

#include <mutex>

namespace {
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
} // namespace

void AbandonedWorkers::add(std::vector<std::thread> &threads)
{
    std::lock_guard<std::mutex> guard(lock());
    static const bool registered = [] {
        qAddPostRoutine(&AbandonedWorkers::joinAll);
        return true;
    }();
    (void)registered;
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

void AbandonedWorkers::joinAll()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> guard(lock());
        threads.swap(list());
    }
    for (std::thread &t : threads)
        t.join();
}
