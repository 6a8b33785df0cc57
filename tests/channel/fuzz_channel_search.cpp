// LAN search answers: validity and the layout conversion, on a datagram in a buffer of
// exactly its length plus the receive buffer's room for the record.
#include "SearchAnswer.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<uint8_t> exact(data, data + size);
    if (!SearchAnswerValid(exact.data(), exact.size()))
        return 0;
    std::vector<uint8_t> buffer(12 + 220 + 1, 0);
    std::memcpy(buffer.data(), data, std::min(size, size_t(12 + 220)));
    SearchAnswerConvert(buffer.data() + 12);
    return 0;
}
