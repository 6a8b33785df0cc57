#pragma once

#include <cstdint>
#include <string>

// The library's texts arrive as zero-terminated UTF-16 (the Windows wide strings of its
// interface); lines and records hold UTF-8.
class Utf16Text
{
public:
    // Unpaired surrogates become U+FFFD. Reads at most maxUnits code units; null gives "".
    static std::string toUtf8(const uint16_t *text, size_t maxUnits = 32767);

    // Copies into a fixed buffer of size bytes (size > 0), cut at a character boundary.
    static void copyTo(const std::string &utf8, char *out, size_t size);
};
