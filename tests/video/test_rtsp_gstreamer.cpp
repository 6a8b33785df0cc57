// The RTSP client and the FFmpeg stream input against GStreamer's RTSP server
// (tests/sim/rtsp_server.py) with Digest and with Basic authentication.
#include "RtspPeerProcess.h"
#include "RtspThreadHarness.h"

#include <QJsonObject>
#include <QRegularExpression>
#include <QTcpServer>
#include <QUdpSocket>
#include <gtest/gtest.h>

namespace {

QString streamUrl(quint16 port) { return QStringLiteral("rtsp://127.0.0.1:%1/mainstream").arg(port); }

QString str(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
int num(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toInt(-1); }

QJsonObject answerTo(RtspPeerProcess &peer, const QJsonObject &request)
{
    for (const QJsonObject &r : peer.records())
        if (str(r, "dir") == QLatin1String("resp") && num(r, "conn") == num(request, "conn") &&
            num(r, "cseq") == num(request, "cseq"))
            return r;
    return QJsonObject();
}

QPair<int, int> serverPorts(const QString &transport)
{
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("server_port=(\\d+)-(\\d+)")).match(transport);
    return m.hasMatch() ? qMakePair(m.captured(1).toInt(), m.captured(2).toInt()) : qMakePair(-1, -1);
}

#define START_PEER(peer, ...)                                                                      \
    if (!(peer).start(__VA_ARGS__))                                                                \
        GTEST_SKIP() << "GStreamer RTSP server could not start: " << qPrintable((peer).error());

} // namespace

class RtspGStreamerAuth : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RtspGStreamerAuth, PlaysKeepsAliveAndTearsDown)
{
    const QString auth = QString::fromLatin1(GetParam());
    RtspPeerProcess peer;
    START_PEER(peer, {QStringLiteral("--auth"), auth, QStringLiteral("--password"),
                      QLatin1String(RtspThreadHarness::kPassword), QStringLiteral("--record")});

