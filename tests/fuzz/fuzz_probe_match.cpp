// The ProbeMatch reader on arbitrary datagrams, decoded as the ONVIF search decodes them.
#include "ProbeMatchInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ProbeMatchInfo info;
    info.ParseProbeMatch(QString::fromUtf8(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
