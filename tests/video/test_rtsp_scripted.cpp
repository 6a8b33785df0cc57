// The RTSP client thread against our own scripted responder: challenges, answer shapes,
// session and transport headers, keep-alive, TEARDOWN and reconnection.
#include "RtspAuthorization.h"
#include "RtspScriptedServer.h"
#include "RtspThreadHarness.h"

#include <QCryptographicHash>
#include <QTcpServer>

#include <memory>
#include <gtest/gtest.h>

namespace {

using Script = RtspScriptedServer::Script;
using Chunks = QList<RtspReplyChunk>;

bool hasAuth(const RtspScriptedRequest &r) { return r.text.contains("\r\nAuthorization: "); }

// Answers `method` requests that carry no credentials with 401 and these challenge lines.
Script challengeOn(const QString &method, const QList<QByteArray> &challenge)
{
    return [method, challenge](const RtspScriptedRequest &r) -> Chunks {
        if ((method.isEmpty() || r.method == method) && !hasAuth(r))
            return RtspScriptedServer::one(RtspScriptedServer::answer(401, "Unauthorized", r.cseq, challenge));
        return RtspScriptedServer::defaultReply(r);
    };
}

QByteArray headerLine(const QByteArray &text, const QByteArray &name)
{
    for (const QByteArray &line : text.split('\n'))
        if (line.startsWith(name))
            return line.trimmed();
    return QByteArray();
}

QStringList methods(const QList<RtspScriptedRequest> &requests, int connection = 1)
{
    QStringList out;
    for (const RtspScriptedRequest &r : requests)
        if (r.connection == connection)
            out << r.method + QLatin1Char(' ') + QString::number(r.cseq) + (hasAuth(r) ? QStringLiteral("+") : QString());
    return out;
}

} // namespace

TEST(RtspScripted, DigestChallengeOnOptions)
{
    RtspScriptedServer server(challengeOn(QString(), {"WWW-Authenticate: Digest realm=\"IP Camera\", nonce=\"0123abcd\""}));
    RtspThreadHarness h;
    h.start(server.url(), server.port());
    ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 5000));
    // OPTIONS is repeated with credentials; DESCRIBE then goes once, already authorised.
    EXPECT_EQ(methods(server.requests()),
              QStringList({"OPTIONS 1", "OPTIONS 2+", "DESCRIBE 3+", "SETUP 4+", "SETUP 5+", "PLAY 6+"}));
    const RtspScriptedRequest describe = server.requests(QStringLiteral("DESCRIBE")).first();
    const QString expected = RtspAuthorization::digestLine(
        QStringLiteral("admin"), QStringLiteral("IP Camera"), QLatin1String(RtspThreadHarness::kPassword),
        QStringLiteral("DESCRIBE"), server.url(), QStringLiteral("0123abcd"));
    EXPECT_EQ(headerLine(describe.text, "Authorization:") + "\r\n", expected.toUtf8());
    // The Digest uri of a SETUP is the stream URL, not the track URL of its request line.
    const RtspScriptedRequest setup = server.requests(QStringLiteral("SETUP")).first();
    EXPECT_TRUE(setup.text.startsWith("SETUP " + server.url().toUtf8() + "/trackID=1 RTSP/1.0\r\n"));
    EXPECT_TRUE(headerLine(setup.text, "Authorization:").contains("uri=\"" + server.url().toUtf8() + "\""));
    EXPECT_EQ(h.connectSuccess, 1);
    EXPECT_FALSE(h.passwordLogged());
}

struct ChallengeCase
{
    const char *name;
    QList<QByteArray> challenge;
    bool plays;
    const char *scheme; // of the repeated DESCRIBE
    const char *realm;
    const char *nonce;
};

