// Real-time measurement packets of any shape on both roads (reply table and measurement
// stream), each in a buffer of exactly its length.
#include "ChannelContext.h"
#include "ChannelData.h"
#include "ChannelLog.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CHANNEL_CONTEXT *ch = [] {
        ChannelSetLogHook([](const char *) {});
        return DUZ_ChannelCreate();
    }();
    std::unique_ptr<uint8_t[]> message(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(message.get(), data, size);
    HandleRealTime(ch, message.get(), size, DataRoad::Dispatch);
    HandleRealTime(ch, message.get(), size, DataRoad::Process);
    CHANNEL_MARKERS markers;
    DUZ_ChannelRead(ch, 23, &markers);
    return 0;
}
