#include "ChannelRequest.h"

#include "PacketProto.h"

#include <vector>

ChannelRequest::ChannelRequest(uint32_t requestCode, const void *data, size_t length)
    : code(requestCode)
    , payload(data && length ? QByteArray(static_cast<const char *>(data), int(length)) : QByteArray())
{
}

QByteArray ChannelRequest::frame() const
{
    std::vector<uint8_t> out(size_t(payload.size()) + kPacketOverhead);
    const size_t n = qj_PacketMake(out.data(), payload.isEmpty() ? nullptr : payload.constData(), code, 0,
                                   size_t(payload.size()));
    return QByteArray(reinterpret_cast<const char *>(out.data()), int(n));
}
