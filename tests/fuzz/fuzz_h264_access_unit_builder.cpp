// Fuzz target: an Annex-B H.264 byte stream fed in pieces (the first byte sets their size)
// to the raw-stream recorder's access unit builder. Every sample it hands out must be a
// chain of length-prefixed NAL units filling it exactly, and parameter sets not empty.
#include "H264AccessUnitBuilder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t piece = 1 + data[0];
    H264AccessUnitBuilder builder;
    auto parameterSet = [](const uint8_t *nal, int length) {
        if (!nal || length < 1)
            abort();
    };
    builder.onSps = parameterSet;
    builder.onPps = parameterSet;
    builder.onAccessUnit = [](const H264AccessUnitBuilder::AccessUnit &au) {
        const std::vector<uint8_t> &s = au.sample;
        size_t pos = 0;
        while (pos + 4 <= s.size()) {
            const size_t len = (size_t(s[pos]) << 24) | (size_t(s[pos + 1]) << 16) | (size_t(s[pos + 2]) << 8) | s[pos + 3];
            if (len < 1 || len > s.size() - pos - 4)
                abort();
            pos += 4 + len;
        }
        if (pos != s.size() || s.empty())
            abort();
    };
    for (size_t at = 1; at < size; at += piece)
        builder.Feed(data + at, size - at < piece ? size - at : piece);
    builder.Finish();
    return 0;
}
