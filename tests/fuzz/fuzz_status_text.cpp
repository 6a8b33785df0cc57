// A camera's status line read from arbitrary text.
#include "DeviceSearchInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    DeviceSearchInfo info;
    info.FromStatusText(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
