#include "SessionStop.h"

#include <utility>

SessionStop::Completion SessionStop::complete()
{
    if (!m_waited.exchange(false, std::memory_order_acquire)) {
        // A later stop keeps the alarm rule once the thread has ended.
        m_startAfterStop = false;
        return {};
    }
    Completion next;
    next.keepAlarm = std::exchange(m_keepAlarm, false);
    next.start = std::exchange(m_startAfterStop, false);
    return next;
}
