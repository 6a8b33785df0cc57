// Fuzz target: the RTSP client's answer reader and everything it reads out of an answer
// (challenge, session description, session and transport headers).
#include "RtspAuthChallenge.h"
#include "RtspResponse.h"
#include "RtspSessionDescription.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QByteArray rest = bytes;
    // Read answers one after another as the client does with a stream of bytes.
    for (int guard = 0; guard < 64 && !rest.isEmpty(); ++guard) {
        RtspResponse response;
        int consumed = 0;
        const RtspResponse::Parse result = response.parse(rest, &consumed);
        if (result == RtspResponse::Parse::Incomplete || result == RtspResponse::Parse::Malformed)
            break;
        if (consumed <= 0 || consumed > rest.size())
            __builtin_trap();
        if (result == RtspResponse::Parse::Complete) {
            (void)response.statusCode();
            (void)response.cseq();
            QString id;
            int timeout = 0;
            (void)response.session(&id, &timeout);
            (void)response.ssrc();
            int rtp = 0, rtcp = 0;
            if (response.serverPorts(&rtp, &rtcp) && (rtp <= 0 || rtp > 65535))
                __builtin_trap();
            const RtspAuthChallenge challenge = RtspAuthChallenge::parse(response.headers("WWW-Authenticate"));
            (void)challenge.realm();
            RtspSessionDescription description;
            (void)description.parse(response.body());
        }
        rest = rest.mid(consumed);
    }
    // The inner readers on raw input too.
    (void)RtspAuthChallenge::parse({bytes});
    RtspSessionDescription description;
    (void)description.parse(bytes);
    return 0;
}
