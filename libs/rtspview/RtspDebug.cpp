/*
 * Formats a printf-style text into a 1024-byte buffer and hands it to standard error in a single
 * write.
 */
#include "RtspDebug.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

void rtspDebug(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0)
        return;
    // vsnprintf returns the full length wanted, so 1500 becomes 1023, the bytes really stored.
    if (n >= int(sizeof text))
        n = int(sizeof text) - 1;
    ssize_t ignored = ::write(2, text, size_t(n));
    (void)ignored;
}
