/*
 * Builds the request texts of one RTSP dialogue and takes from the answers what later requests
 * need. DESCRIBE yields the control text that SETUP addresses, SETUP yields the session id that
 * PLAY, TEARDOWN and GET_PARAMETER carry, and a 401 yields the realm and nonce for Digest. So the
 * requests depend on that order, each answer being accepted before the next is sent. Bytes
 * received past an answer stay in `leftover` for the next read or the interleaved reader.
 */
#include "RtspSession.h"

#include "Md5.h"
#include "RtspAuthChallenge.h"
#include "RtspDebug.h"
#include "RtspNet.h"
#include "RtspResponse.h"

#include <sys/socket.h>

#include <cerrno>
#include <cstdio>
#include <thread>

namespace {
std::string hexMd5(const std::string &text)
{
    Md5 md5(text.data(), text.size());
    return md5.HexDigest().toStdString();
}
}

const char *RtspSession::methodName(Kind kind)
{
    // Indexed by the value of Kind, so the order here must follow the enum.
    static const char *const names[] = {"OPTIONS", "DESCRIBE", "SETUP", "PLAY", "TEARDOWN", "GET_PARAMETER"};
    return names[kind];
}

std::string RtspSession::digestResponse() const
{
    // `method` must already name the request being built. The hash covers `url`, so the uri field
    // of the Authorization line has to carry the same text.
    const std::string ha1 = hexMd5(user + ":" + realm + ":" + password);
    const std::string ha2 = hexMd5(method + ":" + url);
    return hexMd5(ha1 + ":" + nonce + ":" + ha2);
}

std::string RtspSession::buildRequest(Kind kind, bool resetCounter)
{
    if (resetCounter)
        cseq = 0;
    ++cseq;
    const char *end = "\r\n";
    std::string target = url;
    // A control text that contains the URL is taken as absolute and used as it is; a relative one
    // such as trackID=1 gives the URL, a slash and trackID=1.
    if (kind == Setup && control.find(url) == std::string::npos)
        target = url + "/" + control;
    else if (kind == Setup)
        target = control;

    std::string text = std::string(methodName(kind)) + " " + target + " RTSP/1.0" + end;
    text += "CSeq: " + std::to_string(cseq) + end;
    switch (kind) {
    case Describe:
        text += std::string("Accept: application/sdp") + end;
        break;
    case Setup:
        // Over UDP, a clientRtpPort of 10000 gives client_port=10000-10001, so RTCP must be
        // received one port above RTP.
        if (interleaved)
            text += std::string("Transport: RTP/AVP/TCP;unicast;interleaved=0-1") + end;
        else
            text += "Transport: RTP/AVP;unicast;client_port=" + std::to_string(clientRtpPort) + "-"
                    + std::to_string(clientRtpPort + 1) + end;
        break;
    case Play:
        text += "Session: " + sessionId + end;
        text += std::string("Range: npt=0.000-") + end;
        break;
    case Teardown:
    case GetParameter:
        text += "Session: " + sessionId + end;
        break;
    default:
        break;
    }
    if (digest && kind != GetParameter) {
        method = methodName(kind);
        text += "Authorization: Digest username=\"" + user + "\", realm=\"" + realm + "\", nonce=\"" + nonce
                + "\", uri=\"" + url + "\", response=\"" + digestResponse() + "\"" + end;
    }
    text += std::string("User-Agent: Varnel") + end;
    text += end;
    return text;
}

bool RtspSession::sendRequest(int fd, Kind kind, bool resetCounter, const std::atomic<bool> *run)
{
    const std::string text = buildRequest(kind, resetCounter);
    return RtspNet::sendAll(fd, text.data(), text.size(), run);
}

