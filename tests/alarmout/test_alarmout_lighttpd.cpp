// Against lighttpd with Digest login in a network namespace of the test's own: the switch
// answers the challenge (port 80 as the devices use), curl's Digest passes the same server,
// and the PSIA requests reach it with their bodies and the camera's login.

#include "HttpAlarmOutCmd.h"
#include "HttpHaiKang.h"
#include "LighttpdDevice.h"
#include "LogCapture.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStandardPaths>

namespace {

// Belongs to the whole process: once the namespace has been entered, a repeated run of the suite
// does not enter another one.
bool g_inNamespace = false;
// Why the tests cannot run here; SetUp shows it as the reason for skipping.
QString g_why;

class Lighttpd : public ::testing::Test
{
protected:
    // Runs once ahead of the suite's tests. A missing server or a refused namespace leaves
    // g_inNamespace false, so the tests are skipped and not failed.
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable("lighttpd").isEmpty())
            g_why = "lighttpd is not installed";
        else if (!g_inNamespace)
            g_inNamespace = LighttpdDevice::enterOwnNetwork(&g_why);
    }
    void SetUp() override
    {
        if (!g_inNamespace)
            GTEST_SKIP() << g_why.toStdString();
        // A server of its own for each test, so that the exact record counts below are not
        // disturbed by the requests of another test.
        device = std::make_unique<LighttpdDevice>();
        ASSERT_TRUE(device->ready);
    }
    std::unique_ptr<LighttpdDevice> device;
};

// Runs the event loop until the manager has finished `count` replies.
TestWait::Outcome waitForReplies(QNetworkAccessManager *manager, int count)
{
    // Counts replies that finish from now on. Callers start their request first and that is early
    // enough, since the replies finish while the event loop runs.
    int finished = 0;
    const QMetaObject::Connection counting =
        QObject::connect(manager, &QNetworkAccessManager::finished, manager, [&finished] { ++finished; });
    const TestWait::Outcome done = TestWait::withEventLoop([&finished, count] { return finished >= count; }, 60000);
    // The handler refers to the local counter, so it must be gone before this function returns; a
    // later reply would otherwise write to a variable that no longer exists.
    QObject::disconnect(counting);
    return done;
}

// Lets xmllint judge the text by its exit code. False also when the file cannot be written or
// xmllint cannot be started. The file is closed first so that the other process sees all of it.
bool wellFormedXml(const QString &path, const QByteArray &xml)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(xml);
    f.close();
    return QProcess::execute("xmllint", {"--noout", path}) == 0;
}

} // namespace

TEST_F(Lighttpd, SwitchAnswersTheDigestChallengeAsCurlDoes)
{
    HttpAlarmOutCmd cmd; // port 80, as the devices use
    EXPECT_TRUE(cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", true));
    EXPECT_TRUE(cmd.SendAlarmOutCmd("127.0.0.1", "admin", "pw", false));
    {
        LogCapture log;
        EXPECT_FALSE(cmd.SendAlarmOutCmd("127.0.0.1", "admin", "wrong", true));
        EXPECT_TRUE(log.contains("refused the login of user admin")) << log.joined().toStdString();
    }
    // The same request from an independent Digest client: if it passes and the switch does not,
    // the fault is not in the server's setup. The reply body is thrown away, so standard output
    // holds just the status code.
    QProcess curl;
    curl.start("curl", {"-s", "-o", "/dev/null", "-w", "%{http_code}", "--digest", "-u", "admin:pw", "-X", "PUT",
                        "--data-binary", HttpAlarmOutCmd::triggerBody(true),
                        "http://127.0.0.1/ISAPI/System/IO/outputs/1/trigger"});
    ASSERT_TRUE(curl.waitForFinished(30000)) << "not within 30 s";
    EXPECT_EQ(curl.readAllStandardOutput(), QByteArray("200"));

    const QList<QJsonObject> got = device->records();
    // Four attempts but three records, because the one with the wrong password did not pass the
    // login.
    ASSERT_EQ(got.size(), 3);
    const char *bodies[] = {"high", "low", "high"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i]["REQUEST_METHOD"].toString(), QString("PUT"));
        EXPECT_EQ(got[i]["REQUEST_URI"].toString(), QString("/ISAPI/System/IO/outputs/1/trigger"));
        EXPECT_EQ(got[i]["REMOTE_USER"].toString(), QString("admin"));
        EXPECT_EQ(got[i]["AUTH_TYPE"].toString(), QString("Digest"));
        const QByteArray body = HttpAlarmOutCmd::triggerBody(QByteArray(bodies[i]) == "high");
        EXPECT_EQ(got[i]["body"].toString().toLatin1(), body) << i;
        // Entry 1 is the low command with 93 bytes; the switch's high and curl's high have 94.
        EXPECT_EQ(got[i]["CONTENT_LENGTH"].toString().toInt(), i == 1 ? 93 : 94);
    }
    // The server buffers its access log, so it is stopped before the log is read.
    device->stop();
    const QString trigger = "PUT /ISAPI/System/IO/outputs/1/trigger HTTP/1.1 ";
    // Two lines per attempt: on 401 and 200, off 401 and 200, wrong password 401 twice, curl 401
    // and 200. The second command starts with a 401 again, so the switch does not carry the login
    // over from one call to the next.
    EXPECT_EQ(device->accessLog(), (QStringList{trigger + "401", trigger + "200", trigger + "401", trigger + "200",
                                                trigger + "401", trigger + "401", trigger + "401", trigger + "200"}));
}

