// The alarm-output switch against a scripted device: the request head byte for byte, the
// Digest answer for the challenge forms devices send, refused and unusable challenges,
// unsafe addresses and user names, closed and silent peers; the preset call's limit.

#include "HttpAlarmOutCmd.h"
#include "HttpHaiKang.h"
#include "HttpPeer.h"
#include "LogCapture.h"
#include "ProcessFootprint.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>

#include <functional>

namespace {

// The two bodies differ by one byte, 94 for high and 93 for low, so the Content-Length in the
// expected head depends on the state that was sent.
const QByteArray kHigh = "<?xml version=\"1.0\" encoding=\"utf-8\"?><IOPortData><outputState>high</outputState></IOPortData>";
const QByteArray kLow = "<?xml version=\"1.0\" encoding=\"utf-8\"?><IOPortData><outputState>low</outputState></IOPortData>";

// The head the devices expect, typed out line by line; the Authorization line goes in at
// its place when given.
QByteArray expectedHead(const QByteArray &host, int length, const QByteArray &authorization = QByteArray())
{
    // The tests compare the head as one string, so the order of the lines, their spelling and the
    // spaces all count.
    QByteArray h;
    h += "PUT /ISAPI/System/IO/outputs/1/trigger HTTP/1.1\r\n";
    h += "Host: " + host + "\r\n";
    h += "Connection: keep-alive\r\n";
    h += "Content-Length: " + QByteArray::number(length) + "\r\n";
    h += "Cache-Control: max-age=0\r\n";
    // Brings its own line end. When it is empty nothing is added, because a bare line end here
    // would already close the head.
    h += authorization;
    h += "Accept: */*\r\n";
    h += "Origin: http://" + host + "\r\n";
    h += "X-Requested-With: XMLHttpRequest\r\n";
    h += "If-Modified-Since: 0\r\n";
    h += "User-Agent: Mozilla/5.0 (Windows NT 6.1; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
         "Chrome/60.0.3112.90 Safari/537.36\r\n";
    h += "Content-Type: application/x-www-form-urlencoded; charset=UTF-8\r\n";
    h += "Referer: http://" + host + "/doc/page/config.asp\r\n";
    h += "Accept-Encoding: gzip, deflate\r\n";
    h += "Accept-Language: zh-CN,zh;q=0.8\r\n";
    h += "Cookie: language=zh; sdMarkTab_1_0=0%3AsettingBasic; sdMarkMenu=6_0%3Aevent; sdMarkTab_6_0=3%3AeventAlarmOutput\r\n";
    h += "\r\n";
    return h;
}

// Short limits, so that a test with a silent peer ends soon. Only the port differs between
// callers; single tests tighten other fields on their copy.
HttpAlarmOutTiming quickTiming(int port)
{
    HttpAlarmOutTiming t;
    t.port = port;
    t.connectWaitMs = 2000;
    t.readWaitMs = 100;
    t.budgetMs = 3000;
    t.presetTimeoutMs = 500;
    return t;
}

// Sends one switch command to a peer on this machine. The command object is new for each call, so
// no state from an earlier call can influence the requests a test counts.
bool send(int port, const QString &ip, const QString &user, const QString &password, bool on)
{
    HttpAlarmOutCmd cmd;
    cmd.setTiming(quickTiming(port));
    return cmd.SendAlarmOutCmd(ip, user, password, on);
}

// Returns the whole Authorization line as it was received: splitting at the line feed leaves the
// carriage return on the line, and the line feed is put back. Empty when the head has no such
// line, which makes the result fit straight into expectedHead.
QByteArray authorizationOf(const QByteArray &head)
{
    for (const QByteArray &line : head.split('\n'))
        if (line.startsWith("Authorization: "))
            return line + '\n';
    return QByteArray();
}

} // namespace

// Pins the order of the arguments as well as the hash: URI and method come before nonce and realm.
// All of them are text, so two swapped ones would still compile and show up only as another
// digest.
TEST(AlarmOutDigest, ResponseOfTheRfc2617Example)
{
    EXPECT_EQ(HttpAlarmOutCmd::digestResponse("Mufasa", "Circle Of Life", "/dir/index.html", "GET",
                                              "dcd98b7102dd2f0e8b11d0f600bfb0c093", "testrealm@host.com", "00000001",
                                              "0a4f113b", "auth"),
              QString("6629fae49393a05397450978507c4ef1"));
}

