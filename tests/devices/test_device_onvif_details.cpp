// Adding found cameras with their ONVIF details, against the ONVIF device simulator on
// loopback: the calls run on each device's ONVIF worker while the page waits.
#include "DeviceManagementFixture.h"
#include "OnvifSim.h"

#include "DUZ_SDK_Onvif.h"

#include "DeviceManagementTiming.h"
#include "OnvifDeviceHandle.h"
#include "SerialJobQueue.h"

#include <QTcpServer>
#include <QTest>

#include <functional>

class DeviceOnvifDetails : public DeviceManagementFixture
{
public:
    static void SetUpTestSuite() { DUZ_Onvif_Ini(); }
};

TEST_F(DeviceOnvifDetails, Table)
{
    OnvifSim sim("127.0.0.1");
    ASSERT_TRUE(sim.started());
    // A port nothing listens on: bound, then closed.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const QString device = QString::fromStdString(sim.deviceUrl());
    struct Case
    {
        const char *what;
        std::string config;
        QString address, user, password;
        bool added;
        QStringList tips;
        std::function<void(const PtrDeviceData &)> check;
    };
    const QString longText(2000, QChar('x'));
    const Case cases[] = {
        {"details fill the record", "{}", device, "admin", "admin123", true, {},
         [&](const PtrDeviceData &d) {
             ASSERT_EQ(d->channels.size(), 2);
             EXPECT_EQ(d->channels[0]->displayName, "Channel0");
             EXPECT_EQ(d->channels[0]->streamUrl, "rtsp://127.0.0.1:554/stream/Profile_1");
             EXPECT_EQ(d->channels[1]->displayName, "Channel1");
             EXPECT_EQ(d->deviceName, "IR Camera");
             EXPECT_EQ(d->modelName, "TC 640");
             EXPECT_EQ(d->commandPort(), 9000);
             EXPECT_EQ(d->rtspPort, 554);
             EXPECT_EQ(d->onvifPort, sim.port());
             EXPECT_FALSE(d->mediaServiceAddr.isEmpty());
             EXPECT_EQ(d->userName, "admin");
         }},
        {"refused credentials", "{}", device, "admin", "wrong", false, {"Error:Username or Password"}, nullptr},
        {"texts longer than the record's buffers are cut", "{}", device, longText, longText, false,
         {"Error:Username or Password"}, nullptr},
        {"unreachable", "{}", QStringLiteral("http://127.0.0.1:%1/onvif/device_service").arg(closedPort), "admin",
         "admin123", false, {"The device is not online or the device port is not open"}, nullptr},
        {"failed GetScopes still adds", R"({"faults": {"GetScopes": "sender"}})", device, "admin", "admin123", true, {},
         [](const PtrDeviceData &d) {
             EXPECT_EQ(d->deviceName, "");
             EXPECT_EQ(d->commandPort(), 0);
             EXPECT_EQ(d->channels.size(), 2);
         }},
        {"sub stream only", R"({"stream_uri_fault_tokens": ["Profile_1"]})", device, "admin", "admin123", true, {},
         [](const PtrDeviceData &d) {
             ASSERT_EQ(d->channels.size(), 1);
             EXPECT_EQ(d->channels[0]->displayName, "Channel1");
             EXPECT_EQ(d->rtspPort, -1);
         }},
        {"no stream address: not added, no tip", R"({"stream_uri_fault_tokens": ["Profile_1", "Profile_2"]})", device,
         "admin", "admin123", false, {}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        sim.configure(c.config);
        PtrDeviceData found = online("127.0.0.1", -1, -1, c.address);
        found->deviceName.clear();
        found->modelName.clear();
        found->setCommandPort(0);
        setOnline({found});
        ASSERT_TRUE(runToEnd(control, &WDM_Control::onvifDetailsFinished,
                             [&] { control->addOnlineDevicesWithOnvif({"127.0.0.1"}, c.user, c.password); }))
            << "no end of the adding within 60 s";
        const PtrDeviceData d = control->managedDevices().value("127.0.0.1");
        EXPECT_EQ(bool(d), c.added);
        EXPECT_EQ(emits->count(), c.added ? 1 : 0);
        EXPECT_EQ(tips, c.tips);
        if (d && c.check) {
            c.check(d);
            EXPECT_NE(d.data(), found.data());
        }
        TearDown();
    }
}

TEST_F(DeviceOnvifDetails, ManagedDeviceIsNotAskedAgain)
{
    manage({online("192.0.2.5", 1, 1)});
    setOnline({online("192.0.2.5")});
    ASSERT_TRUE(runToEnd(control, &WDM_Control::onvifDetailsFinished,
                         [&] { control->addOnlineDevicesWithOnvif({"192.0.2.5", "192.0.2.200"}, "admin", "admin"); }))
        << "no end of the adding within 60 s";
    EXPECT_EQ(tips, QStringList{"Device is managed"});
    EXPECT_EQ(emits->count(), 0);
}

// The adding returns while the camera still holds its answer, the page keeps its wait cursor
// until the end, and the device is added when the answer comes.
TEST_F(DeviceOnvifDetails, AddingReturnsBeforeTheCameraAnswers)
{
    OnvifSim sim("127.0.0.1");
    ASSERT_TRUE(sim.started());
    sim.configure(R"({"faults": {"GetCapabilities": "delay:1.5"}})");
    setOnline({online("127.0.0.1", -1, -1, QString::fromStdString(sim.deviceUrl()))});
    const Qt::CursorShape before = page->cursor().shape();
    QSignalSpy ended(control, &WDM_Control::onvifDetailsFinished);
    control->addOnlineDevicesWithOnvif({"127.0.0.1"}, "admin", "admin123");
    EXPECT_TRUE(control->managedDevices().isEmpty());
    EXPECT_TRUE(sim.requests("GetProfiles").empty()); // still waiting for the capabilities
    EXPECT_EQ(page->cursor().shape(), Qt::WaitCursor);
    ASSERT_TRUE(ended.wait(60000)) << "no end of the adding within 60 s";
    EXPECT_TRUE(control->managedDevices().contains("127.0.0.1"));
    EXPECT_EQ(page->cursor().shape(), before);
    EXPECT_EQ(emits->count(), 1);
}

// The wait for a camera that never answers runs out: the tip, then the next device; the
// camera's late answer changes nothing. Dropping its record (as a search does) while its call
// is still under way does not wait for that call.
TEST_F(DeviceOnvifDetails, CameraThatNeverAnswers)
{
    OnvifSim silent("127.0.0.1");
    OnvifSim good("127.0.0.1");
    ASSERT_TRUE(silent.started() && good.started());
    silent.configure(R"({"faults": {"GetCapabilities": "delay:4"}})");
    const int kept = DeviceManagementTiming::get().onvifDetailsWaitMs;
    DeviceManagementTiming::get().onvifDetailsWaitMs = 500;
    PtrDeviceData a = online("192.0.2.10", -1, -1, QString::fromStdString(silent.deviceUrl()));
    PtrDeviceData b = online("192.0.2.11", -1, -1, QString::fromStdString(good.deviceUrl()));
    a->onvif = OnvifDeviceHandle::create();
    const QWeakPointer<OnvifDeviceHandle> silentHandle = a->onvif;
    setOnline({a, b});
    a.reset();
    bool droppedInTime = false;
    QObject::connect(tip.get(), &DialogTip::signalShowTip, control, [&] {
        control->setOnlineDevices({{"192.0.2.11", b}}); // the silent camera's record goes
        droppedInTime = silent.requests("GetProfiles").empty();
    });
    QSignalSpy ended(control, &WDM_Control::onvifDetailsFinished);
    control->addOnlineDevicesWithOnvif({"192.0.2.10", "192.0.2.11"}, "admin", "admin123");
    ASSERT_TRUE(ended.wait(60000)) << "no end of the adding within 60 s";
    DeviceManagementTiming::get().onvifDetailsWaitMs = kept;
    EXPECT_EQ(tips, QStringList{"The device is not online or the device port is not open"});
    EXPECT_EQ(control->managedDevices().keys(), QStringList{"192.0.2.11"});
    // The record went while the camera still held its first answer.
    EXPECT_TRUE(droppedInTime);
    // Its late answer, once it comes, lists nothing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.requests("GetProfiles").empty(); }, 60000))
        << "the silent camera's call did not go on within 60 s";
    QTest::qWait(200);
    EXPECT_EQ(control->managedDevices().keys(), QStringList{"192.0.2.11"});
    EXPECT_EQ(ended.count(), 1);
    // The late call ends before the test does, as the program waits for it at its end: its
    // report lets the handle go, and the worker then ends (a process that ends under a call
    // still inside the crypto library leaves that library's thread state behind).
    ASSERT_TRUE(QTest::qWaitFor([&] { return silentHandle.isNull(); }, 60000))
        << "the silent camera's call did not end within 60 s";
    EXPECT_TRUE(SerialJobQueue::waitForDetached(60000)) << "its worker did not end within 60 s";
}