    // The window's RTP port: GStreamer sends the video there once PLAY is answered.
    QUdpSocket rtp;
    ASSERT_TRUE(rtp.bind(QHostAddress(QHostAddress::LocalHost), 0));
    RtspThreadHarness h;
    RtspTiming t = RtspThreadHarness::fastTiming();
    t.keepAliveMs = 310; // instead of 6.2 s
    h.localRtpPort = rtp.localPort();
    h.start(streamUrl(peer.port()), peer.port(), QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), t);

    ASSERT_TRUE(h.waitUntil([&] { return peer.requests(QStringLiteral("GET_PARAMETER")).size() >= 4; }, 15000));
    EXPECT_TRUE(h.thread.IsPlaying());

    // The dialogue on the last connection, in order, with CSeq counting from 1.
    QList<QJsonObject> requests = peer.requests();
    const int conn = num(requests.last(), "conn");
    QList<QJsonObject> mine;
    for (const QJsonObject &r : requests)
        if (num(r, "conn") == conn)
            mine.append(r);
    QStringList seen;
    for (int i = 0; i < mine.size(); ++i) {
        EXPECT_EQ(num(mine.at(i), "cseq"), i + 1);
        seen << str(mine.at(i), "method") + QLatin1Char(' ') + str(mine.at(i), "auth");
    }
    const QString scheme = auth == QLatin1String("digest") ? QStringLiteral("Digest") : QStringLiteral("Basic");
    ASSERT_GE(seen.size(), 7);
    EXPECT_EQ(seen.mid(0, 7), QStringList({"OPTIONS ", "DESCRIBE ", "DESCRIBE " + scheme, "SETUP " + scheme,
                                           "SETUP " + scheme, "PLAY " + scheme, "GET_PARAMETER " + scheme}));
    EXPECT_EQ(num(answerTo(peer, mine.at(1)), "status"), 401);
    EXPECT_EQ(num(answerTo(peer, mine.at(2)), "status"), 200);
    EXPECT_EQ(num(answerTo(peer, mine.at(5)), "status"), 200);
    EXPECT_TRUE(str(mine.at(3), "first").contains(QLatin1String("/mainstream/stream=0 ")));
    EXPECT_TRUE(str(mine.at(4), "first").contains(QLatin1String("/mainstream/stream=1 ")));

    // Server ports of the Transport answers reach the firewall-opening and audio signals.
    const QString videoTransport = str(answerTo(peer, mine.at(3)), "transport");
    const QString audioTransport = str(answerTo(peer, mine.at(4)), "transport");
    ASSERT_TRUE(h.waitUntil([&] { return !h.firewall.isEmpty() && !h.audio.isEmpty(); }, 2000));
    EXPECT_EQ(h.firewall.last(), serverPorts(videoTransport));
    EXPECT_EQ(h.audio.last(), serverPorts(audioTransport));
    EXPECT_TRUE(videoTransport.contains(QLatin1String("ssrc=") + h.sink.ssrc())) << qPrintable(videoTransport);

    // Keep-alives at the set period (shrunk), with the same credentials, and accepted.
    QList<QJsonObject> keepAlives = peer.requests(QStringLiteral("GET_PARAMETER"));
    // The server stamps a request when it reads it, so single gaps carry its scheduling
    // jitter on a busy machine; the mean gap is the client's period.
    ASSERT_GE(keepAlives.size(), 2);
    const double span = keepAlives.last().value(QLatin1String("t")).toDouble() -
                        keepAlives.first().value(QLatin1String("t")).toDouble();
    const double meanGap = span / (keepAlives.size() - 1);
    EXPECT_GE(meanGap, 0.28);
    EXPECT_LE(meanGap, 0.9);
    for (const QJsonObject &k : keepAlives) {
        EXPECT_EQ(str(k, "auth"), scheme);
        const QJsonObject answer = answerTo(peer, k);
        if (!answer.isEmpty()) {
            EXPECT_EQ(num(answer, "status"), 200);
        }
    }

    // The camera really streams to the window's port: RTP version 2, payload type 96.
    ASSERT_TRUE(h.waitUntil([&] { return rtp.hasPendingDatagrams(); }, 5000));
    QByteArray datagram(int(rtp.pendingDatagramSize()), 0);
    rtp.readDatagram(datagram.data(), datagram.size());
    ASSERT_GE(datagram.size(), 12);
    EXPECT_EQ(uchar(datagram.at(0)) >> 6, 2);
    EXPECT_EQ(uchar(datagram.at(1)) & 0x7f, 96);

    QElapsedTimer stopping;
    stopping.start();
    h.thread.StopRTSP();
    EXPECT_LT(stopping.elapsed(), 500);
    ASSERT_TRUE(h.waitUntil([&] { return peer.requests(QStringLiteral("TEARDOWN")).size() >= 1; }, 3000));
    // The server's answer is recorded when it comes, which on a loaded machine is later.
    ASSERT_TRUE(h.waitUntil(
        [&] { return !answerTo(peer, peer.requests(QStringLiteral("TEARDOWN")).first()).isEmpty(); }, 10000));
    h.spin(300); // negative check: no second TEARDOWN follows
    const QList<QJsonObject> teardowns = peer.requests(QStringLiteral("TEARDOWN"));
    ASSERT_EQ(teardowns.size(), 1);
    EXPECT_EQ(str(teardowns.first(), "auth"), scheme);
    EXPECT_EQ(num(answerTo(peer, teardowns.first()), "status"), 200);
    EXPECT_FALSE(h.passwordLogged());
}

INSTANTIATE_TEST_SUITE_P(Auth, RtspGStreamerAuth, ::testing::Values("digest", "basic"));

namespace {

// Reads every datagram waiting on the socket; how many there were.
int drain(QUdpSocket &socket)
{
    int n = 0;
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(int(qMax<qint64>(1, socket.pendingDatagramSize())), 0);
        socket.readDatagram(datagram.data(), datagram.size());
        ++n;
    }
    return n;
}

double at(const QJsonObject &record) { return record.value(QLatin1String("t")).toDouble(); }

QList<QJsonObject> recordsOf(RtspPeerProcess &peer, const char *dir)
{
    QList<QJsonObject> out;
    for (const QJsonObject &r : peer.records())
        if (str(r, "dir") == QLatin1String(dir))
            out.append(r);
    return out;
}

} // namespace

