// The RTSP client's request texts, answer reader, challenge reader, description and
// transport readers, Digest answer and FFmpeg URL composition.
#include "FFmpegStreamInput.h"
#include "RtspAuthChallenge.h"
#include "RtspAuthorization.h"
#include "RtspRequestBuilder.h"
#include "RtspResponse.h"
#include "RtspSessionDescription.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

const QString kUrl = QStringLiteral("rtsp://192.168.1.64:554/mainstream");
const QByteArray kAgent = "User-Agent: ONVIF Filter (LIVE555 Streaming Media v2009.11.27)\r\n";

RtspRequestState baseState()
{
    RtspRequestState s;
    s.url = kUrl;
    s.userName = QStringLiteral("admin");
    s.password = QStringLiteral("12345");
    s.localRtpPort = 5000;
    s.session = QStringLiteral("5A3F2C");
    s.videoControl = QStringLiteral("trackID=1");
    s.audioControl = QStringLiteral("trackID=2");
    s.realm = QStringLiteral("IP Camera");
    s.nonce = QStringLiteral("0123abcd");
    return s;
}

QByteArray digest(const char *method, const char *response)
{
    return QByteArray("Authorization: Digest username=\"admin\", realm=\"IP Camera\", "
                      "nonce=\"0123abcd\", uri=\"rtsp://192.168.1.64:554/mainstream\", response=\"") +
           response + "\"\r\n";
    Q_UNUSED(method);
}

} // namespace

struct RequestCase
{
    RtspCmdType kind;
    int auth; // 0 none, 1 Basic, 2 Digest
    QByteArray expected;
};

