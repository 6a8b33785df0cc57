#pragma once

#include "HttpAlarmOutTiming.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class HttpReplyHead;
class QElapsedTimer;
class QTcpSocket;

// Switches output 1 of another maker's alarm-output device high or low over HTTP, answering
// the device's Digest challenge itself (the device expects this exact request head, which
// Qt's HTTP stack would rewrite), and calls a PSIA preset. Both block the calling thread:
// run them on a worker, never on the GUI thread. One object per call.
class HttpAlarmOutCmd : public QObject
{
    Q_OBJECT
public:
    explicit HttpAlarmOutCmd(QObject *parent = nullptr);

    void setTiming(const HttpAlarmOutTiming &timing) { m_timing = timing; }

    // RFC 2617 response with qop: MD5(HA1 ":" nonce ":" nc ":" cnonce ":" qop ":" HA2), the
    // inputs in the local 8-bit code page, lower-case hexadecimal. An empty qop gives the
    // RFC 2069 form MD5(HA1 ":" nonce ":" HA2).
    static QString digestResponse(const QString &user, const QString &password, const QString &uri,
                                  const QString &method, const QString &nonce, const QString &realm,
                                  const QString &nc, const QString &cnonce, const QString &qop);
    // The characters after the first occurrence of `key` up to the next double quote; empty
    // when either is missing.
    static QString quotedValue(const QString &text, const QString &key);

    // The trigger request: head (with the Authorization line when one is given, else without)
    // and the body for the wanted state.
    static QByteArray triggerRequest(const QString &deviceIp, bool high, const QString &authorizationLine = QString());
    static QByteArray triggerBody(bool high);
    // "Authorization: Digest ..." CR LF; quoted values escaped. An empty qop leaves out qop,
    // nc and cnonce; a null opaque leaves out opaque.
    static QString authorizationLine(const QString &user, const QString &realm, const QString &nonce,
                                     const QString &response, const QString &qop, const QString &cnonce,
                                     const QString &opaque);
    // 16 lower-case hexadecimal characters from the system's random source.
    static QString newClientNonce();

public slots:
    // True when the device accepted the wanted state (2xx answer to the request that counts).
    bool SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password, bool on);
    // Asks a PSIA camera to go to a preset (index from 0); true when it answered 2xx in time.
    bool SendPresetCmd(const QString &deviceIp, const QString &user, const QString &password, int preset);

private:
    // Reads a reply head from the socket until it is complete, the peer closes, or the
    // deadline passes.
    HttpReplyHead readHead(QTcpSocket &socket, qint64 deadlineMs, const QElapsedTimer &clock) const;
    bool connectTo(QTcpSocket &socket, const QString &deviceIp) const;

    HttpAlarmOutTiming m_timing;
};