TEST(RtspScripted, DescribeChallengesReadByName)
{
    const ChallengeCase cases[] = {
        {"realm first", {"WWW-Authenticate: Digest realm=\"IP Camera\", nonce=\"0123abcd\""}, true, "Digest", "IP Camera", "0123abcd"},
        {"nonce first", {"WWW-Authenticate: Digest nonce=\"0123abcd\", realm=\"IP Camera\""}, true, "Digest", "IP Camera", "0123abcd"},
        {"unquoted", {"WWW-Authenticate: Digest realm=IPCam, nonce=0123abcd"}, true, "Digest", "IPCam", "0123abcd"},
        {"odd", {"www-authenticate:   digest qop=\"auth\",stale=FALSE,nonce=\"n,1\", realm=\"a \\\"b\\\"\",algorithm=MD5"},
         true, "Digest", "a \"b\"", "n,1"},
        {"basic only", {"WWW-Authenticate: Basic realm=\"IP Camera\""}, true, "Basic", nullptr, nullptr},
        {"basic and digest", {"WWW-Authenticate: Basic realm=\"c\"", "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\""},
         true, "Digest", "r", "n"},
        {"unusable digest", {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256"}, false, nullptr, nullptr, nullptr},
        {"no challenge", {}, false, nullptr, nullptr, nullptr},
    };
    for (const ChallengeCase &c : cases) {
        SCOPED_TRACE(c.name);
        RtspScriptedServer server(challengeOn(QStringLiteral("DESCRIBE"), c.challenge));
        RtspThreadHarness h;
        h.start(server.url(), server.port());
        if (c.plays) {
            ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 5000));
            const QList<RtspScriptedRequest> describes = server.requests(QStringLiteral("DESCRIBE"));
            ASSERT_EQ(describes.size(), 2);
            EXPECT_FALSE(hasAuth(describes.at(0)));
            const QByteArray auth = headerLine(describes.at(1).text, "Authorization:");
            EXPECT_TRUE(auth.startsWith(QByteArray("Authorization: ") + c.scheme)) << auth.constData();
            if (c.realm) {
                const QString expected = RtspAuthorization::digestLine(
                    QStringLiteral("admin"), QString::fromUtf8(c.realm), QLatin1String(RtspThreadHarness::kPassword),
                    QStringLiteral("DESCRIBE"), server.url(), QString::fromUtf8(c.nonce));
                EXPECT_EQ(auth + "\r\n", expected.toUtf8());
            }
            EXPECT_EQ(server.requests(QStringLiteral("PLAY")).size(), 1);
        } else {
            // Nothing is set up; the thread keeps trying on new connections.
            ASSERT_TRUE(h.waitUntil([&] { return server.connections() >= 2; }, 5000));
            EXPECT_TRUE(server.requests(QStringLiteral("SETUP")).isEmpty());
            EXPECT_TRUE(server.requests(QStringLiteral("PLAY")).isEmpty());
            EXPECT_FALSE(h.thread.IsPlaying());
            EXPECT_GE(h.logs.count(QStringLiteral("RecvRtspData CMDTyp_DESCRIBE 1 break")), 1);
        }
        if (QByteArray(c.name) == "unusable digest") {
            EXPECT_GE(h.logs.count(QStringLiteral("Reruvere-VID: RTSP sscanf error WWW-Authenticate: Digest")), 1);
        }
        EXPECT_FALSE(h.passwordLogged());
    }
}

