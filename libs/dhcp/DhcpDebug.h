#pragma once

#include "DUZ_SDK_DHCP.h"

// The library's diagnostic output: every line goes to standard error (the stand-in for the
// Windows debug output) and to the sink a caller registered, so tests can read exact lines.
class DhcpDebug
{
public:
    // printf-style; the text is expected to carry its own "DUZ-DHCP: " prefix and line end.
    static void write(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static void setSink(DhcpDebugSink sink);
};
