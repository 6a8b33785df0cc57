// Event packets of any length and content: never read past the packet.
#include "PyranoThread.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PyranoThread *session = new PyranoThread;
    // Copy so the packet ends exactly where the fuzzer's bytes end.
    const QByteArray packet(reinterpret_cast<const char *>(data), int(size));
    session->processEventPacket(packet.constData(), packet.size());
    return 0;
}
