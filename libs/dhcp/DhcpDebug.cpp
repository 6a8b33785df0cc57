#include "DhcpDebug.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<DhcpDebugSink> g_sink{nullptr};
}

void DhcpDebug::write(const char *format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    std::fputs(line, stderr);
    if (DhcpDebugSink sink = g_sink.load())
        sink(line);
}

void DhcpDebug::setSink(DhcpDebugSink sink)
{
    g_sink.store(sink);
}
