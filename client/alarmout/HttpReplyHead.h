#pragma once

#include <QByteArray>
#include <QList>

// The head of an HTTP/1.x reply read from a socket: status line and header fields, up to
// the empty line. Bounded: a head longer than MaxSize is refused rather than buffered.
class HttpReplyHead
{
public:
    static constexpr int MaxSize = 16 * 1024;

    enum class State { Incomplete, Complete, Malformed };

    // Parses the head at the start of `data` (bytes read so far).
    static HttpReplyHead parse(const QByteArray &data);

    State state() const { return m_state; }
    int statusCode() const { return m_status; }
    // The values of every header field of that name (case-insensitive), in order.
    QList<QByteArray> values(const QByteArray &name) const;

private:
    State m_state = State::Incomplete;
    int m_status = 0;
    QList<QPair<QByteArray, QByteArray>> m_fields; // lower-case name, trimmed value
};
