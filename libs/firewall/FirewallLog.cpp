#include "FirewallLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace {
std::atomic<DuzFirewallLineSink> g_sink{nullptr};

void emit(int32_t kind, FILE *stream, const char *format, va_list args)
{
    char line[2048];
    std::vsnprintf(line, sizeof line, format, args);
    std::fputs(line, stream);
    std::fflush(stream);
    if (DuzFirewallLineSink sink = g_sink.load())
        sink(kind, line);
}
}

void FirewallLog::debug(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    emit(DUZ_FIREWALL_LINE_DEBUG, stderr, format, args);
    va_end(args);
}

void FirewallLog::console(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    emit(DUZ_FIREWALL_LINE_CONSOLE, stdout, format, args);
    va_end(args);
}

void FirewallLog::setSink(DuzFirewallLineSink sink)
{
    g_sink.store(sink);
}
