/*
 * Reads one RTSP answer from the front of a growing byte buffer and then serves its fields by
 * name. parse keeps no progress between calls: it clears the object and starts again from the
 * first byte, so the caller keeps the bytes until `consumed` says how many to drop. The accessors
 * work on the header list parse filled, and their values are meaningful only after Complete, since
 * an answer still waiting for its body already has a status and headers set.
 */
#include "RtspResponse.h"

namespace {

bool parseUInt(const QByteArray &text, int max, int *out)
{
    // Nine digits make at most 999999999, which fits an int, so the loop cannot overflow. `out` is
    // written only on success.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v > max)
        return false;
    *out = v;
    return true;
}

QList<QByteArray> transportParams(const QByteArray &transport)
{
    QList<QByteArray> out;
    for (const QByteArray &p : transport.split(';'))
        out.append(p.trimmed());
    return out;
}

} // namespace

RtspResponse::Parse RtspResponse::parse(const QByteArray &buffer, int *consumed)
{
    *consumed = 0;
    m_status = 0;
    m_reason.clear();
    m_headers.clear();
    m_body.clear();

    int pos = 0;
    // Stray line ends between answers are skipped.
    while (pos < buffer.size() && (buffer.at(pos) == '\r' || buffer.at(pos) == '\n'))
        ++pos;
    // Only line ends so far: they are reported as consumed although the result is Incomplete. The
    // other Incomplete results leave `consumed` at 0.
    if (pos >= buffer.size()) {
        *consumed = pos;
        return Parse::Incomplete;
    }
    if (buffer.at(pos) == '$') {
        if (buffer.size() - pos < 4)
            return Parse::Incomplete;
        // The length is big-endian and excludes the four leading bytes: 0x00 0x10 means 16, so 20
        // bytes are consumed after any skipped line ends. Without the uchar casts a byte from 0x80
        // up could turn negative and spoil the sum.
        const int length = (uchar(buffer.at(pos + 2)) << 8) | uchar(buffer.at(pos + 3));
        if (buffer.size() - pos < 4 + length)
            return Parse::Incomplete;
        *consumed = pos + 4 + length;
        return Parse::Interleaved;
    }
    // Until the whole status line has arrived, check what there is against "RTSP/".
    const QByteArray prefix("RTSP/");
    // Compares only what has arrived: "RT" passes and waits for more, while "HT" is refused at
    // once.
    const int have = qMin(buffer.size() - pos, prefix.size());
    if (buffer.mid(pos, have) != prefix.left(have))
        return Parse::Malformed;

    // Header lines end with CR LF (a bare LF is taken too); an empty line ends the header.
    QList<QByteArray> lines;
    int lineStart = pos;
    bool headerDone = false;
    while (true) {
        const int nl = buffer.indexOf('\n', lineStart);
        if (nl < 0) {
            // Without this limit a peer that sends no line end would keep the caller buffering
            // forever.
            if (buffer.size() - pos > kMaxHeaderBytes)
                return Parse::Malformed;
            return Parse::Incomplete;
        }
        if (nl - pos > kMaxHeaderBytes)
            return Parse::Malformed;
        QByteArray line = buffer.mid(lineStart, nl - lineStart);
        if (line.endsWith('\r'))
            line.chop(1);
        lineStart = nl + 1;
        if (line.isEmpty()) {
            headerDone = true;
            break;
        }
        lines.append(line);
    }
    if (!headerDone || lines.isEmpty())
        return Parse::Malformed;

    // Status line: RTSP/1.0 SP code SP reason
    const QByteArray &statusLine = lines.first();
    const int sp1 = statusLine.indexOf(' ');
    if (sp1 < 0)
        return Parse::Malformed;
    const int sp2 = statusLine.indexOf(' ', sp1 + 1);
    // With no second space the length is -1 and mid takes the rest, so "RTSP/1.0 200" is accepted
    // with an empty reason.
    const QByteArray code = statusLine.mid(sp1 + 1, sp2 < 0 ? -1 : sp2 - sp1 - 1);
    if (code.size() != 3 || !parseUInt(code, 999, &m_status) || m_status < 100) {
        m_status = 0;
        return Parse::Malformed;
    }
    m_reason = sp2 < 0 ? QByteArray() : statusLine.mid(sp2 + 1);

    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        // at(0) is valid because an empty line has already ended the header loop. "Public:
        // OPTIONS," followed by " PLAY" becomes "OPTIONS, PLAY".
        if ((line.at(0) == ' ' || line.at(0) == '\t') && !m_headers.isEmpty()) {
            m_headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue; // not a header line; ignored
        m_headers.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }

    int bodyLength = 0;
    // Asked with hasHeader because header() returns an empty value both for a missing and for an
    // empty header. A missing one means no body; an empty, non-numeric or too large one makes the
    // answer Malformed.
    if (hasHeader("content-length")) {
        if (!parseUInt(header("content-length"), kMaxBodyBytes, &bodyLength)) {
            m_status = 0;
            return Parse::Malformed;
        }
    }
    if (buffer.size() - lineStart < bodyLength)
        return Parse::Incomplete;
    m_body = buffer.mid(lineStart, bodyLength);
    *consumed = lineStart + bodyLength;
    return Parse::Complete;
}