bool RtspSession::readResponse(int fd, Kind kind, const std::atomic<bool> *run)
{
    QByteArray answer(reinterpret_cast<const char *>(leftover.data()), int(leftover.size()));
    leftover.clear();
    static constexpr int kBuffer = 20480;
    char buffer[kBuffer];
    for (int pass = 0; pass < 20; ++pass) {
        // False means a time-out, a poll error or a stop alike; the flag test below tells the stop
        // apart, and otherwise the next pass tries again.
        if (RtspNet::waitSocket(fd, 1000, false, run)) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) {
                rtspDebug("DUZ-RTSP: connection closed while waiting for the %s answer\n", methodName(kind));
                return false;
            }
            if (n > 0)
                answer.append(buffer, int(n));
        }
        if (run && !run->load())
            return false;
        // Interleaved frames may come before the answer; they are not part of it.
        RtspResponse response;
        int consumed = 0;
        // The whole text so far is parsed again on each pass, since an answer may arrive in
        // pieces.
        RtspResponse::Parse result = response.parse(answer, &consumed);
        while (result == RtspResponse::Parse::Interleaved) {
            answer.remove(0, consumed);
            result = response.parse(answer, &consumed);
        }
        if (result == RtspResponse::Parse::Malformed || size_t(answer.size()) > kMaxAnswer) {
            rtspDebug("DUZ-RTSP: unreadable %s answer dropped\n", methodName(kind));
            return false;
        }
        if (result == RtspResponse::Parse::Complete) {
            // If 900 bytes are held and the answer took 700, the other 200 are kept as the start
            // of what follows.
            leftover.assign(answer.constData() + consumed, answer.constData() + answer.size());
            return acceptAnswer(std::string(answer.constData(), size_t(consumed)), kind);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    rtspDebug("DUZ-RTSP: no complete %s answer\n", methodName(kind));
    return false;
}

bool RtspSession::acceptAnswer(const std::string &text, Kind kind)
{
    RtspResponse response;
    int consumed = 0;
    if (response.parse(QByteArray(text.data(), int(text.size())), &consumed) != RtspResponse::Parse::Complete)
        return false;
    const int status = response.statusCode();

    // A first challenge returns true although the request was not granted: the caller must look at
    // `digest` and send it again. A 401 to any other kind falls through to the 200 test and fails.
    if (status == 401 && (kind == Options || kind == Describe)) {
        if (digest) {
            // The authorised request was refused: the credentials are wrong.
            rtspDebug("DUZ-RTSP: %s refused with the given credentials\n", methodName(kind));
            return false;
        }
        const RtspAuthChallenge challenge = RtspAuthChallenge::parse(response.headers("WWW-Authenticate"));
        if (!challenge.hasDigest()) {
            rtspDebug("DUZ-RTSP: no usable Digest challenge\n");
            return false;
        }
        const std::string r = challenge.realm().toStdString();
        const std::string n = challenge.nonce().toStdString();
        // Both lengths are tested before either text is stored, so a refused challenge leaves the
        // session as it was.
        if (r.size() > kMaxRealmNonce || n.size() > kMaxRealmNonce) {
            rtspDebug("DUZ-RTSP: Digest realm or nonce too long\n");
            return false;
        }
        realm = r;
        nonce = n;
        digest = true;
        return true;
    }
    if (status != 200)
        return false;

    switch (kind) {
    case Describe: {
        const QByteArray body = response.body();
        const int media = body.indexOf("RTP/AVP 96");
        if (media < 0) {
            rtspDebug("DUZ-RTSP: no H.264 video (RTP/AVP 96) in the SDP\n");
            return false;
        }
        // Searching from the media line skips a control line for the whole session placed earlier
        // in the SDP. The 10 added below is the length of "a=control:".
        const int at = body.indexOf("a=control:", media);
        if (at < 0)
            return false;
        int begin = at + 10;
        int end = begin;
        while (end < body.size() && body[end] != ' ' && body[end] != '\r' && body[end] != '\n')
            ++end;
        // A value running to the end of the body without a newline may be cut short, so it is
        // refused.
        if (end >= body.size() && body.indexOf('\n', at) < 0)
            return false;
        if (end == begin || size_t(end - begin) > kMaxControlSession)
            return false;
        control.assign(body.constData() + begin, size_t(end - begin));
        return true;
    }
    case Setup: {
        QString id;
        int timeout = 0;
        if (!response.session(&id, &timeout))
            return false;
        const std::string s = id.toStdString();
        if (s.empty() || s.size() > kMaxControlSession)
            return false;
        // Only UDP needs the camera's ports; over TCP the media share this connection.
        if (!interleaved) {
            int rtp = 0, rtcp = 0;
            if (!response.serverPorts(&rtp, &rtcp)) {
                rtspDebug("DUZ-RTSP: SETUP answer without server_port\n");
                return false;
            }
            serverRtpPort = rtp;
            serverRtcpPort = rtcp;
        }
        sessionId = s;
        return true;
    }
    default:
        return true;
    }
}
