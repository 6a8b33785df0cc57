// The real-time information check on arbitrary packets: never reads past the packet.
#include "PyranoThread.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static PyranoThread *session = new PyranoThread;
    // Copy so the packet ends exactly where the fuzzer's bytes end.
    const QByteArray packet(reinterpret_cast<const char *>(data), int(size));
    session->checkRealInfo(packet.constData(), packet.size());
    if (size % 3 == 0)
        session->resetSessionState();
    return 0;
}