// A camera that asks for credentials on every request and ends a session a few seconds
// after the last request it accepted.
class RtspGStreamerStrict : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RtspGStreamerStrict, VideoKeepsArrivingOverSeveralSessionTimeouts)
{
    const QString auth = QString::fromLatin1(GetParam());
    const QString scheme = auth == QLatin1String("digest") ? QStringLiteral("Digest") : QStringLiteral("Basic");
    const int timeoutS = 3;
    RtspPeerProcess peer;
    START_PEER(peer, {QStringLiteral("--auth"), auth, QStringLiteral("--password"),
                      QLatin1String(RtspThreadHarness::kPassword), QStringLiteral("--auth-every-request"),
                      QStringLiteral("--session-timeout"), QString::number(timeoutS), QStringLiteral("--record")});
    QUdpSocket rtp;
    ASSERT_TRUE(rtp.bind(QHostAddress(QHostAddress::LocalHost), 0));
    RtspThreadHarness h;
    RtspTiming t = RtspThreadHarness::fastTiming();
    t.keepAliveMs = 240; // well inside the time-out
    h.localRtpPort = rtp.localPort();
    h.start(streamUrl(peer.port()), peer.port(), QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), t);

    ASSERT_TRUE(h.waitUntil([&] { return !peer.requests(QStringLiteral("PLAY")).isEmpty(); }, 15000));
    const double playAt = at(peer.requests(QStringLiteral("PLAY")).first());
    // Three time-out periods as the server counts them.
    ASSERT_TRUE(h.waitUntil([&] {
        drain(rtp);
        const QList<QJsonObject> keepAlives = peer.requests(QStringLiteral("GET_PARAMETER"));
        return !keepAlives.isEmpty() && at(keepAlives.last()) - playAt >= 3 * timeoutS;
    }, 30000));
    // Video is still arriving.
    int fresh = 0;
    EXPECT_TRUE(h.waitUntil([&] { fresh += drain(rtp); return fresh >= 10; }, 10000)) << fresh;

    // One connection, one session, never expired; every request was checked (the first
    // OPTIONS was refused) and every keep-alive was accepted.
    EXPECT_TRUE(recordsOf(peer, "expired").isEmpty());
    EXPECT_EQ(peer.requests(QStringLiteral("PLAY")).size(), 1);
    EXPECT_EQ(h.connectSuccess, 1);
    const QList<QJsonObject> options = peer.requests(QStringLiteral("OPTIONS"));
    ASSERT_GE(options.size(), 2);
    EXPECT_EQ(num(answerTo(peer, options.first()), "status"), 401);
    const QList<QJsonObject> keepAlives = peer.requests(QStringLiteral("GET_PARAMETER"));
    EXPECT_GE(keepAlives.size(), 3);
    int accepted = 0;
    for (const QJsonObject &k : keepAlives) {
        EXPECT_EQ(str(k, "auth"), scheme);
        const QJsonObject answer = answerTo(peer, k);
        if (!answer.isEmpty()) {
            EXPECT_EQ(num(answer, "status"), 200);
            ++accepted;
        }
    }
    EXPECT_GE(accepted, keepAlives.size() - 1);
    EXPECT_TRUE(h.thread.IsPlaying());
    EXPECT_EQ(h.logs.count(QStringLiteral("Rtsp Heart Break")), 0);
    EXPECT_FALSE(h.passwordLogged());
}