// The key is passed with its opening quote, and the value runs to the next quote. A key that does
// not occur and a value whose closing quote is missing both give an empty string.
TEST(AlarmOutDigest, QuotedValue)
{
    const QString challenge = "Digest qop=\"auth\", realm=\"IP Camera\", nonce=\"abc\"";
    EXPECT_EQ(HttpAlarmOutCmd::quotedValue(challenge, "Digest qop=\""), QString("auth"));
    EXPECT_EQ(HttpAlarmOutCmd::quotedValue(challenge, "realm=\""), QString("IP Camera"));
    EXPECT_EQ(HttpAlarmOutCmd::quotedValue(challenge, "opaque=\""), QString());
    EXPECT_EQ(HttpAlarmOutCmd::quotedValue("nonce=\"open", "nonce=\""), QString());
}

TEST(AlarmOutDigest, ClientNonceIsSixteenHexAndNew)
{
    const QString a = HttpAlarmOutCmd::newClientNonce();
    // exactMatch covers the whole string, so a longer value or one with capital letters fails too.
    EXPECT_TRUE(QRegExp("[0-9a-f]{16}").exactMatch(a)) << a.toStdString();
    EXPECT_NE(a, HttpAlarmOutCmd::newClientNonce());
}

TEST(AlarmOutHttp, DeviceWithoutLoginGetsOneRequestByteForByte)
{
    for (bool high : {true, false}) {
        // A new peer for each state, so its list of requests starts empty and must hold exactly
        // one entry afterwards.
        HttpPeer peer({"--mode", "noauth"});
        ASSERT_GT(peer.port, 0);
        EXPECT_TRUE(send(peer.port, "127.0.0.1", "admin", "secret", high));
        const QList<HttpPeer::Request> got = peer.requests();
        ASSERT_EQ(got.size(), 1);
        const QByteArray body = high ? kHigh : kLow;
        EXPECT_EQ(body.size(), high ? 94 : 93);
        EXPECT_EQ(got[0].head, expectedHead("127.0.0.1", body.size()));
        EXPECT_EQ(got[0].body, body);
    }
}

