// The RTSP dialogue's texts and answer reading, without a network.
#include "RtspNet.h"
#include "RtspSession.h"

#include <gtest/gtest.h>

namespace {
const char *kUrl = "rtsp://127.0.0.1:554/stream";

// State as it stands after SETUP, with challenge values, track and session id filled in, so that
// each kind of request can be built from it. clientRtpPort 10000 becomes client_port=10000-10001
// in the UDP form.
RtspSession session(bool digest, bool interleaved)
{
    RtspSession s;
    s.url = kUrl;
    s.user = "admin";
    s.password = "secret";
    s.realm = "Moravel";
    s.nonce = "abc123";
    s.control = "trackID=1";
    s.sessionId = "12345678";
    s.clientRtpPort = 10000;
    s.digest = digest;
    s.interleaved = interleaved;
    return s;
}

// The response strings are fixed digests over user, realm, password, nonce, method and URI. After
// a change to any of those in session() or kUrl, the expected responses must be worked out anew.
std::string auth(const char *response)
{
    return std::string("Authorization: Digest username=\"admin\", realm=\"Moravel\", nonce=\"abc123\", uri=\"")
           + kUrl + "\", response=\"" + response + "\"\r\n";
}
}

// Whole requests are compared, so header order, spacing and the closing empty line count too. The
// digest rows for OPTIONS and SETUP share one URI but differ in their response, because the method
// is part of the hash.
TEST(RtspSessionRequests, TemplatesByteForByte)
{
    const std::string u = kUrl;
    struct Case
    {
        RtspSession::Kind kind;
        bool digest, interleaved;
        std::string expected;
    } cases[] = {
        {RtspSession::Options, false, false, "OPTIONS " + u + " RTSP/1.0\r\nCSeq: 1\r\nUser-Agent: Varnel\r\n\r\n"},
        {RtspSession::Options, true, false,
         "OPTIONS " + u + " RTSP/1.0\r\nCSeq: 1\r\n" + auth("04f18987af7826add4c36fb551b55f6c")
             + "User-Agent: Varnel\r\n\r\n"},
        {RtspSession::Describe, false, false,
         "DESCRIBE " + u + " RTSP/1.0\r\nCSeq: 1\r\nAccept: application/sdp\r\nUser-Agent: Varnel\r\n\r\n"},
        {RtspSession::Setup, false, false,
         "SETUP " + u + "/trackID=1 RTSP/1.0\r\nCSeq: 1\r\nTransport: RTP/AVP;unicast;client_port=10000-10001\r\n"
         "User-Agent: Varnel\r\n\r\n"},
        {RtspSession::Setup, false, true,
         "SETUP " + u + "/trackID=1 RTSP/1.0\r\nCSeq: 1\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n"
         "User-Agent: Varnel\r\n\r\n"},
        // The Digest uri of SETUP is the URL, not the track address.
        {RtspSession::Setup, true, false,
         "SETUP " + u + "/trackID=1 RTSP/1.0\r\nCSeq: 1\r\nTransport: RTP/AVP;unicast;client_port=10000-10001\r\n"
             + auth("b0489efa5d5844f0348c140c6e9f90f9") + "User-Agent: Varnel\r\n\r\n"},
        {RtspSession::Play, false, false,
         "PLAY " + u + " RTSP/1.0\r\nCSeq: 1\r\nSession: 12345678\r\nRange: npt=0.000-\r\nUser-Agent: Varnel\r\n\r\n"},
        {RtspSession::Teardown, false, false,
         "TEARDOWN " + u + " RTSP/1.0\r\nCSeq: 1\r\nSession: 12345678\r\nUser-Agent: Varnel\r\n\r\n"},
        // GET_PARAMETER never carries Authorization.
        {RtspSession::GetParameter, true, false,
         "GET_PARAMETER " + u + " RTSP/1.0\r\nCSeq: 1\r\nSession: 12345678\r\nUser-Agent: Varnel\r\n\r\n"},
    };
    for (const Case &c : cases) {
        RtspSession s = session(c.digest, c.interleaved);
        EXPECT_EQ(s.buildRequest(c.kind, true), c.expected) << RtspSession::methodName(c.kind);
    }
}

