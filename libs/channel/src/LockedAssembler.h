#pragma once

#include "ReplyFrameAssembler.h"

#include <cstdint>
#include <mutex>

// A reply assembler shared by a receiving thread (push) and a handling thread (pop).
struct LockedAssembler
{
    std::mutex mutex;
    ReplyFrameAssembler assembler;

    int push(const void *bytes, long count)
    {
        std::lock_guard<std::mutex> guard(mutex);
        return assembler.push(bytes, count);
    }
    // Length of the message copied into `out` (room for 1 MiB), or -1 when none is complete.
    long pop(uint8_t *out, uint32_t *code)
    {
        std::lock_guard<std::mutex> guard(mutex);
        uint32_t length = 0;
        if (assembler.pop(out, &length, code) < 0)
            return -1;
        return long(length);
    }
};