TEST(RtspScripted, WrongCredentialsNeverPlay)
{
    // A camera that refuses every credential: each attempt stops at the second DESCRIBE.
    RtspScriptedServer server([](const RtspScriptedRequest &r) -> Chunks {
        if (r.method == QLatin1String("DESCRIBE"))
            return RtspScriptedServer::one(RtspScriptedServer::answer(
                401, "Unauthorized", r.cseq, {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\""}));
        return RtspScriptedServer::defaultReply(r);
    });
    RtspThreadHarness h;
    h.start(server.url(), server.port());
    ASSERT_TRUE(h.waitUntil([&] { return server.connections() >= 3; }, 5000));
    EXPECT_TRUE(server.requests(QStringLiteral("SETUP")).isEmpty());
    EXPECT_EQ(methods(server.requests(), 2), QStringList({"OPTIONS 1", "DESCRIBE 2", "DESCRIBE 3+"}));
    EXPECT_GE(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 Rtsp Ready Connect...")), 3);
    EXPECT_EQ(h.logs.count(QStringLiteral("Rtsp Connect Success")), 0);
    EXPECT_FALSE(h.passwordLogged());
}

struct ShapeCase
{
    const char *name;
    Script script;
    bool plays;
    QPair<int, int> firewall;
    int setups;
    int audioSignals;
};

TEST(RtspScripted, AnswerShapes)
{
    auto describeIn = [](QList<int> cuts, int delay) -> Script {
        return [cuts, delay](const RtspScriptedRequest &r) -> Chunks {
            if (r.method != QLatin1String("DESCRIBE"))
                return RtspScriptedServer::defaultReply(r);
            const QByteArray all = RtspScriptedServer::defaultReply(r).first().bytes;
            Chunks out;
            int from = 0;
            for (int cut : cuts) {
                const int at = cut < 0 ? all.indexOf("\r\n\r\n") + 4 : cut;
                out.append({all.mid(from, at - from), from == 0 ? 0 : delay});
                from = at;
            }
            out.append({all.mid(from), delay});
            return out;
        };
    };
    auto setupWith = [](QByteArray transport, QByteArray session) -> Script {
        return [transport, session](const RtspScriptedRequest &r) -> Chunks {
            if (r.method != QLatin1String("SETUP"))
                return RtspScriptedServer::defaultReply(r);
            QList<QByteArray> headers{session};
            if (!transport.isEmpty())
                headers.prepend("Transport: " + transport);
            return RtspScriptedServer::one(RtspScriptedServer::answer(200, "OK", r.cseq, headers));
        };
    };
    const ShapeCase cases[] = {
        {"default", RtspScriptedServer::defaultReply, true, {6970, 6971}, 2, 1},
        // Header and body in separate segments: the body is waited for (Content-Length).
        {"describe split header/body", describeIn({-1}, 80), true, {6970, 6971}, 2, 1},
        {"describe in many pieces", describeIn({3, 20, 40, 90, 120, 150}, 15), true, {6970, 6971}, 2, 1},
        {"options split in status line", [](const RtspScriptedRequest &r) -> Chunks {
             const QByteArray all = RtspScriptedServer::defaultReply(r).first().bytes;
             if (r.method != QLatin1String("OPTIONS"))
                 return RtspScriptedServer::defaultReply(r);
             return {{all.left(7), 0}, {all.mid(7), 50}};
         }, true, {6970, 6971}, 2, 1},
        // An interleaved frame and an answer to an older request come first: both skipped.
        {"interleaved and stale answer first", [](const RtspScriptedRequest &r) -> Chunks {
             if (r.method != QLatin1String("DESCRIBE"))
                 return RtspScriptedServer::defaultReply(r);
             return {{QByteArray("$\x00\x00\x02zz", 6) + RtspScriptedServer::answer(200, "OK", r.cseq - 1, {}), 0},
                     {RtspScriptedServer::defaultReply(r).first().bytes, 20}};
         }, true, {6970, 6971}, 2, 1},
        // "200 OK" inside the body of a refusal is not a success.
        {"refusal with 200 OK in body", [](const RtspScriptedRequest &r) -> Chunks {
             if (r.method != QLatin1String("DESCRIBE"))
                 return RtspScriptedServer::defaultReply(r);
             return RtspScriptedServer::one(RtspScriptedServer::answer(404, "Not Found", r.cseq, {}, "200 OK\r\nRTP/AVP 96\r\na=control:x\r\n"));
         }, false, {-1, -1}, 0, 0},
        {"no description", [](const RtspScriptedRequest &r) -> Chunks {
             if (r.method != QLatin1String("DESCRIBE"))
                 return RtspScriptedServer::defaultReply(r);
             return RtspScriptedServer::one(RtspScriptedServer::answer(200, "OK", r.cseq, {}));
         }, false, {-1, -1}, 0, 0},
        {"no server_port", setupWith("RTP/AVP;unicast;client_port=1-2;ssrc=1A2B3C4D", "Session: 5A3F2C"), true, {0, 0}, 2, 0},
        {"server_port without ssrc", setupWith("RTP/AVP;unicast;server_port=7000-7001", "Session: 5A3F2C"), true, {7000, 7001}, 2, 1},
        {"ssrc last", setupWith("RTP/AVP;unicast;server_port=7000-7001;ssrc=1A2B3C4D", "Session: 5A3F2C"), true, {7000, 7001}, 2, 1},
        {"session without blank", setupWith("RTP/AVP;unicast;server_port=7000-7001", "Session:5A3F2C"), true, {7000, 7001}, 2, 1},
        {"session with timeout", setupWith("RTP/AVP;unicast;server_port=7000-7001", "Session: 5A3F2C; timeout=60"), true, {7000, 7001}, 2, 1},
        {"no session", setupWith("RTP/AVP;unicast;server_port=7000-7001", "X-Session: 5A3F2C"), false, {-1, -1}, 1, 0},
        {"no audio track", [](const RtspScriptedRequest &r) -> Chunks {
             if (r.method != QLatin1String("DESCRIBE"))
                 return RtspScriptedServer::defaultReply(r);
             return RtspScriptedServer::one(RtspScriptedServer::answer(200, "OK", r.cseq, {}, RtspScriptedServer::description(false)));
         }, true, {6970, 6971}, 1, 0},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        RtspScriptedServer server(c.script);
        RtspThreadHarness h;
        h.start(server.url(), server.port());
        if (c.plays) {
            ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 5000));
            h.waitUntil([&] { return !h.firewall.isEmpty(); }, 1000);
            ASSERT_EQ(h.firewall.size(), 1);
            EXPECT_EQ(h.firewall.first(), c.firewall);
            const RtspScriptedRequest play = server.requests(QStringLiteral("PLAY")).first();
            EXPECT_EQ(headerLine(play.text, "Session:"), QByteArray("Session: 5A3F2C"));
        } else {
            ASSERT_TRUE(h.waitUntil([&] { return server.connections() >= 2; }, 5000));
            EXPECT_TRUE(server.requests(QStringLiteral("PLAY")).isEmpty());
            EXPECT_TRUE(h.firewall.isEmpty());
        }
        int setupsOnFirst = 0;
        for (const RtspScriptedRequest &r : server.requests(QStringLiteral("SETUP")))
            setupsOnFirst += r.connection == 1;
        EXPECT_EQ(setupsOnFirst, c.setups);
        if (c.plays && c.audioSignals > 0)
            EXPECT_TRUE(h.waitUntil([&] { return h.audio.size() >= c.audioSignals; }, 10000))
                << "the audio ports not signalled within 10 s";
        else
            h.spin(50); // negative check: no audio ports signalled
        EXPECT_EQ(h.audio.size(), c.plays ? c.audioSignals : h.audio.size());
        if (c.audioSignals == 1 && c.plays && c.firewall.first == 6970) {
            EXPECT_EQ(h.audio.first(), qMakePair(6972, 6973));
        }
        if (c.firewall.first == 6970) {
            EXPECT_EQ(h.sink.ssrc(), QStringLiteral("1A2B3C4D"));
        }
    }
}

