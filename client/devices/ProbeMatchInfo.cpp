#include "ProbeMatchInfo.h"

#include <QXmlStreamReader>

#include <cstdio>

namespace {

const QLatin1String kScopePrefix("onvif://www.onvif.org/");

QString scopeText(const QString &part, const char *category)
{
    QString text = part;
    text.remove(kScopePrefix + QLatin1String(category));
    return text;
}

} // namespace

void extractFirstXAddr(QString &piece)
{
    const int open = piece.indexOf(QLatin1Char('>'));
    const int close = piece.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && close > open)
        piece = piece.mid(open + 1, close - open - 1);
    const int blank = piece.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        piece.truncate(blank);
}

bool ProbeMatchInfo::ParseProbeMatch(const QString &message)
{
    cmdServerPort = 0;
    QXmlStreamReader xml(message);
    bool haveXAddrs = false;
    bool haveScopes = false;
    QString xaddrs;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (!haveXAddrs && xml.name() == QLatin1String("XAddrs")) {
            xaddrs = xml.readElementText(QXmlStreamReader::SkipChildElements);
            haveXAddrs = true;
        } else if (!haveScopes && xml.name() == QLatin1String("Scopes")) {
            scopes = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
            haveScopes = true;
        }
    }
    if (xml.hasError() || !haveXAddrs)
        return false;

    const QStringList addresses = xaddrs.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    deviceServiceAddr = addresses.isEmpty() ? QString() : addresses.first();

    if (!haveScopes)
        return true;
    scopeList = scopes.split(QLatin1Char(' '));
    for (const QString &part : qAsConst(scopeList)) {
        if (part.contains(kScopePrefix + QLatin1String("hardware/"))) {
            hardware = scopeText(part, "hardware/").replace(QLatin1String("%20"), QLatin1String(" "));
        } else if (part.contains(kScopePrefix + QLatin1String("name/"))) {
            name = scopeText(part, "name/").replace(QLatin1String("%20"), QLatin1String(" "));
        } else if (part.contains(kScopePrefix + QLatin1String("status/"))) {
            const QByteArray utf8 = part.toUtf8();
            int a = 0, b = 0;
            if (std::sscanf(utf8.constData(), "onvif://www.onvif.org/status/%d-%d", &a, &b) == 2) {
                status1 = a;
                status2 = b;
            } else {
                status1 = status2 = 0;
            }
        } else if (part.contains(kScopePrefix + QLatin1String("version/"))) {
            version = scopeText(part, "version/");
        } else if (part.contains(kScopePrefix + QLatin1String("mac/"))) {
            mac = scopeText(part, "mac/");
        } else if (part.contains(kScopePrefix + QLatin1String("CmdServerPort/"))) {
            bool ok = false;
            const int port = scopeText(part, "CmdServerPort/").toInt(&ok);
            cmdServerPort = ok ? port : 0;
        }
    }
    return true;
}