// Each row starts a device that answers with the row's challenges and then switches the output to
// low. Two requests mean that the client found a challenge it could answer; one request means that
// it gave up after the first reply.
TEST(AlarmOutHttp, ChallengeForms)
{
    struct Case
    {
        const char *name;
        QStringList challenges;
        // Value the device is told to expect back, or null when the challenge carries none.
        const char *opaque;
        const char *password; // what the client sends; the device knows "pw"
        bool accepted;
        int requests;
        // Text that the log must contain, or null when the row does not look for a message.
        const char *logged;
    };
    // The rows differ in where qop stands, in quoting and in the algorithm. Of two challenges the
    // one with MD5 must be picked even when it comes second. A wrong password still costs two
    // requests, because only the device can tell. In the last row the \r is a real carriage return
    // inside the realm, which would break the Authorization line if it were copied there.
    const Case cases[] = {
        {"qop first", {"Digest qop=\"auth\", realm=\"cam\", nonce=\"n0nce\""}, nullptr, "pw", true, 2, nullptr},
        {"qop last", {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\""}, nullptr, "pw", true, 2, nullptr},
        {"unquoted", {"Digest realm=cam, nonce=n0nce, qop=auth"}, nullptr, "pw", true, 2, nullptr},
        {"auth and auth-int", {"Digest realm=\"cam\", qop=\"auth,auth-int\", nonce=\"n0nce\""}, nullptr, "pw", true, 2,
         nullptr},
        {"no qop", {"Digest realm=\"cam\", nonce=\"n0nce\""}, nullptr, "pw", true, 2, nullptr},
        {"opaque", {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\", opaque=\"0paq\""}, "0paq", "pw", true, 2,
         nullptr},
        {"MD5 after SHA-256",
         {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\", algorithm=SHA-256",
          "Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\", algorithm=MD5"},
         nullptr, "pw", true, 2, nullptr},
        {"wrong password", {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\""}, nullptr, "nope", false, 2,
         "refused the login of user admin"},
        {"basic only", {"Basic realm=\"cam\""}, nullptr, "pw", false, 1, "offers no Digest login"},
        {"SHA-256 only", {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\", algorithm=SHA-256"}, nullptr, "pw", false,
         1, "offers no Digest login"},
        {"auth-int only", {"Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth-int\""}, nullptr, "pw", false, 1,
         "offers no Digest login"},
        {"no challenge", {}, nullptr, "pw", false, 1, "offers no Digest login"},
        {"line break in realm", {"Digest realm=\"c\ram\", nonce=\"n0nce\", qop=\"auth\""}, nullptr, "pw", false, 1,
         "offers no Digest login"},
    };
    for (const Case &c : cases) {
        QStringList args{"--mode", "digest", "--realm", "cam", "--nonce", "n0nce", "--user", "admin", "--password", "pw"};
        for (const QString &ch : c.challenges)
            args << "--challenge" << ch;
        if (c.opaque)
            args << "--opaque" << c.opaque;
        HttpPeer peer(args);
        ASSERT_GT(peer.port, 0) << c.name;
        LogCapture log;
        EXPECT_EQ(send(peer.port, "127.0.0.1", "admin", c.password, false), c.accepted) << c.name;
        const QList<HttpPeer::Request> got = peer.requests();
        // Stops the test on a mismatch, since got[0] and got[1] are indexed below.
        ASSERT_EQ(got.size(), c.requests) << c.name;
        // The first request carries no Authorization line in any row, also when a password is at
        // hand. The length is 93 because the rows send low.
        EXPECT_EQ(got[0].head, expectedHead("127.0.0.1", 93)) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.name << "\n" << log.joined().toStdString();
        }
        EXPECT_FALSE(log.contains(c.password)) << c.name;
        if (c.requests < 2)
            continue;
        // The answer travels on a second connection, the same body, Authorization in place.
        EXPECT_NE(got[1].connection, got[0].connection) << c.name;
        EXPECT_EQ(got[1].body, kLow) << c.name;
        const QByteArray auth = authorizationOf(got[1].head);
        // The line was cut out of this same head, so this proves its position and the rest of the
        // head, not its content. The pattern below checks the content.
        EXPECT_EQ(got[1].head, expectedHead("127.0.0.1", 93, auth)) << c.name;
        // Without qop in the challenge the answer must leave out qop, nc and cnonce as well.
        const bool withQop = QByteArray(c.name) != "no qop";
        const QRegExp form(withQop ? "Authorization: Digest username=\"admin\", realm=\"cam\", nonce=\"n0nce\", "
                                     "uri=\"/ISAPI/System/IO/outputs/1/trigger\", response=\"[0-9a-f]{32}\", "
                                     "qop=auth, nc=00000001, cnonce=\"[0-9a-f]{16}\"(, opaque=\"0paq\")?\r\n"
                                   : "Authorization: Digest username=\"admin\", realm=\"cam\", nonce=\"n0nce\", "
                                     "uri=\"/ISAPI/System/IO/outputs/1/trigger\", response=\"[0-9a-f]{32}\"\r\n");
        EXPECT_TRUE(form.exactMatch(QString::fromLatin1(auth))) << c.name << ": " << auth.toStdString();
        // The pattern accepts the opaque part as optional; this decides per row whether it has to
        // be there.
        EXPECT_EQ(auth.contains("opaque="), c.opaque != nullptr) << c.name;
    }
}

// The address goes into the Host, Origin and Referer lines and the user name into Authorization,
// so a line break in either could add a header line of its own. The device here asks for no login,
// so a bad user name has to be refused before anything is sent, not when a challenge arrives.
TEST(AlarmOutHttp, UnsafeAddressOrUserSendsNothing)
{
    HttpPeer peer({"--mode", "noauth"});
    ASSERT_GT(peer.port, 0);
    const struct
    {
        const char *ip;
        const char *user;
    } cases[] = {
        {"127.0.0.1\r\nX-Evil: 1", "admin"},
        {"127.0.0.1\nX", "admin"},
        {"127.0.0.1 x", "admin"},
        {"", "admin"},
        {"127.0.0.1", "adm\r\nX-Evil: 1"},
        {"127.0.0.1", "adm\nin"},
    };
    for (const auto &c : cases) {
        LogCapture log;
        EXPECT_FALSE(send(peer.port, c.ip, c.user, "s3cr3t-pw", true)) << c.ip << c.user;
        EXPECT_TRUE(log.contains("nothing sent")) << log.joined().toStdString();
        EXPECT_FALSE(log.contains("s3cr3t-pw"));
    }
    // Looked at once after all rows: a single request from any of them would show here.
    EXPECT_TRUE(peer.requests().isEmpty());
}

