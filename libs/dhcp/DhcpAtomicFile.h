#pragma once

#include <string>

// Whole-file reads and atomic replacement: the new contents go to "<path>.tmp" in the same
// folder, are flushed to disk and then renamed over the old file, so a crash or a full disk
// during a save never leaves a truncated settings or history file behind.
class DhcpAtomicFile
{
public:
    // False when the file cannot be opened or read; at most maxBytes are accepted.
    static bool read(const std::string &path, std::string &out, size_t maxBytes = 16u << 20);
    static bool write(const std::string &path, const std::string &data);
};
