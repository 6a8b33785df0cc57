#include "ProbeMatchInfo.h"

#include <QDebug>

#include <limits>

namespace {

const QLatin1String kScopePrefix("onvif://www.onvif.org/");
// No datagram is longer; a longer text is not searched past this.
constexpr int kMaxMessageChars = 65535;

// Camera firmware writes these answers by hand rather than with an XML writer: they are read
// by text search, so an undeclared prefix, a raw '&' or bytes after the envelope cost nothing.

// The text of a piece "Tag ...>text</ns:": what lies between its first '>' and its last '<'
// (to the end when no '<' follows), the predefined entities read once.
QString elementText(const QString &piece)
{
    const int open = piece.indexOf(QLatin1Char('>'));
    const int close = piece.lastIndexOf(QLatin1Char('<'));
    QString text = piece;
    if (open >= 0)
        text = piece.mid(open + 1, close > open ? close - open - 1 : -1);
    if (!text.contains(QLatin1Char('&')))
        return text;
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The text from the first `tag` up to the next one, or a null string when either is missing.
QString between(const QStringRef &message, QLatin1String tag)
{
    const int first = message.indexOf(tag);
    if (first < 0)
        return QString();
    const int second = message.indexOf(tag, first + tag.size());
    if (second < 0)
        return QString();
    return message.mid(first, second - first).toString();
}

QString scopeText(const QString &part, const char *category)
{
    QString text = part;
    text.remove(kScopePrefix + QLatin1String(category));
    return text;
}

// A decimal integer at `at` (blanks, a sign, at least one digit), as sscanf's %d reads it;
// false when there is none or it does not fit.
bool readInt(const QString &s, int &at, int &value)
{
    while (at < s.size() && s.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < s.size() && (s.at(at) == QLatin1Char('-') || s.at(at) == QLatin1Char('+')))
        negative = s.at(at++) == QLatin1Char('-');
    const int start = at;
    qint64 v = 0;
    while (at < s.size() && s.at(at) >= QLatin1Char('0') && s.at(at) <= QLatin1Char('9')) {
        v = v * 10 + (s.at(at++).unicode() - '0');
        if (v > qint64(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (at == start)
        return false;
    v = negative ? -v : v;
    if (v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

// "<prefix>status/%d-%d" at the start of the part.
bool readStatus(const QString &part, int &a, int &b)
{
    const QString head = kScopePrefix + QLatin1String("status/");
    if (!part.startsWith(head))
        return false;
    int at = head.size();
    if (!readInt(part, at, a))
        return false;
    if (at >= part.size() || part.at(at) != QLatin1Char('-'))
        return false;
    ++at;
    return readInt(part, at, b);
}

} // namespace

void extractFirstXAddr(QString &piece)
{
    piece = elementText(piece).simplified();
    const int blank = piece.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        piece.truncate(blank);
}

bool ProbeMatchInfo::ParseProbeMatch(const QString &whole)
{
    cmdServerPort = 0;
    if (whole.size() > kMaxMessageChars)
        qDebug().noquote() << "Reruvere-VID: ProbeMatch of" << whole.size() << "characters, read up to"
                           << kMaxMessageChars;
    const QStringRef message = whole.leftRef(kMaxMessageChars);

    QString xaddrs = between(message, QLatin1String("XAddrs>"));
    if (xaddrs.isNull())
        return false;
    extractFirstXAddr(xaddrs);
    deviceServiceAddr = xaddrs;

    const QString scopesPiece = between(message, QLatin1String("Scopes"));
    if (scopesPiece.isNull())
        return true;
    // Line breaks and tabs of a pretty-printed answer separate scopes as blanks do.
    scopes = elementText(scopesPiece);
    for (QChar &c : scopes)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    scopes = scopes.trimmed();
    scopeList = scopes.split(QLatin1Char(' '));
    for (const QString &part : qAsConst(scopeList)) {
        if (part.contains(kScopePrefix + QLatin1String("hardware/"))) {
            hardware = scopeText(part, "hardware/").replace(QLatin1String("%20"), QLatin1String(" "));
        } else if (part.contains(kScopePrefix + QLatin1String("name/"))) {
            name = scopeText(part, "name/").replace(QLatin1String("%20"), QLatin1String(" "));
        } else if (part.contains(kScopePrefix + QLatin1String("status/"))) {
            int a = 0, b = 0;
            if (readStatus(part, a, b)) {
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
            cmdServerPort = ok && port > 0 && port <= 65535 ? port : 0;
        }
    }
    return true;
}
