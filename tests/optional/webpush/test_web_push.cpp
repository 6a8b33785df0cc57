// The alarm web push against a mock HTTPS notification service (Python http.server + ssl,
// with a CA and server certificate made by openssl for each test): the two request bodies,
// the request slot's rules, token renewal, failures and stopping.
#include "SingaporeWebPush.h"
#include "LogCapture.h"
#include "WebPushService.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>

namespace {

const QString kToken = QStringLiteral("/api/v1.0/auth/token");
const QString kNotify = QStringLiteral("/api/v1.0/notification/notify");

class WebPush : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(service.ready()) << "the mock service did not start"; }

    WebPushSettings settings(bool trusted = true) const
    {
        WebPushSettings s;
        s.enabled = true;
        s.baseUrl = service.baseUrl();
        s.caFile = trusted ? service.caFile() : service.otherCaFile();
        return s;
    }
    // Shortened retry so failure cases see several attempts; the pause after a push stays 1 s.
    static WebPushTiming timing()
    {
        WebPushTiming t;
        t.retryPauseMs = 200;
        return t;
    }
    std::unique_ptr<SingaporeWebPush> start(const WebPushSettings &s, const WebPushTiming &t = timing())
    {
        auto push = std::make_unique<SingaporeWebPush>(s, nullptr, t);
        push->startTask();
        return push;
    }
    bool tokenObtained() { return log.contains("Succeed Requst Token"); }
    static QJsonObject body(const QJsonObject &request)
    {
        return QJsonDocument::fromJson(request.value("body").toString().toUtf8()).object();
    }

    LogCapture log{"MORAVEL_TEST_ECHO"};
    WebPushService service;
};

TEST_F(WebPush, TokenRequestAndNotificationCarryTheExactFields)
{
    auto push = start(settings());
    ASSERT_TRUE(waitFor([&] { return tokenObtained(); })) << log.joined().toStdString();
    ASSERT_TRUE(push->pushAlarm("127.0.0.1", "Gate", "MODEL-X", 36.7f, -3, 5));
    ASSERT_TRUE(waitFor([&] { return log.contains("WebApiNotificationAlarm true"); })) << log.joined().toStdString();
    push->stopTask();

    const QList<QJsonObject> tokens = service.requests(kToken);
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(tokens[0].value("body").toString(),
              QStringLiteral("{\"client_id\":\"Wq7LnB3xVe9KzT2cHs8MdR4yPj6GfA5u\",\"client_secret\":"
                             "\"Zr4_Kc8NwQ2vLx6HbT9mYe3PdG7sJf1Ua5RiWo0Xn_Bk8EqCt6VhMy2Sg4Lz9Fp3\","
                             "\"grant_type\":\"client_credentials\"}"));
    EXPECT_EQ(tokens[0].value("headers").toObject().value("Content-Type").toString(), "application/json");

    const QList<QJsonObject> notes = service.requests(kNotify);
    ASSERT_EQ(notes.size(), 1);
    const QJsonObject headers = notes[0].value("headers").toObject();
    EXPECT_EQ(headers.value("Authorization").toString(), "Bearer tok1-Hq8Vr2Lw5Nc");
    EXPECT_EQ(headers.value("Content-Length").toString().toInt(), notes[0].value("body").toString().toUtf8().size());
    const QJsonObject n = body(notes[0]);
    EXPECT_EQ(n.value("severity").toInt(), 1);
    EXPECT_TRUE(n.value("severity").isDouble());
    EXPECT_EQ(n.value("type").toString(), "thermal-camera");
    EXPECT_EQ(n.value("message").toString(), "MODEL-X hit temperature 36.7 celsius");
    const QJsonObject payload = n.value("payload").toObject();
    EXPECT_EQ(payload.value("themperature").toDouble(), double(36.7f));
    EXPECT_NE(payload.value("themperature").toDouble(), 36.7); // the single-precision value, widened
    EXPECT_EQ(payload.value("url_video").toString(), "");
    const double received = notes[0].value("time").toDouble();
    const double stamp = payload.value("timestamp").toDouble();
    EXPECT_EQ(stamp, std::floor(stamp));
    EXPECT_LE(std::fabs(received - stamp), 1.5) << "timestamp " << stamp << " received " << received;
    const QJsonObject camera = payload.value("detail_camera").toObject();
    EXPECT_EQ(camera.value("id").toString(), "127.0.0.1");
    EXPECT_EQ(camera.value("name").toString(), "Gate");
    EXPECT_EQ(camera.value("vendor").toString(), "");
    EXPECT_EQ(camera.value("type").toString(), "MODEL-X");
    EXPECT_EQ(camera.value("coordinate").toString(), "[-3,5]");

    // Neither the secret nor the token reaches the log.
    EXPECT_FALSE(log.contains("Zr4_Kc8NwQ2vLx6HbT9mYe3PdG7sJf1Ua5RiWo0Xn_Bk8EqCt6VhMy2Sg4Lz9Fp3"));
    EXPECT_FALSE(log.contains("Hq8Vr2Lw5Nc"));
    EXPECT_TRUE(log.contains("WebApiRequstToken true " + service.baseUrl() + kToken));
    EXPECT_TRUE(log.contains("leave SingaporeWebPush Task"));
}