// The user name is ad"m\in and has to travel as ad\"m\\in. Without the backslashes the quote would
// end the quoted value early and the rest would be read as further parameters.
TEST(AlarmOutHttp, QuoteInUserNameTravelsEscaped)
{
    HttpPeer peer({"--mode", "digest", "--realm", "cam", "--nonce", "n0nce", "--user", "ad\"m\\in", "--password", "pw",
                   "--challenge", "Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\""});
    ASSERT_GT(peer.port, 0);
    EXPECT_TRUE(send(peer.port, "127.0.0.1", "ad\"m\\in", "pw", true));
    const QList<HttpPeer::Request> got = peer.requests();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(authorizationOf(got[1].head).startsWith("Authorization: Digest username=\"ad\\\"m\\\\in\", realm="))
        << authorizationOf(got[1].head).toStdString();
}

TEST(AlarmOutHttp, ClosedPortAndSilentPeerGiveFalseWithinTheBudget)
{
    // Listening on port 0 lets the system choose a free port; once the probe is closed, nothing
    // listens there and a connection is refused.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    const int closedPort = probe.serverPort();
    probe.close();
    HttpAlarmOutTiming t = quickTiming(closedPort);
    // Cut from 3000 ms, because the silent peer below makes the call use up the whole budget.
    t.budgetMs = 300;
    {
        HttpAlarmOutCmd cmd;
        cmd.setTiming(t);
        LogCapture log;
        EXPECT_FALSE(cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", true));
        EXPECT_TRUE(log.contains("no connection to 127.0.0.1"));
    }
    HttpPeer silent({"--mode", "silent"});
    ASSERT_GT(silent.port, 0);
    t.port = silent.port;
    HttpAlarmOutCmd cmd;
    cmd.setTiming(t);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", true));
    // It waited its whole budget, and no longer than the budget and the connection wait.
    EXPECT_GE(clock.elapsed(), t.budgetMs);
    // The upper limit is 300 + 2000 + 5000 = 7300 ms; the last 5000 are slack for a slow machine.
    EXPECT_LT(clock.elapsed(), t.budgetMs + t.connectWaitMs + 5000);
    // The peer got the request once: silence is not answered by sending it again.
    EXPECT_EQ(silent.requests().size(), 1);
}

TEST(AlarmOutHttp, PresetCallEndsAtItsLimitAndReportsTheStatus)
{
    HttpPeer silent({"--mode", "silent"});
    ASSERT_GT(silent.port, 0);
    HttpAlarmOutCmd cmd;
    // The preset call finds its peer through the port in the address; the 80 set here belongs to
    // neither of the two devices.
    cmd.setTiming(quickTiming(80));
    LogCapture log;
    // The peer accepts the request but does not reply, so the call ends through presetTimeoutMs,
    // 500 ms here.
    EXPECT_FALSE(cmd.SendPresetCmd(QString("127.0.0.1:%1").arg(silent.port), "admin", "pw", 4));
    EXPECT_TRUE(log.contains("no answer from 127.0.0.1")) << log.joined().toStdString();
    const QList<HttpPeer::Request> got = silent.requests();
    ASSERT_EQ(got.size(), 1);
    // Preset numbers count from 0 in the call and from 1 in the path: 4 becomes presets/5, and 0
    // becomes presets/1 below.
    EXPECT_TRUE(got[0].head.startsWith("PUT /PSIA/PTZ/channels/1/presets/5/goto HTTP/1.1\r\n")) << got[0].head.toStdString();
    EXPECT_TRUE(got[0].body.isEmpty());

    HttpPeer device({"--mode", "noauth"});
    ASSERT_GT(device.port, 0);
    EXPECT_TRUE(cmd.SendPresetCmd(QString("127.0.0.1:%1").arg(device.port), "admin", "pw", 0));
    ASSERT_EQ(device.requests().size(), 1);
    EXPECT_TRUE(device.requests()[0].head.startsWith("PUT /PSIA/PTZ/channels/1/presets/1/goto HTTP/1.1\r\n"));
    EXPECT_FALSE(device.requests()[0].head.contains("Authorization")); // no login before one is asked for
}

// With both schemes on offer the login must use Digest, although Basic is listed first; Basic is
// used when nothing else is offered.
TEST(PsiaHttp, DigestIsChosenOverBasicAndBasicAnsweredWhenAlone)
{
    struct Case
    {
        const char *name;
        QStringList challenges;
        const char *scheme; // of the login the device saw
    };
    const Case cases[] = {
        {"both", {"Basic realm=\"cam\"", "Digest realm=\"cam\", nonce=\"n0nce\", qop=\"auth\""}, "Digest "},
        {"basic alone", {"Basic realm=\"cam\""}, "Basic "},
    };
    for (const Case &c : cases) {
        QStringList args{"--mode", "digest", "--realm", "cam", "--nonce", "n0nce", "--user", "admin", "--password", "pw"};
        for (const QString &ch : c.challenges)
            args << "--challenge" << ch;
        HttpPeer peer(args);
        ASSERT_GT(peer.port, 0);
        HttpHaiKang psia;
        int finished = 0;
        // The slot returns before the answer is in, so the test listens to the network manager,
        // which it finds among the object's children, and runs the event loop until a reply has
        // finished.
        QObject::connect(psia.findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished,
                         [&finished] { ++finished; });
        EXPECT_TRUE(psia.Slot_SetFocus(QString("127.0.0.1:%1").arg(peer.port), "admin", "pw", 7));
        QElapsedTimer clock;
        clock.start();
        while (finished == 0 && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        const QList<HttpPeer::Request> got = peer.requests();
        // One request draws the challenge and the next one answers it.
        ASSERT_GE(got.size(), 2) << c.name;
        EXPECT_FALSE(got[0].head.contains("Authorization:")) << c.name; // nothing before the challenge
        EXPECT_FALSE(got[0].head.contains("admin")) << c.name;         // nor in the URL
        EXPECT_TRUE(authorizationOf(got[1].head).startsWith(QByteArray("Authorization: ") + c.scheme))
            << c.name << ": " << got[1].head.toStdString();
        // The body has to be sent again with the login; a repeated request without it would reach
        // the camera with no focus value.
        EXPECT_EQ(got[1].body, QByteArray("<FocusData xmlns=\"urn:psialliance-org\" version=\"1.0\"><focus>7</focus></FocusData>"));
    }
}

// The PSIA requests end: a silent camera's at the time limit with a log line naming address
// and request but not the password, an answering one at once; either way the caller hears.
TEST(AlarmOutHttp, PsiaRequestToASilentCameraIsAbortedAtItsLimit)
{
    HttpPeer silent({"--mode", "silent"});
    HttpPeer device({"--mode", "noauth"});
    ASSERT_GT(silent.port, 0);
    ASSERT_GT(device.port, 0);
    struct Case
    {
        const char *name;
        int port;
        bool ok;
        bool logged;
    };
    const Case cases[] = {
        {"silent camera", silent.port, false, true},
        {"answering camera", device.port, true, false},
    };
    HttpAlarmOutTiming timing;
    // Replaces the limit for PSIA requests only; the other fields keep their defaults.
    timing.psiaRequestMs = 300;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HttpHaiKang psia(nullptr, timing);
        const QString ip = QString("127.0.0.1:%1").arg(c.port);
        // Collects every end that is reported, so that a second report for the same request is
        // noticed and not just the first.
        QList<QPair<QString, bool>> ends;
        QObject::connect(&psia, &HttpHaiKang::requestFinished,
                         [&ends](const QString &at, bool ok) { ends.append({at, ok}); });
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        // True says here that the request was started. It is true for the silent camera as well,
        // whose failure comes later through requestFinished.
        EXPECT_TRUE(psia.Slot_SetIris(ip, "admin", "s3cr3t-pw", 60));
        while (ends.isEmpty() && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(ends.size(), 1);
        EXPECT_EQ(ends[0].first, ip);
        EXPECT_EQ(ends[0].second, c.ok);
        const QString line = QString("no answer from %1 to PUT /PSIA/System/Video/inputs/channels/1/iris within 300 ms, "
                                     "request aborted").arg(ip);
        EXPECT_EQ(log.contains(line), c.logged) << log.joined().toStdString();
        EXPECT_FALSE(log.contains("s3cr3t-pw"));
        if (c.logged) {
            // The clock was started before the request, so an abort ahead of the limit would leave
            // less than 300 ms on it.
            EXPECT_GE(clock.elapsed(), timing.psiaRequestMs);
        }
        // Nothing more arrives once the request has ended.
        QElapsedTimer after;
        after.start();
        // Another 600 ms of event loop, twice the limit: time enough for a late timeout or a
        // second finish to report again.
        while (after.elapsed() < 2 * timing.psiaRequestMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(ends.size(), 1);
    }
    // Each peer was used by one row, so neither an abort nor an answer led to a repeated request.
    EXPECT_EQ(silent.requests().size(), 1);
    EXPECT_EQ(device.requests().size(), 1);
}

TEST(AlarmOutHttp, ACameraThatFloodsItsAnswerHoldsNoMemory)
{
    // The answers' bodies are never read: a camera sending a gigabyte within the call's limit
    // costs the client no more than a small read-ahead.
    HttpPeer flood({"--mode", "flood"});
    ASSERT_GT(flood.port, 0);
    const QString ip = QString("127.0.0.1:%1").arg(flood.port);
    // 100 MB in kB: generous towards the noise of the process, yet about a tenth of what a client
    // that stored the whole answer would need.
    constexpr qint64 kMarginKb = 100 * 1024;
    struct Case
    {
        const char *name;
        std::function<void(const HttpAlarmOutTiming &)> call;
    };
    // Each entry makes one complete call and returns after it has ended, so the peak read
    // afterwards covers the whole transfer.
    const Case cases[] = {
        {"preset call",
         [&](const HttpAlarmOutTiming &timing) {
             HttpAlarmOutCmd cmd;
             cmd.setTiming(timing);
             // 200 when the gigabyte got through within the limit, false otherwise.
             cmd.SendPresetCmd(ip, "admin", "pw", 0);
         }},
        {"PSIA request",
         [&](const HttpAlarmOutTiming &timing) {
             HttpHaiKang psia(nullptr, timing);
             bool ended = false;
             QObject::connect(&psia, &HttpHaiKang::requestFinished, [&ended](const QString &, bool) { ended = true; });
             EXPECT_TRUE(psia.Slot_SetIris(ip, "admin", "pw", 60));
             QElapsedTimer clock;
             clock.start();
             // The request should end at its 3000 ms limit. The 60000 ms keep the test from
             // hanging if it does not.
             while (!ended && clock.elapsed() < 60000)
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
             EXPECT_TRUE(ended) << "no end of the request within 60000 ms";
         }},
    };
    HttpAlarmOutTiming timing = quickTiming(80);
    // Longer than the 500 ms of quickTiming, so that plenty of data arrives before the call is cut
    // off.
    timing.presetTimeoutMs = 3000;
    timing.psiaRequestMs = 3000;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows share one peer, so the requests made so far are counted first and each row
        // must add exactly one.
        const int asked = flood.requests().size();
        // The peak has to start anew, or the second row would be measured against the first one's
        // high point.
        ASSERT_TRUE(ProcessFootprint::resetPeak());
        const qint64 before = ProcessFootprint::read().residentKb;
        c.call(timing);
        const qint64 peak = ProcessFootprint::read().peakResidentKb;
        // The memory comparison is made only where the resident figure can be used for it; the
        // request count is checked either way.
        if (ProcessFootprint::residentIsWhatIsHeld()) {
            EXPECT_LT(peak - before, kMarginKb) << "resident " << before << " kB before, at most " << peak << " kB during";
        }
        EXPECT_EQ(flood.requests().size(), asked + 1);
    }
}
