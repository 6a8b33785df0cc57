#pragma once
// A program-wide sink that one thread sets or clears while others call it: each caller takes a
// whole copy under the lock, which stays valid while the sink is replaced or cleared meanwhile.
#include <memory>
#include <mutex>
#include <utility>

template <class Sink>
class SharedSink
{
public:
    // An empty sink clears it.
    void set(Sink sink)
    {
        std::shared_ptr<const Sink> next;
        if (sink)
            next = std::make_shared<const Sink>(std::move(sink));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sink = std::move(next);
    }
    // The sink as it is now; null when none is set.
    std::shared_ptr<const Sink> get() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sink;
    }

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<const Sink> m_sink;
};