struct KeepAliveAuthCase
{
    const char *name;
    QByteArray challenge;
    QByteArray scheme;
};

TEST(RtspScripted, KeepAliveAtTheSetPeriodWithTheSameCredentials)
{
    const KeepAliveAuthCase cases[] = {
        {"digest", "WWW-Authenticate: Digest realm=\"r\", nonce=\"n\"", "Digest"},
        {"basic", "WWW-Authenticate: Basic realm=\"r\"", "Basic"},
    };
    for (const KeepAliveAuthCase &c : cases) {
        SCOPED_TRACE(c.name);
        RtspScriptedServer server(challengeOn(QStringLiteral("DESCRIBE"), {c.challenge}));
        RtspThreadHarness h;
        RtspTiming t = RtspThreadHarness::fastTiming();
        t.keepAliveMs = 310;
        h.start(server.url(), server.port(), QStringLiteral("admin"), QLatin1String(RtspThreadHarness::kPassword), t);
        ASSERT_TRUE(h.waitUntil([&] { return server.requests(QStringLiteral("GET_PARAMETER")).size() >= 4; }, 5000));
        const QList<RtspScriptedRequest> all = server.requests();
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(all.at(i).cseq, i + 1) << "CSeq counts up by one per request";
        const QList<RtspScriptedRequest> keepAlives = server.requests(QStringLiteral("GET_PARAMETER"));
        // The server stamps a request when it reads it; the mean gap is the client's period.
        const qint64 meanGap = (keepAlives.last().atMs - keepAlives.first().atMs) / (keepAlives.size() - 1);
        EXPECT_GE(meanGap, 280);
        EXPECT_LE(meanGap, 900);
        const QByteArray url = server.url().toUtf8();
        for (const RtspScriptedRequest &k : keepAlives) {
            EXPECT_EQ(headerLine(k.text, "Session:"), QByteArray("Session: 5A3F2C"));
            const QByteArray auth = headerLine(k.text, "Authorization:");
            if (c.scheme == "Basic") {
                EXPECT_EQ(auth, "Authorization: Basic " + QByteArray("admin:").append(RtspThreadHarness::kPassword).toBase64());
            } else {
                // Digest for the keep-alive's own method, worked out here independently.
                auto md5 = [](const QByteArray &text) {
                    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
                };
                const QByteArray ha1 = md5(QByteArray("admin:r:") + RtspThreadHarness::kPassword);
                const QByteArray ha2 = md5("GET_PARAMETER:" + url);
                EXPECT_EQ(auth, "Authorization: Digest username=\"admin\", realm=\"r\", nonce=\"n\", uri=\"" + url +
                                    "\", response=\"" + md5(ha1 + ":n:" + ha2) + "\"");
            }
        }
        EXPECT_EQ(server.connections(), 1);
        EXPECT_TRUE(h.thread.IsPlaying());
    }
}

