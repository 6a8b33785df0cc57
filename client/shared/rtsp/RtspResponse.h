#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One RTSP/1.0 answer read from the bytes a server sent: status line, headers (names
// compared without regard to case, continuation lines joined) and a body whose length is
// the Content-Length header (0 when absent). Everything is bounded by the bytes at hand.
class RtspResponse
{
public:
    enum class Parse {
        Incomplete,  // more bytes are needed
        Complete,    // one answer read; `consumed` bytes belong to it
        Interleaved, // an interleaved binary frame ("$", channel, length) of `consumed` bytes
        Malformed    // not an RTSP answer, or beyond the size limits
    };

    static constexpr int kMaxHeaderBytes = 64 * 1024;
    static constexpr int kMaxBodyBytes = 1024 * 1024;

    // Reads the answer at the start of `buffer`.
    Parse parse(const QByteArray &buffer, int *consumed);

    int statusCode() const { return m_status; }
    QByteArray reason() const { return m_reason; }
    QByteArray header(const char *name) const;        // first value, trimmed; empty if absent
    QList<QByteArray> headers(const char *name) const; // every value, in order
    bool hasHeader(const char *name) const;
    QByteArray body() const { return m_body; }
    int cseq() const; // -1 when absent or not a number

    // Session header "id[;timeout=n]": false when absent or the id is empty.
    bool session(QString *id, int *timeoutSeconds) const;
    // Transport parameters of a SETUP answer.
    QString ssrc() const;                          // empty when absent
    bool serverPorts(int *rtp, int *rtcp) const;   // false when absent or not valid ports

private:
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers; // lower-case name, value
    QByteArray m_body;
};
