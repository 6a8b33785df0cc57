#include "OnvifDebug.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

namespace onvif {

void debugOut(const char *format, ...)
{
    char line[2048];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (n < 0)
        return;
    if (n >= static_cast<int>(sizeof line))
        n = sizeof line - 1;
    // One write per line so lines of parallel calls do not interleave.
    ssize_t written = write(STDERR_FILENO, line, static_cast<size_t>(n));
    (void)written;
}

} // namespace onvif