TEST_F(WebPush, SlotRefusesWhilePendingAndDuringThePauseAfterASend)
{
    auto push = start(settings());
    EXPECT_FALSE(SingaporeWebPush(settings()).pushAlarm("a", "b", "c", 1, 0, 0)) << "not running";
    ASSERT_TRUE(waitFor([&] { return tokenObtained(); }));
    ASSERT_TRUE(push->pushAlarm("1", "first", "M", 40.0f, 1, 1));
    EXPECT_FALSE(push->pushAlarm("2", "second", "M", 41.0f, 1, 1)) << "the slot is pending";
    ASSERT_TRUE(waitFor([&] { return log.contains("WebApiNotificationAlarm true"); }));
    // The pause after the send holds the slot for 1 s: one 200 ms after the reply is refused.
    QThread::msleep(200);
    const double sentAt = service.requests(kNotify).value(0).value("time").toDouble();
    const bool refused = !push->pushAlarm("3", "third", "M", 42.0f, 1, 1);
    const double askedAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    if (askedAt - sentAt < 0.9) { // always so unless the machine stalled for most of a second
        EXPECT_TRUE(refused);
    }
    // After the pause the slot takes the next alarm.
    double acceptedAt = 0;
    ASSERT_TRUE(waitFor([&] {
        if (!push->pushAlarm("4", "fourth", "M", 43.0f, 1, 1))
            return false;
        acceptedAt = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        return true;
    }));
    EXPECT_GE(acceptedAt - sentAt, 1.0) << "accepted before the pause was over";
    ASSERT_TRUE(waitFor([&] { return service.count(kNotify) == 2; }));
    push->stopTask();
    const QList<QJsonObject> notes = service.requests(kNotify);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(body(notes[0]).value("payload").toObject().value("detail_camera").toObject().value("name"), "first");
    EXPECT_EQ(body(notes[1]).value("payload").toObject().value("detail_camera").toObject().value("name"), "fourth");
}

TEST_F(WebPush, PushBeforeTheFirstTokenIsDiscarded)
{
    service.setConfig(QJsonObject{{"token_delay", 0.5}});
    auto push = start(settings());
    ASSERT_TRUE(push->pushAlarm("early", "early", "M", 50.0f, 0, 0)); // running, slot free
    ASSERT_TRUE(waitFor([&] { return tokenObtained(); }));
    ASSERT_TRUE(waitFor([&] { return push->pushAlarm("late", "late", "M", 51.0f, 0, 0); }));
    ASSERT_TRUE(waitFor([&] { return service.count(kNotify) >= 1; }));
    push->stopTask();
    const QList<QJsonObject> notes = service.requests(kNotify);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(body(notes[0]).value("payload").toObject().value("detail_camera").toObject().value("id"), "late");
}

