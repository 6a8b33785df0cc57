// A device's reply head and its login challenges on arbitrary bytes: the head reader stays
// within its bound, the challenge reader within the values it was given.
#include "HttpAlarmOutCmd.h"
#include "HttpReplyHead.h"
#include "RtspAuthChallenge.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    const HttpReplyHead head = HttpReplyHead::parse(bytes);
    if (head.state() == HttpReplyHead::State::Complete && (head.statusCode() < 100 || head.statusCode() > 999))
        std::abort();
    QList<QByteArray> challenges = head.values("WWW-Authenticate");
    challenges.append(bytes); // the bytes as one challenge value too
    const RtspAuthChallenge challenge = RtspAuthChallenge::parse(challenges);
    if (challenge.hasDigest())
        HttpAlarmOutCmd::authorizationLine("u", challenge.realm(), challenge.nonce(), "r", challenge.qop(), "c",
                                           challenge.opaque());
    HttpAlarmOutCmd::quotedValue(QString::fromLatin1(bytes), QStringLiteral("nonce=\""));
    return 0;
}