struct KeepAliveAnswerCase
{
    const char *name;
    std::function<Chunks(const RtspScriptedRequest &)> answer; // to the second keep-alive
    bool reconnects;
    const char *logLine; // expected once the session broke
};

TEST(RtspScripted, KeepAliveAnswersThatEndTheSessionLeadToAReconnect)
{
    using S = RtspScriptedServer;
    const KeepAliveAnswerCase cases[] = {
        {"401", [](const RtspScriptedRequest &r) {
             return S::one(S::answer(401, "Unauthorized", r.cseq, {"WWW-Authenticate: Digest realm=\"r\", nonce=\"m\""}));
         }, true, "Reruvere-VID: 127.0.0.1 Rtsp Heart Break Refused 401"},
        {"454", [](const RtspScriptedRequest &r) {
             return S::one(S::answer(454, "Session Not Found", r.cseq, {}));
         }, true, "Reruvere-VID: 127.0.0.1 Rtsp Heart Break Refused 454"},
        {"454 split and late", [](const RtspScriptedRequest &r) {
             const QByteArray all = S::answer(454, "Session Not Found", r.cseq, {});
             return Chunks{{all.left(5), 30}, {all.mid(5), 60}};
         }, true, "Reruvere-VID: 127.0.0.1 Rtsp Heart Break Refused 454"},
        {"connection closed", [](const RtspScriptedRequest &) {
             return Chunks{{QByteArray(), 0, true}};
         }, true, "Reruvere-VID: 127.0.0.1 RTSP Tcp disconnect"},
        {"connection closed after 200", [](const RtspScriptedRequest &r) {
             return Chunks{{S::answer(200, "OK", r.cseq, {"Session: 5A3F2C"}), 0, true}};
         }, true, "Reruvere-VID: 127.0.0.1 RTSP Tcp disconnect"},
        {"200", [](const RtspScriptedRequest &r) { return S::defaultReply(r); }, false, nullptr},
        // A camera without GET_PARAMETER: the session is left as it is.
        {"501", [](const RtspScriptedRequest &r) {
             return S::one(S::answer(501, "Not Implemented", r.cseq, {}));
         }, false, nullptr},
        {"interleaved frame and garbage", [](const RtspScriptedRequest &) {
             return Chunks{{QByteArray("$\x01\x00\x03" "abc", 7), 0}, {"HTTP/1.1 200 OK\r\n\r\n", 10}};
         }, false, nullptr},
    };
    for (const KeepAliveAnswerCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Every request must carry credentials; the second keep-alive of the first
        // connection gets the answer under test.
        const std::function<Chunks(const RtspScriptedRequest &)> special = c.answer;
        auto keepAlivesSeen = std::make_shared<int>(0);
        RtspScriptedServer server([special, keepAlivesSeen](const RtspScriptedRequest &r) -> Chunks {
            if (!hasAuth(r))
                return S::one(S::answer(401, "Unauthorized", r.cseq, {"WWW-Authenticate: Digest realm=\"r\", nonce=\"n\""}));
            if (r.method == QLatin1String("GET_PARAMETER") && r.connection == 1 && ++*keepAlivesSeen == 2)
                return special(r);
            return S::defaultReply(r);
        });
        RtspThreadHarness h;
        RtspTiming t = RtspThreadHarness::fastTiming();
        t.keepAliveMs = 120;
        h.start(server.url(), server.port(), QStringLiteral("admin"), QLatin1String(RtspThreadHarness::kPassword), t);
        auto keepAlivesOn = [&](int connection) {
            int n = 0;
            for (const RtspScriptedRequest &r : server.requests(QStringLiteral("GET_PARAMETER")))
                n += r.connection == connection;
            return n;
        };
        if (c.reconnects) {
            // A new connection sets the session up again from OPTIONS with CSeq 1 and keeps
            // it alive.
            ASSERT_TRUE(h.waitUntil([&] { return keepAlivesOn(2) >= 2; }, 10000));
            EXPECT_GE(keepAlivesOn(1), 2);
            const QStringList second = methods(server.requests(), 2);
            ASSERT_GE(second.size(), 7);
            EXPECT_EQ(second.mid(0, 6), QStringList({"OPTIONS 1", "OPTIONS 2+", "DESCRIBE 3+", "SETUP 4+",
                                                     "SETUP 5+", "PLAY 6+"}));
            EXPECT_TRUE(h.thread.IsPlaying());
            ASSERT_TRUE(h.waitUntil([&] { return h.connectSuccess == 2 && h.disconnects >= 1; }, 2000));
            EXPECT_GE(h.logs.count(QLatin1String(c.logLine)), 1);
            EXPECT_EQ(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 Rtsp Connect Success")), 2);
        } else {
            ASSERT_TRUE(h.waitUntil([&] { return keepAlivesOn(1) >= 5; }, 10000));
            EXPECT_EQ(server.connections(), 1);
            EXPECT_TRUE(h.thread.IsPlaying());
            EXPECT_EQ(h.logs.count(QStringLiteral("Rtsp Heart Break")), 0);
            EXPECT_EQ(h.connectSuccess, 1);
            EXPECT_EQ(h.disconnects, 0);
        }
        for (const RtspScriptedRequest &r : server.requests())
            EXPECT_TRUE(hasAuth(r) || r.cseq == 1) << qPrintable(r.method) << " " << r.cseq;
        EXPECT_FALSE(h.passwordLogged());
    }
}

TEST(RtspScripted, ShortSessionTimeoutIsHonoured)
{
    // The server drops sessions after 1 s; the long keep-alive period would lose it.
    RtspScriptedServer server([](const RtspScriptedRequest &r) -> Chunks {
        if (r.method != QLatin1String("SETUP"))
            return RtspScriptedServer::defaultReply(r);
        return RtspScriptedServer::one(RtspScriptedServer::answer(
            200, "OK", r.cseq, {"Transport: RTP/AVP;unicast;server_port=7000-7001", "Session: 77;timeout=1"}));
    });
    RtspThreadHarness h;
    h.start(server.url(), server.port()); // the set keep-alive period effectively never reached
    ASSERT_TRUE(h.waitUntil([&] { return server.requests(QStringLiteral("GET_PARAMETER")).size() >= 3; }, 4000));
    const QList<RtspScriptedRequest> keepAlives = server.requests(QStringLiteral("GET_PARAMETER"));
    // The server stamps a request when it reads it; the mean gap is the client's period.
    const qint64 meanGap = (keepAlives.last().atMs - keepAlives.first().atMs) / (keepAlives.size() - 1);
    EXPECT_GE(meanGap, 450);
    EXPECT_LE(meanGap, 800);
}

TEST(RtspScripted, FailedSetupIsTornDownAndRetriedOnAFreshConnection)
{
    RtspScriptedServer server([](const RtspScriptedRequest &r) -> Chunks {
        if (r.method == QLatin1String("SETUP") && r.target.endsWith(QLatin1String("trackID=2")))
            return RtspScriptedServer::one(RtspScriptedServer::answer(454, "Session Not Found", r.cseq, {}));
        return RtspScriptedServer::defaultReply(r);
    });
    RtspThreadHarness h;
    h.start(server.url(), server.port());
    ASSERT_TRUE(h.waitUntil([&] { return server.requests().size() >= 7; }, 5000));
    EXPECT_EQ(methods(server.requests(), 1), QStringList({"OPTIONS 1", "DESCRIBE 2", "SETUP 3", "SETUP 4", "TEARDOWN 5"}));
    EXPECT_EQ(headerLine(server.requests(QStringLiteral("TEARDOWN")).first().text, "Session:"), QByteArray("Session: 5A3F2C"));
    // The next attempt starts a new TCP connection whose first request carries CSeq 1.
    const QStringList second = methods(server.requests(), 2);
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(second.first(), QStringLiteral("OPTIONS 1"));
    EXPECT_FALSE(h.thread.IsPlaying());
}

TEST(RtspScripted, StopWhilePlayingSendsOneTeardownAndReturnsPromptly)
{
    RtspScriptedServer server;
    RtspThreadHarness h;
    h.start(server.url(), server.port());
    ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 5000));
    EXPECT_TRUE(h.thread.IsPlayingDevice(server.url()));
    EXPECT_FALSE(h.thread.IsPlayingDevice(server.url().toUpper()));
    h.thread.BeginRTSP(); // no effect while running
    QElapsedTimer t;
    t.start();
    h.thread.StopRTSP();
    EXPECT_LT(t.elapsed(), 500);
    EXPECT_FALSE(h.thread.IsStarted());
    EXPECT_FALSE(h.thread.IsPlaying());
    EXPECT_FALSE(h.thread.IsConnected());
    EXPECT_FALSE(h.thread.IsPlayingDevice(server.url()));
    ASSERT_TRUE(h.waitUntil([&] { return server.requests(QStringLiteral("TEARDOWN")).size() == 1; }, 2000));
    h.spin(200); // negative check: no second TEARDOWN or connection follows
    EXPECT_EQ(server.requests(QStringLiteral("TEARDOWN")).size(), 1);
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(h.connectSuccess, 1);
    EXPECT_EQ(h.disconnects, 1);
    EXPECT_EQ(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 RTSP Task Out ")), 1);
    EXPECT_EQ(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 Rtsp Connect Success")), 1);
}

TEST(RtspScripted, ServerClosingWhilePlayingLeadsToAReconnect)
{
    RtspScriptedServer server;
    RtspThreadHarness h;
    h.start(server.url(), server.port());
    ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 5000));
    server.closeConnections();
    ASSERT_TRUE(h.waitUntil([&] { return server.requests(QStringLiteral("PLAY")).size() == 2; }, 5000));
    EXPECT_GE(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 RTSP Tcp disconnect")), 1);
    EXPECT_GE(h.disconnects, 1);
    EXPECT_EQ(methods(server.requests(), 2).first(), QStringLiteral("OPTIONS 1"));
    ASSERT_TRUE(h.waitUntil([&] { return h.thread.IsPlaying(); }, 2000));
}