TEST_F(WebPush, TokenIsRenewedAfterTwoThirdsOfItsLifetime)
{
    {
        // 1 s: (2 x 1) / 3 = 0, renewed at the first check; the token keeps being asked for.
        service.setConfig(QJsonObject{{"expires_in", 1}});
        auto push = start(settings());
        ASSERT_TRUE(waitFor([&] { return service.count(kToken) >= 3; }));
        push->stopTask();
        EXPECT_TRUE(log.contains("SingaporeWebPush Task expires_in timeout"));
    }
    {
        // 2 s: (2 x 2) / 3 = 1, renewed once more than 1 s has passed. 2.9 reads as 2.
        service.setConfig(QJsonObject{{"expires_in", 2.9}});
        const int before = service.count(kToken);
        auto push = start(settings());
        ASSERT_TRUE(waitFor([&] { return service.count(kToken) >= before + 3; }));
        push->stopTask();
        const QList<QJsonObject> tokens = service.requests(kToken);
        for (int i = before + 1; i < before + 3; ++i)
            EXPECT_GT(tokens[i].value("time").toDouble() - tokens[i - 1].value("time").toDouble(), 1.0);
        EXPECT_TRUE(log.contains("expires_in:2"));
    }
}

// Failures: each leaves the task asking again after its pause, sending nothing it should not.
TEST_F(WebPush, FailuresAreReportedAndTheTokenIsAskedAgain)
{
    struct Case
    {
        const char *what;
        QJsonObject config;
        bool trusted;
        const char *logged;    // the line that shows the failure
        int notifications;     // notifications the service sees after one push
        bool delivered;        // a "true" notification line
    };
    const Case cases[] = {
        {"no token_type", {{"token_body", "no_token_type"}}, true, "WebApiRequstToken false", 0, false},
        {"token HTTP 500", {{"token_status", 500}}, true, "WebApiRequstToken false", 0, false},
        {"notify HTTP 500 with a body", {{"notify_status", 500}, {"notify_body", "{\"error\":\"x\"}"}}, true,
         "WebApiNotificationAlarm false", 1, false},
        {"first token request fails", {{"token_fail_count", 1}}, true, "WebApiRequstToken false", 1, true},
        {"a reply that echoes the token", {{"notify_echo", true}}, true, "WebApiNotificationAlarm true", 1, true},
        {"untrusted certificate", {}, false, "WebApiRequstToken false", 0, false},
        // Read no further than the cap: the reply is dropped with a line of its own.
        {"token reply of a gigabyte", {{"token_big", 1 << 30}}, true,
         "WebPush request failed: answer larger than 1048576 bytes", 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        WebPushService peer;
        ASSERT_TRUE(peer.ready());
        peer.setConfig(c.config);
        WebPushSettings s;
        s.enabled = true;
        s.baseUrl = peer.baseUrl();
        s.caFile = c.trusted ? peer.caFile() : peer.otherCaFile();
        auto push = start(s);
        if (c.notifications == 0) {
            ASSERT_TRUE(waitFor([&] { return log.count(c.logged) >= 1; })) << log.joined().toStdString();
            // Asked again after the pause, while the task runs.
            ASSERT_TRUE(waitFor([&] { return log.count("WebApiRequstToken false") >= 2; }));
            EXPECT_TRUE(push->isTaskRunning());
            push->stopTask();
            EXPECT_EQ(peer.count(kNotify), 0);
            if (!c.trusted) {
                EXPECT_EQ(peer.requests().size(), 0) << "a request crossed an untrusted connection";
            }
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return log.contains("Succeed Requst Token"); }));
        ASSERT_TRUE(waitFor([&] { return push->pushAlarm("id", "n", "M", 31.0f, 2, 2); }));
        ASSERT_TRUE(waitFor([&] { return log.contains("WebApiNotificationAlarm"); })) << log.joined().toStdString();
        push->stopTask();
        EXPECT_TRUE(log.contains(c.logged)) << log.joined().toStdString();
        EXPECT_EQ(peer.count(kNotify), c.notifications);
        EXPECT_EQ(log.contains("WebApiNotificationAlarm true"), c.delivered) << log.joined().toStdString();
        EXPECT_FALSE(log.contains("Hq8Vr2Lw5Nc")) << "the token reached the log";
    }
}