// The server ends the session sooner than it announced: the next keep-alive is answered
// 454, the client sets a new session up and the video comes back.
TEST_P(RtspGStreamerStrict, SessionEndedByTheServerLeadsToAReconnect)
{
    const QString auth = QString::fromLatin1(GetParam());
    RtspPeerProcess peer;
    START_PEER(peer, {QStringLiteral("--auth"), auth, QStringLiteral("--password"),
                      QLatin1String(RtspThreadHarness::kPassword), QStringLiteral("--auth-every-request"),
                      QStringLiteral("--session-timeout"), QStringLiteral("2"), QStringLiteral("--announce-timeout"),
                      QStringLiteral("60"), QStringLiteral("--record")});
    QUdpSocket rtp;
    ASSERT_TRUE(rtp.bind(QHostAddress(QHostAddress::LocalHost), 0));
    RtspThreadHarness h;
    RtspTiming t = RtspThreadHarness::fastTiming();
    t.keepAliveMs = 4650; // well beyond the 2 s the server really waits
    h.localRtpPort = rtp.localPort();
    h.start(streamUrl(peer.port()), peer.port(), QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), t);

    ASSERT_TRUE(h.waitUntil([&] { drain(rtp); return peer.requests(QStringLiteral("PLAY")).size() >= 2; }, 30000));
    drain(rtp);
    EXPECT_GE(recordsOf(peer, "expired").size(), 1);
    // The first connection's keep-alive found no session.
    const QList<QJsonObject> keepAlives = peer.requests(QStringLiteral("GET_PARAMETER"));
    ASSERT_FALSE(keepAlives.isEmpty());
    EXPECT_EQ(num(keepAlives.first(), "conn"), 1);
    EXPECT_EQ(num(answerTo(peer, keepAlives.first()), "status"), 454);
    EXPECT_TRUE(h.waitUntil([&] { return h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 Rtsp Heart Break Refused 454")) >= 1; }, 5000));
    // The second session starts on a new connection with CSeq 1.
    const QJsonObject secondPlay = peer.requests(QStringLiteral("PLAY")).at(1);
    EXPECT_GE(num(secondPlay, "conn"), 2);
    for (const QJsonObject &r : peer.requests())
        if (num(r, "conn") == num(secondPlay, "conn")) {
            EXPECT_EQ(str(r, "method"), QStringLiteral("OPTIONS"));
            EXPECT_EQ(num(r, "cseq"), 1);
            break;
        }
    ASSERT_TRUE(h.waitUntil([&] { return !answerTo(peer, secondPlay).isEmpty(); }, 5000));
    EXPECT_EQ(num(answerTo(peer, secondPlay), "status"), 200);
    ASSERT_TRUE(h.waitUntil([&] { return h.connectSuccess >= 2 && h.disconnects >= 1; }, 5000));
    // Video comes back.
    int fresh = 0;
    EXPECT_TRUE(h.waitUntil([&] { fresh += drain(rtp); return fresh >= 10; }, 10000)) << fresh;
    EXPECT_FALSE(h.passwordLogged());
}

INSTANTIATE_TEST_SUITE_P(Auth, RtspGStreamerStrict, ::testing::Values("digest", "basic"));

TEST(RtspGStreamer, WrongPasswordNeverPlaysAndRetriesAtThePause)
{
    RtspPeerProcess peer;
    START_PEER(peer, {QStringLiteral("--auth"), QStringLiteral("digest"), QStringLiteral("--password"),
                      QStringLiteral("right-one"), QStringLiteral("--record")});
    RtspThreadHarness h;
    RtspTiming t = RtspThreadHarness::fastTiming();
    t.pauseSleepMs = 30;
    t.pauseTurns = 10; // 0.3 s instead of 3 s
    h.start(streamUrl(peer.port()), peer.port(), QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), t);
    auto firstOptions = [&] {
        QList<double> at;
        for (const QJsonObject &r : peer.requests(QStringLiteral("OPTIONS")))
            if (num(r, "cseq") == 1)
                at.append(r.value(QLatin1String("t")).toDouble());
        return at;
    };
    ASSERT_TRUE(h.waitUntil([&] { return firstOptions().size() >= 4; }, 15000));
    const QList<double> at = firstOptions();
    for (int i = 1; i < at.size(); ++i) {
        EXPECT_GE(at.at(i) - at.at(i - 1), 0.28);
        EXPECT_LE(at.at(i) - at.at(i - 1), 1.5);
    }
    EXPECT_TRUE(peer.requests(QStringLiteral("PLAY")).isEmpty());
    EXPECT_TRUE(peer.requests(QStringLiteral("SETUP")).isEmpty());
    EXPECT_FALSE(h.thread.IsPlaying());
    EXPECT_TRUE(h.thread.IsStarted());
    EXPECT_GE(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 Rtsp Ready Connect...")), 4);
    EXPECT_TRUE(h.waitUntil([&] { return h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 RTSP Tcp disconnect")) >= 3; }, 2000));
    EXPECT_EQ(h.logs.count(QStringLiteral("Rtsp Connect Success")), 0);
    QElapsedTimer stopping;
    stopping.start();
    h.thread.StopRTSP();
    EXPECT_LT(stopping.elapsed(), 500);
    EXPECT_FALSE(h.passwordLogged());
}

class RtspGStreamerFFmpeg : public ::testing::TestWithParam<int>
{
};

TEST_P(RtspGStreamerFFmpeg, PlaysWithEncodedCredentialsAndRecoversFromASilentServer)
{
    const int mode = GetParam();
    const QString password = QStringLiteral("p@ss:w/rd%?#");
    RtspPeerProcess peer;
    START_PEER(peer, {QStringLiteral("--auth"), QStringLiteral("digest"), QStringLiteral("--user"),
                      QStringLiteral("ad@min"), QStringLiteral("--password"), password, QStringLiteral("--record")});
    RtspThreadHarness h(mode);
    h.start(streamUrl(peer.port()), peer.port(), QStringLiteral("ad@min"), password);
    EXPECT_TRUE(h.thread.IsFFmpegMode());
    ASSERT_TRUE(h.waitUntil([&] { return h.sink.bytes() > 20000; }, 20000))
        << "bytes " << h.sink.bytes();
    EXPECT_GE(h.connectSuccess, 1);
    EXPECT_TRUE(h.thread.IsConnected());
    // Whole Annex-B packets, straight from libavformat.
    const QByteArray head = h.sink.head();
    EXPECT_TRUE(head.startsWith(QByteArray("\0\0\0\1", 4)) || head.startsWith(QByteArray("\0\0\1", 3)));
    // Only video reaches the ring; the A-law packets of the same session do not.
    EXPECT_GT(h.sink.packets(), 10);
    EXPECT_EQ(h.sink.notAnnexB(), 0);
    // The transport follows the stream mode.
    const QList<QJsonObject> setups = peer.requests(QStringLiteral("SETUP"));
    ASSERT_FALSE(setups.isEmpty());
    const QString transport = str(answerTo(peer, setups.first()), "transport");
    if (mode == 1) {
        EXPECT_TRUE(transport.contains(QLatin1String("server_port="))) << qPrintable(transport);
    } else {
        EXPECT_TRUE(transport.startsWith(QLatin1String("RTP/AVP/TCP"))) << qPrintable(transport);
    }
    EXPECT_EQ(str(setups.first(), "auth"), QStringLiteral("Digest"));

    // The server dies: the read loop ends after the silence, asks for a reconnect, and the
    // failing reconnects are paced.
    const int attemptsBefore = h.logs.count(QStringLiteral(" Rtsp Start Connect..."));
    peer.kill();
    QElapsedTimer sinceKill;
    sinceKill.start();
    ASSERT_TRUE(h.waitUntil([&] { return h.reconnectRequests >= 1; }, 8000));
    const qint64 ended = sinceKill.elapsed();
    EXPECT_GE(ended, RtspThreadHarness::fastTiming().ffmpegSilenceMs - 100);
    EXPECT_LE(ended, 5000);
    h.spin(1500); // pacing: the attempts are counted over one and a half seconds
    const int attempts = h.logs.count(QStringLiteral(" Rtsp Start Connect...")) - attemptsBefore;
    EXPECT_GE(attempts, 2);
    EXPECT_LE(attempts, 1500 / RtspThreadHarness::fastTiming().ffmpegRetryPauseMs + 2);
    EXPECT_GE(h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 [error] Rtsp Connect Failure")), 1);

    QElapsedTimer stopping;
    stopping.start();
    h.thread.StopRTSP();
    EXPECT_LT(stopping.elapsed(), 1000);
    // One when the connection ended during play (the window says "Offline"), one at the stop.
    EXPECT_TRUE(h.waitUntil([&] { return h.disconnects >= 2; }, 10000)) << "the stop's disconnect not signalled within 10 s";
    EXPECT_EQ(h.disconnects, 2);
    EXPECT_FALSE(h.passwordLogged());
    for (const QString &line : h.logs.lines())
        EXPECT_FALSE(line.contains(QLatin1String("p%40ss"))) << qPrintable(line);
}

INSTANTIATE_TEST_SUITE_P(Modes, RtspGStreamerFFmpeg, ::testing::Values(1, 2));

TEST(RtspFFmpegInput, StopsPromptlyWhileOpeningHangs)
{
    // A server that accepts the connection and never answers.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    RtspThreadHarness h(2);
    RtspTiming t = RtspThreadHarness::fastTiming();
    t.ffmpegSocketTimeoutUs = 60000000; // only the interrupt can end the wait
    h.start(streamUrl(silent.serverPort()), silent.serverPort(), QStringLiteral("admin"),
            QLatin1String(RtspThreadHarness::kPassword), t);
    ASSERT_TRUE(h.waitUntil([&] { return silent.hasPendingConnections(); }, 5000));
    h.spin(500); // negative check: the silent server lets nothing succeed
    EXPECT_EQ(h.connectSuccess, 0);
    QElapsedTimer stopping;
    stopping.start();
    h.thread.StopRTSP();
    EXPECT_LT(stopping.elapsed(), 30000); // far short of the minute the open would wait
    EXPECT_FALSE(h.thread.IsStarted());
}

TEST(RtspFFmpegInput, UrlWithoutSchemeIsRefusedAndRetriedAtThePause)
{
    RtspThreadHarness h(1);
    h.start(QStringLiteral("rtsp:"), 554);
    h.spin(1000); // pacing: the refusals are counted over a second
    const int refused = h.logs.count(QStringLiteral("Reruvere-VID: 127.0.0.1 [error] Rtsp Url Invalid"));
    EXPECT_GE(refused, 2);
    EXPECT_LE(refused, 1000 / RtspThreadHarness::fastTiming().ffmpegRetryPauseMs + 2);
    h.thread.StopRTSP();
}
