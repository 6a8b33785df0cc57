#include "FirewallLog.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
std::atomic<DuzFirewallLineSink> g_sink{nullptr};

void emit(int32_t kind, FILE *stream, const char *format, va_list args)
{
    // Most lines fit the stack buffer; a longer one (a long path) is formatted again in
    // full, so it keeps its end and its line end.
    char small[2048];
    va_list again;
    va_copy(again, args);
    const int needed = std::vsnprintf(small, sizeof small, format, args);
    std::vector<char> large;
    const char *line = small;
    if (needed >= int(sizeof small)) {
        large.resize(size_t(needed) + 1);
        std::vsnprintf(large.data(), large.size(), format, again);
        line = large.data();
    }
    va_end(again);
    if (needed < 0)
        return;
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