TEST_F(Lighttpd, PsiaRequestsCarryTheirBodiesAndTheLogin)
{
    HttpHaiKang psia;
    auto *manager = psia.findChild<QNetworkAccessManager *>();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(psia.Slot_GotoPreset("127.0.0.1", "admin", "pw", 4));
    // Each reply is awaited before the next request starts, which keeps the records in the order
    // of the table below. The challenge and the repeated request count as one reply.
    ASSERT_TRUE(waitForReplies(manager, 1));
    EXPECT_TRUE(psia.Slot_SetPreset("127.0.0.1", "admin", "pw", 0));
    ASSERT_TRUE(waitForReplies(manager, 1));
    // The only address with a port; the record must then show 8080 where the others show 80.
    EXPECT_TRUE(psia.Slot_SetIris("127.0.0.1:8080", "admin", "pw", -60));
    ASSERT_TRUE(waitForReplies(manager, 1));
    EXPECT_TRUE(psia.Slot_SetFocus("127.0.0.1", "admin", "pw", 5));
    ASSERT_TRUE(waitForReplies(manager, 1));
    EXPECT_TRUE(psia.Slot_SetScan("127.0.0.1", "admin", "pw", -20));
    ASSERT_TRUE(waitForReplies(manager, 1));
    {
        // A manager of its own: the first one keeps the good login for the camera.
        HttpHaiKang refused;
        LogCapture log;
        EXPECT_TRUE(refused.Slot_SetIris("127.0.0.1", "admin", "wrong", 60));
        ASSERT_TRUE(waitForReplies(refused.findChild<QNetworkAccessManager *>(), 1));
        EXPECT_TRUE(log.contains("127.0.0.1 refused the login of user admin")) << log.joined().toStdString();
        EXPECT_FALSE(log.contains("wrong"));
    }
    HttpAlarmOutCmd preset;
    EXPECT_TRUE(preset.SendPresetCmd("127.0.0.1", "admin", "pw", 2));

    const QList<QJsonObject> got = device->records();
    // Seven requests were made; the one with the wrong password leaves no record.
    ASSERT_EQ(got.size(), 6);
    struct Want
    {
        const char *uri;
        const char *body;
        const char *port;
    };
    // In the order of the calls above. Presets 4, 0 and 2 become 5, 1 and 3 in the paths, negative
    // values keep their sign, and a scan sets the pan while the tilt stays 0.
    const Want want[] = {
        {"/PSIA/PTZ/channels/1/presets/5/goto", "", "80"},
        {"/PSIA/PTZ/channels/1/presets/1",
         "<PTZPreset xmlns=\"urn:psialliance-org\" version=\"1.0\"><id>1</id><presetName>DuzPreset1</presetName></PTZPreset>",
         "80"},
        {"/PSIA/System/Video/inputs/channels/1/iris",
         "<IrisData xmlns=\"urn:psialliance-org\" version=\"1.0\"><iris>-60</iris></IrisData>", "8080"},
        {"/PSIA/System/Video/inputs/channels/1/focus",
         "<FocusData xmlns=\"urn:psialliance-org\" version=\"1.0\"><focus>5</focus></FocusData>", "80"},
        {"/PSIA/PTZ/channels/1/continuous",
         "<PTZData xmlns=\"urn:psialliance-org\" version=\"1.0\"><pan>-20</pan><tilt>0</tilt></PTZData>", "80"},
        {"/PSIA/PTZ/channels/1/presets/3/goto", "", "80"},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(got[i]["REQUEST_METHOD"].toString(), QString("PUT")) << i;
        EXPECT_EQ(got[i]["REQUEST_URI"].toString(), QString(want[i].uri)) << i;
        EXPECT_EQ(got[i]["body"].toString(), QString(want[i].body)) << i;
        EXPECT_EQ(got[i]["SERVER_PORT"].toString(), QString(want[i].port)) << i;
        EXPECT_EQ(got[i]["REMOTE_USER"].toString(), QString("admin")) << i;
        EXPECT_EQ(got[i]["AUTH_TYPE"].toString(), QString("Digest")) << i;
        // Entries 0 and 5 are the two goto calls. They have no body, so the form headers and the
        // XML check apply to the other four.
        const bool form = i != 0 && i != 5;
        EXPECT_EQ(got[i]["HTTP_X_REQUESTED_WITH"].toString(), form ? QString("XMLHttpRequest") : QString()) << i;
        if (form) {
            EXPECT_EQ(got[i]["CONTENT_TYPE"].toString(), QString("application/x-www-form-urlencoded")) << i;
            // Checks the expected text, which was just found equal to the body received.
            EXPECT_TRUE(wellFormedXml(device->path(QString("body%1.xml").arg(i)), want[i].body)) << i;
        }
    }
    device->stop();
    // Only the requests with the good login passed; the wrong one was refused.
    EXPECT_EQ(device->accessLog().filter(" 200").size(), 6);
    EXPECT_TRUE(device->accessLog().contains("PUT /PSIA/System/Video/inputs/channels/1/iris HTTP/1.1 401"));
}
