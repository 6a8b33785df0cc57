// Fuzz target: measurement-object fragment frames. The input is fed as the camera's stream
// in chunks chosen by the first byte; then every channel is read and the block queried.
#include "MoSession.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Input
{
    const uint8_t *data;
    size_t size;
    size_t at;
    size_t chunk;
};

int receive(void *user, uint8_t *buffer, int max)
{
    auto *in = static_cast<Input *>(user);
    size_t n = in->size - in->at;
    if (n > in->chunk)
        n = in->chunk;
    if (n > size_t(max))
        n = size_t(max);
    std::memcpy(buffer, in->data + in->at, n);
    in->at += n;
    return int(n);
}

int send(void *, const uint8_t *, int) { return 1; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Input input;
    static qj_MOSession *h = nullptr;
    if (!h && qj_MOOpen(&h, receive, send, &input) != MO_OK)
        std::abort();
    for (int c = 1; c <= 5; ++c)
        qj_MOResetChannel(h, c);
    if (size == 0)
        return 0;
    input = {data + 1, size - 1, 0, size_t(data[0]) * 8 + 1};
    while (input.at < input.size)
        qj_MORecvStream(h);
    size_t length = 0;
    if (const uint8_t *p = qj_MOGetPacketCh1(h, &length)) {
        if (length > 614400)
            std::abort();
        qj_MOFreePacketCh1(h, p);
    }
    if (const uint8_t *p = qj_MOGetPacketCh2(h, &length))
        qj_MOFreePacketCh2(h, p);
    if (const uint8_t *p = qj_MOGetPacketCh5(h, &length))
        qj_MOFreePacketCh5(h, p);
    while (qj_MOGetPacketCh3(h, &length)) {
    }
    MT_POINT p;
    MT_LINE l;
    MT_RECT r;
    MT_IMG_INFO info;
    uint32_t count = 0;
    for (uint32_t i = 0; i < 12; ++i) {
        qj_MOGetPoint(h, i, &p);
        qj_MOGetLine(h, i, &l);
        qj_MOGetRect(h, i, &r);
    }
    qj_MOGetImageParams(h, &info);
    qj_MOGetObjectCount(h, 0, &count);
    qj_MOSetPointAlarm(h, 0, 4, 1.0f, 0.0f, true, false);
    qj_MOSetLine(h, 1, {1, 1}, {2, 2}, 990, 50, 1);
    return 0;
}
