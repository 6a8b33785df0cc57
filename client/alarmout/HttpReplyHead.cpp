#include "HttpReplyHead.h"

HttpReplyHead HttpReplyHead::parse(const QByteArray &data)
{
    HttpReplyHead head;
    int end = data.indexOf("\r\n\r\n");
    if (end < 0 || end > MaxSize) {
        head.m_state = data.size() > MaxSize ? State::Malformed : State::Incomplete;
        return head;
    }
    const QList<QByteArray> lines = data.left(end).split('\n');
    // Status line: "HTTP/1.x NNN reason".
    const QByteArray status = lines.first().trimmed();
    const QList<QByteArray> parts = status.split(' ');
    bool ok = false;
    const int code = parts.size() >= 2 ? parts.at(1).toInt(&ok) : 0;
    if (!status.startsWith("HTTP/1.") || !ok || code < 100 || code > 999 || parts.at(1).size() != 3) {
        head.m_state = State::Malformed;
        return head;
    }
    head.m_status = code;
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon <= 0)
            continue; // not a field: skipped, the rest still counts
        head.m_fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
    }
    head.m_state = State::Complete;
    return head;
}

QList<QByteArray> HttpReplyHead::values(const QByteArray &name) const
{
    const QByteArray key = name.toLower();
    QList<QByteArray> out;
    for (const auto &field : m_fields)
        if (field.first == key)
            out.append(field.second);
    return out;
}
