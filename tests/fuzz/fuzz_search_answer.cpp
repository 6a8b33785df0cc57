// The search-answer check and the device-information parser on arbitrary datagrams: what
// passes the check is parsed from an allocation of exactly its size. The same bytes as a
// captured raw-Ethernet answer frame go to the raw answer path, also from an exact copy, so
// nothing past the captured length is read.
#include "DeviceSearchInfo.h"
#include "RawSearchFrame.h"
#include "SearchDatagram.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 65535)
        return 0;
    std::unique_ptr<uint8_t[]> frame(new uint8_t[size ? size : 1]);
    if (size)
        std::memcpy(frame.get(), data, size);
    DeviceSearchInfo raw;
    RawSearchFrame::parseAnswer(frame.get(), uint32_t(size), raw);

    const QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    if (!SearchDatagram::isValidAnswer(datagram))
        return 0;
    std::unique_ptr<char[]> exact(new char[size]);
    std::memcpy(exact.get(), data, size);
    DeviceSearchInfo info;
    info.FromSearchReply(exact.get(), int(size));
    return 0;
}
