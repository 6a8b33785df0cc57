#pragma once

#include <QByteArray>
#include <QString>

// The Authorization lines of the RTSP client: Digest without quality of protection
// (RFC 2069 form) and Basic.
class RtspAuthorization
{
public:
    // The 32-character response value: MD5(HA1 ":" nonce ":" HA2) with
    // HA1 = MD5(user ":" realm ":" password) and HA2 = MD5(method ":" uri), all UTF-8,
    // lower-case hexadecimal.
    static QString digestResponse(const QString &user, const QString &realm,
                                  const QString &password, const QString &method,
                                  const QString &uri, const QString &nonce);

    // "Authorization: Digest username=..., realm=..., nonce=..., uri=..., response=..." CR LF
    static QString digestLine(const QString &user, const QString &realm, const QString &password,
                              const QString &method, const QString &uri, const QString &nonce);

    // "Authorization: Basic " + Base64(user ":" password) CR LF, the pair in the local 8-bit
    // encoding.
    static QString basicLine(const QString &user, const QString &password);

    // The system's local 8-bit encoding (GB18030, a superset of GBK and ASCII), used where
    // cameras expect credentials as a Windows installation would send them.
    static QByteArray toLocal8Bit(const QString &text);
};
