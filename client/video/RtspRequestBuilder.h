#pragma once

#include <QByteArray>
#include <QString>

// Request kinds of the RTSP client.
enum RtspCmdType {
    CMDTyp_OPTIONS = 0,
    CMDTyp_DESCRIBE = 1,
    CMDTyp_SETUP = 2, // video track
    CMDTyp_PLAY = 3,
    CMDTyp_TEARDOWN = 4,
    CMDTyp_GET_PARAMETER = 5, // keep-alive
    CMDTyp_SETUP_AUDIO = 6
};

// What a request is built from.
struct RtspRequestState
{
    QString url; // the stream URL, base of every request
    QString userName;
    QString password;
    int localRtpPort = 0; // video uses it and the next port, audio the two above
    int cseq = 0;         // the value to send
    QString session;
    QString videoControl;
    QString audioControl;
    bool digest = false;
    bool basic = false;
    QString realm;
    QString nonce;
};

// The exact text of every request the RTSP client sends.
class RtspRequestBuilder
{
public:
    static QByteArray build(RtspCmdType kind, const RtspRequestState &state);

    // The SETUP target: the control itself when it contains the stream URL (letter case
    // ignored), else the stream URL, a slash and the control.
    static QString setupUrl(const QString &url, const QString &control);

    // The method name a request kind uses in its request line and Digest answer.
    static QString methodName(RtspCmdType kind);
};
