/*
 * Turns a path on the server's disk into an address on the configured host and port. Map does not
 * judge its result; IsFetchable decides whether an address may be requested.
 */
#include "PictureServerAddress.h"

#include <QUrl>

PictureServerAddress::PictureServerAddress(const QString &host, int port)
    : m_host(host)
    , m_port(port)
{
}

QString PictureServerAddress::Map(const QString &path, const QString &prefix) const
{
    QString rest = path;
    rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // The prefix is compared with the path as given, since callers pass it with either kind of
    // slash.
    if (prefix.isEmpty() || !path.startsWith(prefix, Qt::CaseSensitive))
        return rest;
    rest.remove(0, prefix.size());
    if (!rest.startsWith(QLatin1Char('/')))
        rest.prepend(QLatin1Char('/'));
    return QStringLiteral("http://%1:%2").arg(m_host).arg(m_port) + rest;
}

bool PictureServerAddress::IsFetchable(const QString &address) const
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("http") || !url.userInfo().isEmpty())
        return false;
    // An address that names no port counts as port 80.
    if (url.host().compare(m_host, Qt::CaseInsensitive) != 0 || url.port(80) != m_port)
        return false;
    return !url.path().isEmpty();
}
