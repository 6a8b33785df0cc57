// The ProbeMatch reader on arbitrary datagrams, cut at the first NUL and decoded as the ONVIF
// search does.
#include "ProbeMatchInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray datagram(reinterpret_cast<const char *>(data), int(size));
    const int nul = datagram.indexOf('\0');
    if (nul >= 0)
        datagram.truncate(nul);
    const QString message = QString::fromUtf8(datagram);
    ProbeMatchInfo info;
    const bool ok = info.ParseProbeMatch(message);
    // Whatever is read comes out of the message.
    if (info.deviceServiceAddr.size() > message.size() || info.scopes.size() > message.size())
        std::abort();
    if (!ok && !info.deviceServiceAddr.isEmpty())
        std::abort();
    if (info.cmdServerPort < 0 || info.cmdServerPort > 65535)
        std::abort();
    return 0;
}
