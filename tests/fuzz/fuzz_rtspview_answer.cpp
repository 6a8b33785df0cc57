// The RTSP player's reading of camera answers: any bytes, as the answer to every request
// kind, with and without a Digest challenge taken before.
#include "RtspSession.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string answer(reinterpret_cast<const char *>(data), size);
    for (int kind = RtspSession::Options; kind <= RtspSession::Play; ++kind) {
        for (int flags = 0; flags < 4; ++flags) {
            RtspSession s;
            s.url = "rtsp://127.0.0.1:554/stream";
            s.digest = flags & 1;
            s.interleaved = flags & 2;
            if (s.acceptAnswer(answer, RtspSession::Kind(kind))) {
                if (s.realm.size() > RtspSession::kMaxRealmNonce || s.nonce.size() > RtspSession::kMaxRealmNonce
                    || s.control.size() > RtspSession::kMaxControlSession
                    || s.sessionId.size() > RtspSession::kMaxControlSession)
                    __builtin_trap();
                // What was taken goes into the next request without harm.
                s.buildRequest(RtspSession::Setup, false);
            }
        }
    }
    return 0;
}
