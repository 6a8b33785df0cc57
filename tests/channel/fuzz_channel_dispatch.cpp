// Reply table under arbitrary replies: the first 2 bytes choose a reply code from the table
// (or give one), the rest is the message, in a buffer of exactly its length.
#include "ChannelContext.h"
#include "ChannelDispatch.h"
#include "ChannelLog.h"

#include <cstring>
#include <memory>

namespace {
const uint32_t kCodes[] = {1, 2, 4, 0x111B, 0x1101, 0x81, 0x1005, 0x1007, 0x1012, 0x1013, 0x1014, 0x100F,
                           0x1018, 0x101D, 0x1102, 0x1103, 0x1105, 0x110E, 0x1113, 0x1115, 0x111F, 0x1122,
                           0x1123, 0x1124, 0x1125, 0x1126, 0x1132};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CHANNEL_CONTEXT *ch = [] {
        ChannelSetLogHook([](const char *) {});
        return DUZ_ChannelCreate();
    }();
    static GrayConverter conv;
    if (size < 2)
        return 0;
    const uint32_t code = kCodes[data[0] % (sizeof kCodes / sizeof kCodes[0])];
    const size_t n = size - 2;
    std::unique_ptr<uint8_t[]> message(new uint8_t[n ? n : 1]);
    std::memcpy(message.get(), data + 2, n);
    ChannelDispatch(ch, message.get(), n, code, conv);
    return 0;
}
