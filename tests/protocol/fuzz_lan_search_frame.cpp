// Feeds arbitrary datagrams to the LAN search answer test. Whatever it takes must be a whole
// answer: the header's lengths match the bytes received and the payload sums to its word,
// so that writing the payload back as an answer gives the same bytes.
#include "LanSearchFrame.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // An exactly sized copy, so reads past the datagram are caught.
    const std::vector<uint8_t> bytes(data, data + size);
    const uint8_t *d = bytes.empty() ? nullptr : bytes.data();
    const bool taken = LanSearchFrame::isAnswer(d, size);
    const QByteArray datagram(reinterpret_cast<const char *>(d), int(size));
    if (LanSearchFrame::isAnswer(datagram) != taken)
        std::abort();
    if (!taken)
        return 0;
    if (size < LanSearchFrame::kHeaderSize || size > 0xFFFF || std::memcmp(d, "BVRQ", 4) != 0)
        std::abort();
    const QByteArray payload = datagram.mid(int(LanSearchFrame::kHeaderSize));
    if (LanSearchFrame::answer(payload) != datagram)
        std::abort();
    return 0;
}
