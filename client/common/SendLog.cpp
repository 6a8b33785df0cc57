#include "SendLog.h"

#include <atomic>

namespace {
std::atomic<SendLog *> g_sendLog{nullptr};

struct SendLogHolder
{
    ~SendLogHolder() { delete g_sendLog.exchange(nullptr); }
};
}

SendLog *SendLog::instance()
{
    // The function-local static gives a once-only, thread-safe creation.
    static SendLogHolder holder = [] {
        g_sendLog.store(new SendLog);
        return SendLogHolder();
    }();
    (void)holder;
    return g_sendLog.load();
}

void SendLog::destroyInstance()
{
    delete g_sendLog.exchange(nullptr);
}

void SendLog::newConnection()
{
}

void SendLog::send(const QString &message)
{
    Q_UNUSED(message)
}
