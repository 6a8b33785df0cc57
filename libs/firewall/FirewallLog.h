#pragma once

#include "DUZ_SDK_Firewall.h"

// The library's two kinds of lines: debug lines (standard error, the stand-in for the Windows
// debug output) and console lines (standard output), each also handed to the registered sink.
class FirewallLog
{
public:
    static void debug(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static void console(const char *format, ...) __attribute__((format(printf, 1, 2)));
    static void setSink(DuzFirewallLineSink sink);
};