QByteArray RtspResponse::header(const char *name) const
{
    const QByteArray key = QByteArray(name).toLower();
    for (const auto &h : m_headers)
        if (h.first == key)
            return h.second;
    return QByteArray();
}

QList<QByteArray> RtspResponse::headers(const char *name) const
{
    const QByteArray key = QByteArray(name).toLower();
    QList<QByteArray> out;
    for (const auto &h : m_headers)
        if (h.first == key)
            out.append(h.second);
    return out;
}

bool RtspResponse::hasHeader(const char *name) const
{
    const QByteArray key = QByteArray(name).toLower();
    for (const auto &h : m_headers)
        if (h.first == key)
            return true;
    return false;
}

int RtspResponse::cseq() const
{
    int v = -1;
    // An absent header gives empty text, which parseUInt refuses, so it needs no test of its own.
    if (!parseUInt(header("cseq"), 999999999, &v))
        return -1;
    return v;
}

bool RtspResponse::session(QString *id, int *timeoutSeconds) const
{
    if (!hasHeader("session"))
        return false;
    const QList<QByteArray> parts = header("session").split(';');
    const QByteArray value = parts.first().trimmed();
    if (value.isEmpty())
        return false;
    // Refuses spaces, control characters and non-ASCII bytes inside the id; both outputs are still
    // untouched at this point.
    for (char c : value)
        if (uchar(c) <= 32 || uchar(c) >= 127)
            return false;
    *id = QString::fromLatin1(value);
    *timeoutSeconds = 0;
    for (int i = 1; i < parts.size(); ++i) {
        const QByteArray p = parts.at(i).trimmed();
        int t = 0;
        // A timeout that is not a number or exceeds 86400 is ignored and the session stays valid,
        // so "abc;timeout=60" gives 60 and "abc;timeout=x" gives 0.
        if (p.toLower().startsWith("timeout=") && parseUInt(p.mid(8).trimmed(), 86400, &t))
            *timeoutSeconds = t;
    }
    return true;
}

QString RtspResponse::ssrc() const
{
    // The name is matched on a lower-case copy, but the value is cut from the original and keeps
    // its case.
    for (const QByteArray &p : transportParams(header("transport")))
        if (p.toLower().startsWith("ssrc="))
            return QString::fromLatin1(p.mid(5).trimmed());
    return QString();
}

bool RtspResponse::serverPorts(int *rtp, int *rtcp) const
{
    for (const QByteArray &p : transportParams(header("transport"))) {
        if (!p.toLower().startsWith("server_port="))
            continue;
        // The first server_port parameter decides. "5000-5001" gives both ports and "5000" gives
        // 5000 and 5001; the outputs are written only once the whole value has been read.
        const QList<QByteArray> range = p.mid(12).trimmed().split('-');
        int a = 0, b = 0;
        if (range.size() > 2 || !parseUInt(range.at(0).trimmed(), 65535, &a) || a == 0)
            return false;
        if (range.size() == 2) {
            if (!parseUInt(range.at(1).trimmed(), 65535, &b) || b == 0)
                return false;
        } else {
            b = a < 65535 ? a + 1 : 0; // a single port: RTCP on the next one
        }
        *rtp = a;
        *rtcp = b;
        return true;
    }
    return false;
}
