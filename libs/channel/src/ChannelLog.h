#pragma once

#include <functional>

// Debug output of the library: one line of at most 511 characters to standard error
// (the platform's debug-output channel), plus an optional in-process hook for tests.
void ChannelLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Internal test hook; null clears it. Not exported.
void ChannelSetLogHook(std::function<void(const char *)> hook);