TEST(RtspScripted, RefusedConnectionIsRetriedQuietly)
{
    quint16 port;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
    }
    RtspThreadHarness h;
    h.start(QStringLiteral("rtsp://127.0.0.1:%1/mainstream").arg(port), port);
    ASSERT_TRUE(h.waitUntil([&] { return h.logs.count(QStringLiteral(" [error] Rtsp Connect Failure")) >= 3; }, 5000));
    EXPECT_FALSE(h.thread.IsConnected());
    h.thread.StopRTSP();

    // A pause of a minute after the failure, in the same 10 ms slices: the stop cuts it short.
    RtspTiming slow = RtspThreadHarness::fastTiming();
    slow.connectFailSleepTurns = 6000;
    const int failures = h.logs.count(QStringLiteral(" [error] Rtsp Connect Failure"));
    h.start(QStringLiteral("rtsp://127.0.0.1:%1/mainstream").arg(port), port, QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), slow);
    ASSERT_TRUE(h.waitUntil([&] { return h.logs.count(QStringLiteral(" [error] Rtsp Connect Failure")) > failures; }, 5000));
    QElapsedTimer t;
    t.start();
    h.thread.StopRTSP();
    EXPECT_LT(t.elapsed(), 30000);
    h.spin(50); // negative check: the stop signals neither a connect nor a disconnect
    EXPECT_EQ(h.connectSuccess, 0);
    EXPECT_EQ(h.disconnects, 0);
}

