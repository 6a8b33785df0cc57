#include "ChannelLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace {
std::mutex g_hookLock;
std::function<void(const char *)> g_hook;
}

void ChannelLog(const char *format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    vsnprintf(line, sizeof line, format, args);
    va_end(args);
    fprintf(stderr, "%s\n", line);
    std::lock_guard<std::mutex> guard(g_hookLock);
    if (g_hook)
        g_hook(line);
}

void ChannelSetLogHook(std::function<void(const char *)> hook)
{
    std::lock_guard<std::mutex> guard(g_hookLock);
    g_hook = std::move(hook);
}
