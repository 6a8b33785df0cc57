#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The authentication challenges of one 401 answer (the values of all its WWW-Authenticate
// headers), read by name as RFC 7235 lays them out: scheme, then name=value parameters in
// any order, values as quoted strings (with backslash escapes) or plain tokens. Several
// challenges may share one header, separated by commas.
class RtspAuthChallenge
{
public:
    static RtspAuthChallenge parse(const QList<QByteArray> &headerValues);

    // A Digest challenge this client can answer: realm and nonce present, and no algorithm
    // other than MD5 asked for.
    bool hasDigest() const { return m_hasDigest; }
    // A Digest challenge was offered but could not be used (missing realm or nonce, other
    // algorithm); the header text is kept for the log.
    bool digestUnreadable() const { return m_digestOffered && !m_hasDigest; }
    QByteArray digestHeader() const { return m_digestHeader; }
    bool hasBasic() const { return m_hasBasic; }

    QString realm() const { return m_realm; }
    QString nonce() const { return m_nonce; }
    // The Digest challenge's qop options as offered ("auth", "auth,auth-int"; empty when
    // absent) and its opaque value (null when absent), for HTTP clients that answer with qop.
    QString qop() const { return m_qop; }
    QString opaque() const { return m_opaque; }

private:
    bool m_hasDigest = false;
    bool m_digestOffered = false;
    bool m_hasBasic = false;
    QString m_realm;
    QString m_nonce;
    QString m_qop;
    QString m_opaque;
    QByteArray m_digestHeader;
};