TEST(RtspScripted, SocketErrorsAreSignalledAndNamed)
{
    RtspThreadHarness h;
    ConnectParams p;
    p.host = QStringLiteral("10.1.2.3");
    h.thread.SetConnectParams(p);
    QList<QAbstractSocket::SocketError> seen;
    QObject::connect(&h.thread, &RtspThread::siganlRtspError, &h.context,
                     [&](QAbstractSocket::SocketError e) { seen.append(e); });
    const struct { QAbstractSocket::SocketError error; const char *line; } cases[] = {
        {QAbstractSocket::RemoteHostClosedError, "Reruvere-VID: 10.1.2.3 [Error] RTSP RemoteHostClosedError"},
        {QAbstractSocket::HostNotFoundError, "Reruvere-VID: 10.1.2.3 [Error] RTSP HostNotFoundError"},
        {QAbstractSocket::NetworkError, "Reruvere-VID: 10.1.2.3 [Error] RTSP NetworkError"},
        {QAbstractSocket::ConnectionRefusedError, nullptr},
    };
    for (const auto &c : cases) {
        h.logs.clear();
        h.thread.SocketErrorOccurr(c.error);
        EXPECT_EQ(h.logs.lines(), c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
    }
    h.thread.SocketErrorOccurr(QAbstractSocket::SocketTimeoutError); // ignored entirely
    EXPECT_EQ(seen.size(), 4);
}

TEST(RtspScripted, LoggedUrlsCarryNoCredentials)
{
    const struct { const char *url, *logged; } cases[] = {
        {"rtsp://192.168.1.64:554/mainstream", "rtsp://192.168.1.64:554/mainstream"},
        {"rtsp://admin:Pw-7731-secret@192.168.1.64:554/mainstream", "rtsp://192.168.1.64:554/mainstream"},
        {"rtsp://a:p@ss@10.0.0.1", "rtsp://10.0.0.1"},
        {"mainstream", "mainstream"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RtspThread::urlForLog(QString::fromLatin1(c.url)), QString::fromLatin1(c.logged));

    RtspScriptedServer server;
    RtspThreadHarness h;
    const QString url = QStringLiteral("rtsp://admin:%1@127.0.0.1:%2/mainstream")
                            .arg(QLatin1String(RtspThreadHarness::kPassword)).arg(server.port());
    h.start(url, server.port());
    ASSERT_TRUE(h.waitUntil([&] { return h.logs.count(QStringLiteral(" RTSP Task In ")) == 1; }, 2000));
    h.thread.StopRTSP();
    EXPECT_FALSE(h.passwordLogged());
}
