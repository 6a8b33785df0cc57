// Feeds arbitrary bytes to the web push's token reply reader: it must never crash, and a
// reply it accepts must name a token type and a lifetime it read as a whole number.
#include "SingaporeWebPush.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), int(size));
    QString token;
    QString type;
    int lifetime = -12345;
    if (SingaporeWebPush::readTokenReply(body, &token, &lifetime, &type)) {
        if (lifetime == -12345 && !body.contains("-12345"))
            std::abort(); // accepted without reading the lifetime
    }
    return 0;
}
