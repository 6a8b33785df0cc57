#include "ThreadWakeup.h"

void ThreadWakeup::notify()
{
    if (!m_waiting.load())
        return;
    // Taken so the notice cannot fall between the reader's check and its sleep.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake.notify_all();
}

void ThreadWakeup::raise()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_raised = true;
    m_wake.notify_all();
}