TEST(RtspRequests, ByteExactTexts)
{
    const QByteArray basic = "Authorization: Basic YWRtaW46MTIzNDU=\r\n";
    const QByteArray u = kUrl.toUtf8();
    // Digest responses computed independently (Python hashlib) for admin / IP Camera /
    // 12345 / 0123abcd with uri = the stream URL for every method.
    const RequestCase cases[] = {
        {CMDTyp_OPTIONS, 0, "OPTIONS " + u + " RTSP/1.0\r\nCSeq: 7\r\n" + kAgent + "\r\n"},
        {CMDTyp_OPTIONS, 2, "OPTIONS " + u + " RTSP/1.0\r\nCSeq: 7\r\n" +
                                digest("OPTIONS", "699814edbb1322b118fadf77dc9adbc4") + kAgent + "\r\n"},
        {CMDTyp_DESCRIBE, 0, "DESCRIBE " + u + " RTSP/1.0\r\nCSeq: 7\r\nAccept: application/sdp\r\n" + kAgent + "\r\n"},
        {CMDTyp_DESCRIBE, 1, "DESCRIBE " + u + " RTSP/1.0\r\nCSeq: 7\r\nAccept: application/sdp\r\n" + basic + kAgent + "\r\n"},
        {CMDTyp_DESCRIBE, 2, "DESCRIBE " + u + " RTSP/1.0\r\nCSeq: 7\r\nAccept: application/sdp\r\n" +
                                 digest("DESCRIBE", "da1d68e41eb774d4793c4e5908372ea4") + kAgent + "\r\n"},
        {CMDTyp_SETUP, 0, "SETUP " + u + "/trackID=1 RTSP/1.0\r\nCSeq: 7\r\n"
                          "Transport: RTP/AVP;unicast;client_port=5000-5001\r\n" + kAgent + "\r\n"},
        {CMDTyp_SETUP, 2, "SETUP " + u + "/trackID=1 RTSP/1.0\r\nCSeq: 7\r\n"
                          "Transport: RTP/AVP;unicast;client_port=5000-5001\r\n" +
                              digest("SETUP", "b5d7638ef02dfd5413e69a48d0b71687") + kAgent + "\r\n"},
        {CMDTyp_SETUP_AUDIO, 0, "SETUP " + u + "/trackID=2 RTSP/1.0\r\nCSeq: 7\r\n"
                                "Transport: RTP/AVP;unicast;client_port=5002-5003\r\nSession: 5A3F2C\r\n" + kAgent + "\r\n"},
        {CMDTyp_SETUP_AUDIO, 1, "SETUP " + u + "/trackID=2 RTSP/1.0\r\nCSeq: 7\r\n"
                                "Transport: RTP/AVP;unicast;client_port=5002-5003\r\n" + basic +
                                    "Session: 5A3F2C\r\n" + kAgent + "\r\n"},
        {CMDTyp_PLAY, 0, "PLAY " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\nRange: npt=0.000-\r\n" + kAgent + "\r\n"},
        {CMDTyp_PLAY, 2, "PLAY " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\nRange: npt=0.000-\r\n" +
                             digest("PLAY", "c4303629523f804581e1eaaf794488d1") + kAgent + "\r\n"},
        {CMDTyp_TEARDOWN, 1, "TEARDOWN " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\n" + basic + kAgent + "\r\n"},
        {CMDTyp_TEARDOWN, 2, "TEARDOWN " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\n" +
                                 digest("TEARDOWN", "260ce528c47a549ebf0db0d32dfece7d") + kAgent + "\r\n"},
        // The keep-alive carries the same credentials, Digest computed for its own method.
        {CMDTyp_GET_PARAMETER, 0, "GET_PARAMETER " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\n" + kAgent + "\r\n"},
        {CMDTyp_GET_PARAMETER, 1, "GET_PARAMETER " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\n" + basic + kAgent + "\r\n"},
        {CMDTyp_GET_PARAMETER, 2, "GET_PARAMETER " + u + " RTSP/1.0\r\nCSeq: 7\r\nSession: 5A3F2C\r\n" +
                                      digest("GET_PARAMETER", "3a0f4d8d4a570f415c1c68d0e6330549") + kAgent + "\r\n"},
    };
    for (const RequestCase &c : cases) {
        RtspRequestState s = baseState();
        s.cseq = 7;
        s.basic = c.auth == 1;
        s.digest = c.auth == 2;
        EXPECT_EQ(RtspRequestBuilder::build(c.kind, s), c.expected) << int(c.kind) << " auth " << c.auth;
    }
    // Digest wins when both flags are set.
    RtspRequestState both = baseState();
    both.basic = both.digest = true;
    EXPECT_TRUE(RtspRequestBuilder::build(CMDTyp_OPTIONS, both).contains("Authorization: Digest "));
}

TEST(RtspRequests, SetupTarget)
{
    const struct { const char *control; const char *target; } cases[] = {
        {"trackID=1", "rtsp://192.168.1.64:554/mainstream/trackID=1"},
        {"RTSP://192.168.1.64:554/MAINSTREAM/trackID=1", "RTSP://192.168.1.64:554/MAINSTREAM/trackID=1"},
        {"rtsp://192.168.1.64/mainstream/trackID=1",
         "rtsp://192.168.1.64:554/mainstream/rtsp://192.168.1.64/mainstream/trackID=1"},
        {"", "rtsp://192.168.1.64:554/mainstream/"},
        {"/trackID=1", "rtsp://192.168.1.64:554/mainstream//trackID=1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RtspRequestBuilder::setupUrl(kUrl, QString::fromUtf8(c.control)),
                  QString::fromUtf8(c.target));
    RtspRequestState s = baseState();
    s.cseq = 1;
    EXPECT_TRUE(RtspRequestBuilder::build(CMDTyp_SETUP, s)
                    .startsWith("SETUP rtsp://192.168.1.64:554/mainstream/trackID=1 RTSP/1.0\r\n"));
}

TEST(RtspAuthorisation, DigestEqualsPythonHashlib)
{
    const struct { const char *user, *realm, *password, *method, *uri, *nonce; } cases[] = {
        {"admin", "IP Camera", "12345", "DESCRIBE", "rtsp://192.168.1.64:554/mainstream", "0123abcd"},
        {"operator", "GStreamer RTSP Server", "p@ss:w/rd%", "SETUP", "rtsp://127.0.0.1:8554/x", "9f3c1e"},
        {"\xe7\x94\xa8\xe6\x88\xb7", "r\xc3\xa9" "alm", "\xe5\xaf\x86\xe7\xa0\x81", "PLAY", "rtsp://h/s", "n"},
        {"", "", "", "TEARDOWN", "", ""},
    };
    const QString script = QStringLiteral(
        "import hashlib,sys\n"
        "a=[x.encode('utf-8', 'surrogateescape') for x in sys.argv[1:]]\n"
        "h=lambda b: hashlib.md5(b).hexdigest().encode()\n"
        "ha1=h(a[0]+b':'+a[1]+b':'+a[2]); ha2=h(a[3]+b':'+a[4])\n"
        "print(h(ha1+b':'+a[5]+b':'+ha2).decode())\n");
    for (const auto &c : cases) {
        QProcess python;
        python.start(QStringLiteral(MORAVEL_PYTHON),
                     {QStringLiteral("-c"), script, QString::fromUtf8(c.user), QString::fromUtf8(c.realm),
                      QString::fromUtf8(c.password), QString::fromUtf8(c.method),
                      QString::fromUtf8(c.uri), QString::fromUtf8(c.nonce)});
        ASSERT_TRUE(python.waitForFinished(20000)) << "not within 20 s";
        const QString expected = QString::fromLatin1(python.readAllStandardOutput()).trimmed();
        ASSERT_EQ(expected.size(), 32) << python.readAllStandardError().constData();
        EXPECT_EQ(RtspAuthorization::digestResponse(
                      QString::fromUtf8(c.user), QString::fromUtf8(c.realm), QString::fromUtf8(c.password),
                      QString::fromUtf8(c.method), QString::fromUtf8(c.uri), QString::fromUtf8(c.nonce)),
                  expected);
    }
}

struct ChallengeCase
{
    QList<QByteArray> headers;
    bool digest;
    bool basic;
    const char *realm;
    const char *nonce;
};

TEST(RtspAuthorisation, ChallengesReadByName)
{
    const ChallengeCase cases[] = {
        {{"Digest realm=\"IP Camera\", nonce=\"0123abcd\""}, true, false, "IP Camera", "0123abcd"},
        // Order does not matter; position-based reading would swap the two.
        {{"Digest nonce=\"0123abcd\", realm=\"IP Camera\""}, true, false, "IP Camera", "0123abcd"},
        // Token form (RFC 7235 auth-param), no blanks, mixed case names and scheme.
        {{"Digest realm=IPCam,nonce=0123abcd"}, true, false, "IPCam", "0123abcd"},
        {{"dIgEsT REALM=\"a\", Nonce=\"b\""}, true, false, "a", "b"},
        // Extra parameters, commas and escaped quotes inside quoted values.
        {{"Digest qop=\"auth\", realm=\"x, \\\"y\\\"\", stale=FALSE, opaque=\"o\", algorithm=MD5, nonce=\"n,1\""},
         true, false, "x, \"y\"", "n,1"},
        // A nonce longer than the old 62-character limit.
        {{"Digest realm=\"r\", nonce=\"" + QByteArray(200, 'f') + "\""}, true, false, "r", nullptr},
        {{"Basic realm=\"cam\""}, false, true, "", ""},
        {{"Basic realm=\"cam\"", "Digest realm=\"r\", nonce=\"n\""}, true, true, "r", "n"},
        {{"Basic realm=\"cam\", Digest realm=\"r\", nonce=\"n\""}, true, true, "r", "n"},
        {{"Basic YWRtaW46MTIzNDU=, Digest nonce=\"n\", realm=\"r\""}, true, true, "r", "n"},
        // Not answerable: no nonce, unterminated quote, other algorithm, unknown scheme.
        {{"Digest realm=\"r\""}, false, false, "", ""},
        {{"Digest realm=\"r\", nonce=\"n"}, false, false, "", ""},
        {{"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256"}, false, false, "", ""},
        {{"Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256", "Basic realm=\"r\""}, false, true, "", ""},
        {{"Bearer realm=\"r\", nonce=\"n\""}, false, false, "", ""},
        {{"realm=\"r\", nonce=\"n\""}, false, false, "", ""},
        {{""}, false, false, "", ""},
    };
    int i = 0;
    for (const ChallengeCase &c : cases) {
        const RtspAuthChallenge ch = RtspAuthChallenge::parse(c.headers);
        EXPECT_EQ(ch.hasDigest(), c.digest) << i;
        EXPECT_EQ(ch.hasBasic(), c.basic) << i;
        if (c.digest) {
            EXPECT_EQ(ch.realm(), QString::fromUtf8(c.realm)) << i;
            if (c.nonce) {
                EXPECT_EQ(ch.nonce(), QString::fromUtf8(c.nonce)) << i;
            }
        }
        ++i;
    }
    EXPECT_EQ(RtspAuthChallenge::parse({"Digest realm=\"r\", nonce=\"" + QByteArray(200, 'f') + "\""}).nonce().size(), 200);
    EXPECT_TRUE(RtspAuthChallenge::parse({"Digest realm=\"r\""}).digestUnreadable());
}

TEST(RtspAuthorisation, BasicLine)
{
    EXPECT_EQ(RtspAuthorization::basicLine(QStringLiteral("admin"), QStringLiteral("12345")),
              QStringLiteral("Authorization: Basic YWRtaW46MTIzNDU=\r\n"));
    EXPECT_EQ(RtspAuthorization::basicLine(QString(), QString()),
              QStringLiteral("Authorization: Basic Og==\r\n"));
}

// Feeds an answer in every possible two-piece split: nothing is judged before the last byte.
TEST(RtspAnswers, CompleteOnlyWithWholeHeaderAndBody)
{
    const QByteArray body = "v=0\r\nm=video 0 RTP/AVP 96\r\na=control:trackID=1\r\n";
    const QByteArray answer = "RTSP/1.0 200 OK\r\nCSeq: 2\r\nContent-Type: application/sdp\r\n"
                              "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    const QByteArray next = "RTSP/1.0 200 OK\r\nCSeq: 3\r\n\r\n";
    for (int cut = 0; cut < answer.size(); ++cut) {
        RtspResponse r;
        int consumed = -1;
        EXPECT_EQ(r.parse(answer.left(cut), &consumed), RtspResponse::Parse::Incomplete) << cut;
    }
    RtspResponse r;
    int consumed = 0;
    ASSERT_EQ(r.parse(answer + next, &consumed), RtspResponse::Parse::Complete);
    EXPECT_EQ(consumed, answer.size());
    EXPECT_EQ(r.statusCode(), 200);
    EXPECT_EQ(r.cseq(), 2);
    EXPECT_EQ(r.body(), body);
    EXPECT_EQ(r.header("content-TYPE"), QByteArray("application/sdp"));
    RtspResponse second;
    ASSERT_EQ(second.parse((answer + next).mid(consumed), &consumed), RtspResponse::Parse::Complete);
    EXPECT_EQ(second.cseq(), 3);
}

TEST(RtspAnswers, Table)
{
    using P = RtspResponse::Parse;
    const struct { QByteArray bytes; P result; int status; } cases[] = {
        {"RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\n\r\n", P::Complete, 401},
        {"\r\nRTSP/1.0 200 OK\nCSeq: 1\n\n", P::Complete, 200},             // bare LF
        {"RTSP/1.0 404 Not Found\r\nCSeq: 1\r\nContent-Length: 10\r\n\r\n200 OK\r\n", P::Incomplete, 0},
        {"RTSP/1.0 404 Not Found\r\nCSeq: 1\r\nContent-Length: 8\r\n\r\n200 OK\r\n", P::Complete, 404},
        {"HTTP/1.1 200 OK\r\n\r\n", P::Malformed, 0},
        {"RTSP/1.0 2000 OK\r\n\r\n", P::Malformed, 0},
        {"RTSP/1.0 abc OK\r\n\r\n", P::Malformed, 0},
        {"RTSP/1.0 200 OK\r\nContent-Length: -1\r\n\r\n", P::Malformed, 0},
        {"RTSP/1.0 200 OK\r\nContent-Length: 99999999\r\n\r\n", P::Malformed, 0},
        {"RTSP/1.0 200 OK\r\nContent-Length: 1x\r\n\r\n", P::Malformed, 0},
        {"RTS", P::Incomplete, 0},
        {QByteArray("$\x01\x00\x03" "abcRTSP", 11), P::Interleaved, 0},
        {QByteArray("$\x01\x00\x09" "abc", 7), P::Incomplete, 0},
        {"RTSP/1.0 200 OK\r\n" + QByteArray(70000, 'x'), P::Malformed, 0},
    };
    int i = 0;
    for (const auto &c : cases) {
        RtspResponse r;
        int consumed = 0;
        EXPECT_EQ(r.parse(c.bytes, &consumed), c.result) << i;
        if (c.result == P::Complete) {
            EXPECT_EQ(r.statusCode(), c.status) << i;
        }
        ++i;
    }
    RtspResponse folded;
    int consumed = 0;
    ASSERT_EQ(folded.parse("RTSP/1.0 200 OK\r\nTransport: RTP/AVP;unicast;\r\n server_port=10-11\r\n\r\n", &consumed),
              RtspResponse::Parse::Complete);
    int rtp = 0, rtcp = 0;
    EXPECT_TRUE(folded.serverPorts(&rtp, &rtcp));
    EXPECT_EQ(rtp, 10);
}

TEST(RtspAnswers, SessionAndTransport)
{
    const struct {
        QByteArray headers;
        bool session;
        const char *id;
        int timeout;
        const char *ssrc;
        bool ports;
        int rtp, rtcp;
    } cases[] = {
        {"Session: 5A3F2C;timeout=60\r\nTransport: RTP/AVP;unicast;client_port=5000-5001;server_port=6970-6971;ssrc=1A2B3C4D;mode=\"PLAY\"",
         true, "5A3F2C", 60, "1A2B3C4D", true, 6970, 6971},
        {"Session: 5A3F2C\r\nTransport: RTP/AVP;unicast;client_port=5000-5001;server_port=6970-6971",
         true, "5A3F2C", 0, "", true, 6970, 6971},                                 // no ssrc
        {"Session:5A3F2C ; timeout = 30\r\nTransport: RTP/AVP;unicast;ssrc=ABC", true, "5A3F2C", 0, "ABC", false, 0, 0},
        {"session: x1;Timeout=5\r\ntransport: RTP/AVP;server_port=7000;ssrc=01", true, "x1", 5, "01", true, 7000, 7001},
        {"Session: \r\nTransport: RTP/AVP;server_port=0-1", false, "", 0, "", false, 0, 0},
        {"Transport: RTP/AVP;server_port=70000-70001", false, "", 0, "", false, 0, 0},
        {"Session: a b\r\nTransport: RTP/AVP;server_port=x-1", false, "", 0, "", false, 0, 0},
    };
    int i = 0;
    for (const auto &c : cases) {
        RtspResponse r;
        int consumed = 0;
        ASSERT_EQ(r.parse("RTSP/1.0 200 OK\r\nCSeq: 3\r\n" + c.headers + "\r\n\r\n", &consumed),
                  RtspResponse::Parse::Complete) << i;
        QString id;
        int timeout = -1;
        EXPECT_EQ(r.session(&id, &timeout), c.session) << i;
        if (c.session) {
            EXPECT_EQ(id, QString::fromLatin1(c.id)) << i;
            EXPECT_EQ(timeout, c.timeout) << i;
        }
        EXPECT_EQ(r.ssrc(), QString::fromLatin1(c.ssrc)) << i;
        int rtp = 0, rtcp = 0;
        EXPECT_EQ(r.serverPorts(&rtp, &rtcp), c.ports) << i;
        if (c.ports) {
            EXPECT_EQ(rtp, c.rtp) << i;
            EXPECT_EQ(rtcp, c.rtcp) << i;
        }
        ++i;
    }
}

TEST(RtspAnswers, DescriptionTracks)
{
    const struct { QByteArray sdp; bool ok; const char *video; bool audio; const char *audioControl; } cases[] = {
        // GStreamer's layout: a session-level control before the media sections.
        {"v=0\r\na=control:*\r\nm=video 0 RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=control:stream=0\r\n"
         "m=audio 0 RTP/AVP 97\r\na=control:stream=1\r\n", true, "stream=0", true, "stream=1"},
        {"m=video 0 RTP/AVP 96\r\na=control:trackID=1\r\n", true, "trackID=1", false, ""},
        // Audio without its own control: no audio, and its control is never the video's.
        {"m=audio 0 RTP/AVP 97\r\nm=video 0 RTP/AVP 96\r\na=control:trackID=1\r\n", true, "trackID=1", false, ""},
        // The video section without a control does not borrow the audio one.
        {"m=video 0 RTP/AVP 96\r\nm=audio 0 RTP/AVP 97\r\na=control:trackID=2\r\n", false, "", true, "trackID=2"},
        {"m=video 0 RTP/AVP 98\r\na=control:trackID=1\r\n", false, "", false, ""},
        {"m=video 0 RTP/AVP 96\na=control:rtsp://h/s/trackID=1 extra\n", true, "rtsp://h/s/trackID=1", false, ""},
        {"", false, "", false, ""},
    };
    int i = 0;
    for (const auto &c : cases) {
        RtspSessionDescription d;
        EXPECT_EQ(d.parse(c.sdp), c.ok) << i;
        EXPECT_EQ(d.videoControl(), QString::fromLatin1(c.video)) << i;
        EXPECT_EQ(d.hasAudio(), c.audio) << i;
        EXPECT_EQ(d.audioControl(), QString::fromLatin1(c.audioControl)) << i;
        ++i;
    }
}

TEST(RtspFFmpegUrl, CredentialsPercentEncoded)
{
    const struct { const char *url, *user, *password, *expected; } cases[] = {
        {"rtsp://192.168.1.64:554/mainstream", "admin", "12345", "rtsp://admin:12345@192.168.1.64:554/mainstream"},
        // Empty credentials still leave the colon and at sign after the scheme.
        {"rtsp://192.168.1.64:554/mainstream", "", "", "rtsp://:@192.168.1.64:554/mainstream"},
        {"rtsp://10.0.0.1/s", "ad@min", "p@ss:w/rd%?#", "rtsp://ad%40min:p%40ss%3Aw%2Frd%25%3F%23@10.0.0.1/s"},
        {"rtsps://10.0.0.1/s", "a", "b c", "rtsps://a:b%20c@10.0.0.1/s"},
        {"rtsp:/", "a", "b", ""},
        {"", "a", "b", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FFmpegStreamInput::composeUrl(QString::fromUtf8(c.url), QString::fromUtf8(c.user),
                                                QString::fromUtf8(c.password)),
                  QByteArray(c.expected)) << c.url << " " << c.password;
}