TEST_F(WebPush, StopDuringARequestReturnsWhenItsWaitIsOver)
{
    service.setConfig(QJsonObject{{"notify_delay", 30}});
    auto push = start(settings());
    ASSERT_TRUE(waitFor([&] { return tokenObtained(); }));
    ASSERT_TRUE(push->pushAlarm("id", "n", "M", 31.0f, 0, 0));
    ASSERT_TRUE(waitFor([&] { return service.count(kNotify) == 1; }));
    QElapsedTimer clock;
    clock.start();
    push->stopTask();
    // The request's limit is 3 s, the service would answer after 30 s; a wide cap for load.
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_FALSE(push->isTaskRunning());
    EXPECT_FALSE(push->isRunning());
    EXPECT_TRUE(log.contains("WebApiNotificationAlarm false"));
    EXPECT_FALSE(push->pushAlarm("id", "n", "M", 31.0f, 0, 0));
}

TEST(WebPushBody, MessageRoundsToOneDecimalAndCoordinatesKeepTheirSigns)
{
    struct Case
    {
        float temperature;
        int x, y;
        const char *message;
        const char *coordinate;
    };
    const Case cases[] = {
        {36.7f, -3, 5, "T hit temperature 36.7 celsius", "[-3,5]"},
        {36.66f, 0, 0, "T hit temperature 36.7 celsius", "[0,0]"},
        {-20.04f, 639, -479, "T hit temperature -20.0 celsius", "[639,-479]"},
        {100.0f, -1, -1, "T hit temperature 100.0 celsius", "[-1,-1]"},
    };
    for (const Case &c : cases) {
        AlarmPushRequest r;
        r.type = "T";
        r.temperature = c.temperature;
        r.x = c.x;
        r.y = c.y;
        const QByteArray text = SingaporeWebPush::notificationBody(r, 1700000000);
        EXPECT_FALSE(text.contains(' ') && !text.contains("hit temperature")) << text.constData();
        const QJsonObject o = QJsonDocument::fromJson(text).object();
        EXPECT_EQ(o.value("message").toString(), c.message);
        const QJsonObject payload = o.value("payload").toObject();
        EXPECT_EQ(payload.value("timestamp").toDouble(), 1700000000.0);
        EXPECT_EQ(payload.value("themperature").toDouble(), double(c.temperature));
        EXPECT_EQ(payload.value("detail_camera").toObject().value("coordinate").toString(), c.coordinate);
    }
}

TEST(WebPushBody, TokenReplyNeedsAllThreeKeys)
{
    struct Case
    {
        const char *body;
        bool ok;
        int lifetime;
    };
    const Case cases[] = {
        {"{\"access_token\":\"a\",\"expires_in\":3600,\"token_type\":\"Bearer\"}", true, 3600},
        {"{\"access_token\":\"a\",\"expires_in\":2.9,\"token_type\":\"Bearer\"}", true, 2},
        {"{\"access_token\":\"a\",\"expires_in\":\"3600\",\"token_type\":\"Bearer\"}", true, 0},
        {"{\"access_token\":\"a\",\"expires_in\":1e300,\"token_type\":\"Bearer\"}", true, 0},
        {"{\"access_token\":\"a\",\"expires_in\":3600}", false, -7},
        {"{\"access_token\":\"a\",\"token_type\":\"Bearer\"}", false, -7},
        {"[1]", false, -7},
        {"{\"access_token\":", false, -7},
        {"", false, -7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        QString token, type;
        int lifetime = -7;
        EXPECT_EQ(SingaporeWebPush::readTokenReply(c.body, &token, &lifetime, &type), c.ok);
        EXPECT_EQ(lifetime, c.lifetime);
    }
}

} // namespace