// A relative control is appended to the URL after a slash, as trackID=1 is in the table above; a
// full address replaces the target, or the URL would appear twice.
TEST(RtspSessionRequests, AbsoluteControlIsTheWholeTarget)
{
    RtspSession s = session(false, true);
    s.control = std::string(kUrl) + "/track0";
    const std::string line = "SETUP " + std::string(kUrl) + "/track0 RTSP/1.0\r\n";
    EXPECT_EQ(s.buildRequest(RtspSession::Setup, true).substr(0, line.size()), line);
}

// The first two requests are built only to move the counter: the reset gives 1, Describe takes 2,
// Setup 3, and the next reset goes back to 1.
TEST(RtspSessionRequests, CounterResetsOnlyWhenAsked)
{
    RtspSession s = session(false, false);
    s.buildRequest(RtspSession::Options, true);
    s.buildRequest(RtspSession::Describe, false);
    EXPECT_NE(s.buildRequest(RtspSession::Setup, false).find("CSeq: 3\r\n"), std::string::npos);
    EXPECT_NE(s.buildRequest(RtspSession::Options, true).find("CSeq: 1\r\n"), std::string::npos);
}

TEST(RtspSessionAnswers, TableOfAnswers)
{
    // The audio track comes first with its own control line, so taking the first a=control would
    // yield audio instead of stream=0.
    const std::string sdp = "v=0\r\nm=audio 0 RTP/AVP 97\r\na=control:audio\r\nm=video 0 RTP/AVP 96\r\n"
                            "a=rtpmap:96 H264/90000\r\na=control:stream=0\r\n";
    // This does have a video line, but with payload type 97: the refusal hangs on the missing type
    // 96, not on the kind of media.
    const std::string sdpAudioOnly = "v=0\r\nm=video 0 RTP/AVP 97\r\na=control:stream=0\r\n";
    auto withBody = [](const std::string &head, const std::string &body) {
        return head + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    struct Case
    {
        const char *name;
        RtspSession::Kind kind;
        // digestBefore stands for a request that already carried Authorization. A first 401 with a
        // usable Digest challenge is accepted; one after that is a failure, even with a new nonce.
        bool digestBefore, interleaved;
        std::string answer;
        bool accepted;
        // The form depends on the row: r1/n1, stream=0, or abcd 5000 5001. The session id ends at
        // the semicolon, so abcd;timeout=60 leaves abcd. Empty means that only acceptance is
        // checked.
        std::string field; // what the answer left: realm/nonce, control, session or ports
    } cases[] = {
        {"options 200", RtspSession::Options, false, false, "RTSP/1.0 200 OK\r\nCSeq: 1\r\n\r\n", true, ""},
        {"options challenge, parameters in any order", RtspSession::Options, false, false,
         "RTSP/1.0 401 Unauthorized\r\nCSeq: 1\r\nWWW-Authenticate: Digest nonce=\"n1\", realm=\"r1\"\r\n\r\n", true,
         "r1/n1"},
        {"Basic only is refused", RtspSession::Options, false, false,
         "RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"r\"\r\n\r\n", false, ""},
        {"realm over 63 characters refused", RtspSession::Describe, false, false,
         "RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"" + std::string(64, 'r')
             + "\", nonce=\"n\"\r\n\r\n",
         false, ""},
        {"authorised request refused again: wrong password", RtspSession::Describe, true, false,
         "RTSP/1.0 401 Unauthorized\r\nWWW-Authenticate: Digest realm=\"r\", nonce=\"n2\"\r\n\r\n", false, ""},
        {"describe SDP: video track control", RtspSession::Describe, true, false,
         withBody("RTSP/1.0 200 OK\r\nCSeq: 3\r\nContent-Type: application/sdp\r\n", sdp), true, "stream=0"},
        {"describe without payload type 96", RtspSession::Describe, false, false,
         withBody("RTSP/1.0 200 OK\r\n", sdpAudioOnly), false, ""},
        {"setup over UDP", RtspSession::Setup, false, false,
         "RTSP/1.0 200 OK\r\nSession: abcd;timeout=60\r\nTransport: RTP/AVP;unicast;client_port=10000-10001;"
         "server_port=5000-5001\r\n\r\n",
         true, "abcd 5000 5001"},
        {"setup over UDP without server_port", RtspSession::Setup, false, false,
         "RTSP/1.0 200 OK\r\nSession: abcd\r\nTransport: RTP/AVP;unicast;client_port=10000-10001\r\n\r\n", false,
         ""},
        {"setup interleaved", RtspSession::Setup, false, true,
         "RTSP/1.0 200 OK\r\nSession: abcd\r\nTransport: RTP/AVP/TCP;unicast;interleaved=0-1\r\n\r\n", true,
         "abcd 0 0"},
        {"setup session id over 255 characters", RtspSession::Setup, false, true,
         "RTSP/1.0 200 OK\r\nSession: " + std::string(256, 's') + "\r\n\r\n", false, ""},
        {"play 200", RtspSession::Play, false, false, "RTSP/1.0 200 OK\r\n\r\n", true, ""},
        {"play 454", RtspSession::Play, false, false, "RTSP/1.0 454 Session Not Found\r\n\r\n", false, ""},
    };
    for (const Case &c : cases) {
        RtspSession s = session(c.digestBefore, c.interleaved);
        // Cleared so that a match can only come from the answer, not from the values session()
        // filled in.
        s.realm.clear();
        s.nonce.clear();
        s.control.clear();
        s.sessionId.clear();
        EXPECT_EQ(s.acceptAnswer(c.answer, c.kind), c.accepted) << c.name;
        if (!c.accepted || c.field.empty())
            continue;
        switch (c.kind) {
        case RtspSession::Options:
        case RtspSession::Describe:
            // The slash tells a challenge from a track control, so a row whose control contains a
            // slash would be compared with realm and nonce instead.
            if (c.field.find('/') != std::string::npos) {
                EXPECT_EQ(s.realm + "/" + s.nonce, c.field) << c.name;
                EXPECT_TRUE(s.digest) << c.name;
            } else {
                EXPECT_EQ(s.control, c.field) << c.name;
            }
            break;
        case RtspSession::Setup:
            // An interleaved SETUP names no server ports and both stay 0, hence abcd 0 0.
            EXPECT_EQ(s.sessionId + " " + std::to_string(s.serverRtpPort) + " " + std::to_string(s.serverRtcpPort),
                      c.field)
                << c.name;
            break;
        default:
            break;
        }
    }
}

// The accepted rows have a dotted IPv4 address and an explicit port; the usual 554 is not assumed
// when it is left out. 300 does not fit an octet, and 70000 is above 65535 and would wrap to 4464
// in 16 bits.
TEST(RtspUrl, TableOfUrls)
{
    struct Case
    {
        const char *url;
        bool ok;
        const char *address;
        int port;
    } cases[] = {
        {"rtsp://192.168.1.10:554/main", true, "192.168.1.10", 554},
        {"rtsp://10.0.0.1:8554/", true, "10.0.0.1", 8554},
        {"rtsp://192.168.1.10/main", false, "", 0},       // no port
        {"rtsp://camera.local:554/main", false, "", 0},   // host names are not taken
        {"http://192.168.1.10:554/main", false, "", 0},
        {"rtsp://300.1.1.1:554/main", false, "", 0},
        {"rtsp://1.2.3.4:70000/main", false, "", 0},
        {nullptr, false, "", 0},
    };
    for (const Case &c : cases) {
        std::string address;
        int port = 0;
        EXPECT_EQ(RtspNet::parseRtspUrl(c.url, &address, &port), c.ok) << (c.url ? c.url : "null");
        // Refused rows carry filler values, so nothing is checked about what the outputs hold
        // after a refusal.
        if (c.ok) {
            EXPECT_EQ(address, c.address);
            EXPECT_EQ(port, c.port);
        }
    }
}
