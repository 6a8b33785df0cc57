// The panel's iris on another maker's camera against lighttpd with Digest login in a network
// namespace of the test's own: quick press and release sequences reach the camera one at a
// time, in order, the last one the stop; a camera that never answers holds the next press
// only until the time limit ends its request.
#include "HttpIrisClient.h"
#include "HttpPeer.h"
#include "LighttpdDevice.h"
#include "PtzPanelProbe.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <functional>

namespace {

using namespace PtzTest;

bool g_inNamespace = false;
QString g_why;
HttpAlarmOutTiming g_timing;

TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct IrisLighttpd : ::testing::Test
{
    static void SetUpTestSuite()
    {
        if (QStandardPaths::findExecutable("lighttpd").isEmpty())
            g_why = "lighttpd is not installed";
        else if (!g_inNamespace)
            g_inNamespace = LighttpdDevice::enterOwnNetwork(&g_why);
        WidgetOnlinePreview_PTZcontrol::setIrisClientFactory([] { return std::make_unique<HttpIrisClient>(g_timing); });
    }
    static void TearDownTestSuite() { WidgetOnlinePreview_PTZcontrol::setIrisClientFactory({}); }

    void SetUp() override
    {
        if (!g_inNamespace)
            GTEST_SKIP() << g_why.toStdString();
        panel = std::make_unique<WidgetOnlinePreview_PTZcontrol>();
        panel->resize(260, 700);
        panel->show();
    }

    // Binds the panel to an ONVIF camera at `ip` (address:port) with the given login.
    void bind(const QString &ip, const QString &password)
    {
        device = PtrDeviceData(new CDeviceData);
        device->ip = ip;
        device->userName = QStringLiteral("admin");
        device->password = password;
        device->ptzProtocol = 1;
        panel->SetDeviceDataMap({{ip, device}});
        panel->UpdatePtzInfo(ip, nullptr);
        panel->SetDeviceConnected(1);
    }

    void tap(const char *name)
    {
        press(panel.get(), name);
        release(panel.get(), name);
    }

    std::unique_ptr<WidgetOnlinePreview_PTZcontrol> panel;
    PtrDeviceData device;
};

QList<int> irisValues(const LighttpdDevice &server)
{
    QList<int> out;
    for (const QJsonObject &r : server.records()) {
        const QString body = r["body"].toString();
        const int from = body.indexOf("<iris>") + 6;
        out << body.mid(from, body.indexOf("</iris>") - from).toInt();
    }
    return out;
}

} // namespace

TEST_F(IrisLighttpd, QuickPressesArriveOneAtATimeInOrderEndingInTheStop)
{
    LighttpdDevice server;
    ASSERT_TRUE(server.ready);
    server.setCgiDelayMs(150); // long enough that requests sent side by side would overlap
    g_timing = HttpAlarmOutTiming();
    bind("127.0.0.1:8080", "pw");

    // All at once: the open goes, the rest wait and only the last of them, the stop, follows.
    tap("_btnApertureIn");
    tap("_btnApertureOut");
    tap("_btnApertureIn");
    ASSERT_TRUE(waitFor([&] { return server.records().size() >= 2; }));

    // While the close is on the camera: release, open and its release wait; the stop goes.
    press(panel.get(), "_btnApertureOut");
    ASSERT_TRUE(waitFor([&] { return server.spans().size() >= 5; })); // its begin
    release(panel.get(), "_btnApertureOut");
    tap("_btnApertureIn");
    ASSERT_TRUE(waitFor([&] { return server.records().size() >= 4; }));

    // Slow presses: each answered before the next.
    press(panel.get(), "_btnApertureIn");
    ASSERT_TRUE(waitFor([&] { return server.records().size() >= 5; }));
    release(panel.get(), "_btnApertureIn");
    ASSERT_TRUE(waitFor([&] { return server.records().size() >= 6; }));
    settle(600); // nothing further may come

    EXPECT_EQ(irisValues(server), (QList<int>{60, 0, -60, 0, 60, 0}));
    QStringList alternating;
    for (int i = 0; i < 6; ++i)
        alternating << "begin" << "end";
    EXPECT_EQ(server.spans().join(' ').toStdString(), alternating.join(' ').toStdString())
        << "requests overlapped on the camera";
    for (const QJsonObject &r : server.records()) {
        EXPECT_EQ(r["REQUEST_URI"].toString(), QString("/PSIA/System/Video/inputs/channels/1/iris"));
        EXPECT_EQ(r["REMOTE_USER"].toString(), QString("admin"));
        EXPECT_EQ(r["AUTH_TYPE"].toString(), QString("Digest"));
    }
}

TEST_F(IrisLighttpd, SilentCameraHoldsTheNextPressOnlyUntilTheTimeLimit)
{
    HttpPeer silent({"--mode", "silent"});
    ASSERT_GT(silent.port, 0);
    g_timing = HttpAlarmOutTiming();
    g_timing.psiaRequestMs = 300;
    panel = std::make_unique<WidgetOnlinePreview_PTZcontrol>(); // its iris client with the short limit
    bind(QString("127.0.0.1:%1").arg(silent.port), "pw");

    QElapsedTimer clock;
    clock.start();
    tap("_btnApertureIn"); // the open hangs; its stop waits for it
    ASSERT_TRUE(waitFor([&] { return silent.requests().size() >= 2; }));
    EXPECT_GE(clock.elapsed(), g_timing.psiaRequestMs) << "the stop went before the open ended";
    const QList<HttpPeer::Request> got = silent.requests();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].body.contains("<iris>60</iris>")) << got[0].body.toStdString();
    EXPECT_TRUE(got[1].body.contains("<iris>0</iris>")) << got[1].body.toStdString();
    settle(2 * g_timing.psiaRequestMs);
    EXPECT_EQ(silent.requests().size(), 2);
}
