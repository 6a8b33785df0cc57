#include "RtspAuthorization.h"

#include "Md5.h"
#include "RtspBase64.h"

#include <QTextCodec>

QString RtspAuthorization::digestResponse(const QString &user, const QString &realm,
                                          const QString &password, const QString &method,
                                          const QString &uri, const QString &nonce)
{
    // One digest object, reset between the three digests.
    Md5 md5;
    md5.Update((user + QLatin1Char(':') + realm + QLatin1Char(':') + password).toUtf8());
    const QString ha1 = md5.HexDigest();
    md5.Reset();
    md5.Update((method + QLatin1Char(':') + uri).toUtf8());
    const QString ha2 = md5.HexDigest();
    md5.Reset();
    md5.Update((ha1 + QLatin1Char(':') + nonce + QLatin1Char(':') + ha2).toUtf8());
    return md5.HexDigest();
}

QString RtspAuthorization::digestLine(const QString &user, const QString &realm,
                                      const QString &password, const QString &method,
                                      const QString &uri, const QString &nonce)
{
    return QStringLiteral("Authorization: Digest username=\"%1\", realm=\"%2\", nonce=\"%3\", "
                          "uri=\"%4\", response=\"%5\"%6")
        .arg(user, realm, nonce, uri,
             digestResponse(user, realm, password, method, uri, nonce),
             QStringLiteral("\r\n"));
}

QString RtspAuthorization::basicLine(const QString &user, const QString &password)
{
    const QByteArray pair = toLocal8Bit(user + QLatin1Char(':') + password);
    return QStringLiteral("Authorization: Basic ") +
           QString::fromLatin1(RtspBase64::encode(pair.constData(), size_t(pair.size()))) +
           QStringLiteral("\r\n");
}

QByteArray RtspAuthorization::toLocal8Bit(const QString &text)
{
    static QTextCodec *codec = QTextCodec::codecForName("GB18030");
    return codec ? codec->fromUnicode(text) : text.toLocal8Bit();
}
