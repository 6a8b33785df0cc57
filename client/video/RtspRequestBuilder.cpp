#include "RtspRequestBuilder.h"

#include "RtspAuthorization.h"

namespace {
const QString kEol = QStringLiteral("\r\n");
const QString kVersion = QStringLiteral("RTSP/1.0");
const QString kUserAgent =
    QStringLiteral("User-Agent: ONVIF Filter (LIVE555 Streaming Media v2009.11.27)%1");
} // namespace

QString RtspRequestBuilder::methodName(RtspCmdType kind)
{
    switch (kind) {
    case CMDTyp_OPTIONS: return QStringLiteral("OPTIONS");
    case CMDTyp_DESCRIBE: return QStringLiteral("DESCRIBE");
    case CMDTyp_SETUP:
    case CMDTyp_SETUP_AUDIO: return QStringLiteral("SETUP");
    case CMDTyp_PLAY: return QStringLiteral("PLAY");
    case CMDTyp_TEARDOWN: return QStringLiteral("TEARDOWN");
    case CMDTyp_GET_PARAMETER: return QStringLiteral("GET_PARAMETER");
    }
    return QString();
}

QString RtspRequestBuilder::setupUrl(const QString &url, const QString &control)
{
    if (control.contains(url, Qt::CaseInsensitive))
        return control;
    return url + QLatin1Char('/') + control;
}

QByteArray RtspRequestBuilder::build(RtspCmdType kind, const RtspRequestState &s)
{
    QString text;
    const QString cseq = QStringLiteral("CSeq: %1%2").arg(s.cseq).arg(kEol);
    const QString session = QStringLiteral("Session: %1%2").arg(s.session, kEol);
    // Every request carries credentials once the server asked for them, the keep-alive
    // too: a server that checks every request refuses it otherwise and lets the session
    // expire. Digest wins over Basic.
    QString auth;
    if (s.digest)
        auth = RtspAuthorization::digestLine(s.userName, s.realm, s.password, methodName(kind),
                                             s.url, s.nonce);
    else if (s.basic)
        auth = RtspAuthorization::basicLine(s.userName, s.password);
    auto transport = [&](int port) {
        return QStringLiteral("Transport: RTP/AVP;unicast;client_port=%1-%2%3")
            .arg(port)
            .arg(port + 1)
            .arg(kEol);
    };
    auto setupLine = [&](const QString &control) {
        const QString target = setupUrl(s.url, control);
        return QStringLiteral("SETUP %1 %2%3").arg(target, kVersion, kEol);
    };

    switch (kind) {
    case CMDTyp_OPTIONS:
        text = QStringLiteral("OPTIONS %1 %2%3").arg(s.url, kVersion, kEol) + cseq + auth;
        break;
    case CMDTyp_DESCRIBE:
        text = QStringLiteral("DESCRIBE %1 %2%3").arg(s.url, kVersion, kEol) + cseq +
               QStringLiteral("Accept: application/sdp") + kEol + auth;
        break;
    case CMDTyp_SETUP:
        text = setupLine(s.videoControl) + cseq + transport(s.localRtpPort) + auth;
        break;
    case CMDTyp_SETUP_AUDIO:
        text = setupLine(s.audioControl) + cseq + transport(s.localRtpPort + 2) + auth + session;
        break;
    case CMDTyp_PLAY:
        text = QStringLiteral("PLAY %1 %2%3").arg(s.url, kVersion, kEol) + cseq + session +
               QStringLiteral("Range: npt=0.000-%1").arg(kEol) + auth;
        break;
    case CMDTyp_TEARDOWN:
        text = QStringLiteral("TEARDOWN %1 %2%3").arg(s.url, kVersion, kEol) + cseq + session + auth;
        break;
    case CMDTyp_GET_PARAMETER:
        text = QStringLiteral("GET_PARAMETER %1 %2%3").arg(s.url, kVersion, kEol) + cseq + session +
               auth;
        break;
    }
    text += kUserAgent.arg(kEol) + kEol;
    return text.toUtf8();
}
