// The search-answer check and the device-information parser on arbitrary datagrams: what
// passes the check is parsed from an allocation of exactly its size.
#include "DeviceSearchInfo.h"
#include "SearchDatagram.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65535)
        return 0;
    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    if (!SearchDatagram::isValidAnswer(datagram))
        return 0;
    std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), data, size);
    DeviceSearchInfo info;
    info.FromSearchReply(exact.get(), int(size));
    return 0;
}
