#pragma once

#include <cstdint>

// Milliseconds since an arbitrary fixed point (the monotonic clock), truncated to 32 bits,
// as GetTickCount gives them on Windows: wraps about every 49.7 days.
uint32_t tickCount32();
