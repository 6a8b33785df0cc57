// The session's alarms handed to the alarm push sink: the first alarming object's hottest
// point, else the whole picture's hottest point while its alarm holds, with the camera's
// address, name and model text; nothing without an alarm or without a sink.
#include "AlarmPushSink.h"
#include "CDeviceData.h"
#include "DebugExeParams.h"
#include "FakeAlarmPeers.h"
#include "FakeSessionDecoder.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "RealInfoPacket.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <memory>
#include <thread>

#include <vector>

namespace {

TEST(SessionAlarmPush, RaisedAlarmsReachTheSinkWithTheirHottestPoint)
{
    struct Case
    {
        const char *what;
        float maxT;           // whole picture; its rule: above 50
        int alarmingPoint;    // -1: no object alarm
        bool pushed;
        float temperature;
        int x, y;
    };
    // The packet's points: n at (10 + 20n, 10 + n) with 20.5 + n degrees.
    const Case cases[] = {
        {"whole picture above its limit", 55.5f, -1, true, 55.5f, 100, 50},
        {"whole picture below, no object", 45.0f, -1, false, 0, 0, 0},
        {"an object alarm comes first", 55.5f, 1, true, 21.5f, 30, 11},
        {"an object alarm alone", 45.0f, 2, true, 22.5f, 50, 12},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        resetProgramSettings();
        DebugExeParams::reset();
        TempAppDir app;
        defaultImgPath = app.path();
        defaultVideoPath = app.path();
        AutoPopUp = false;
        AutoCapture = false;
        AutoRecord = false;
        FakeAlarmPeers peers;
        FakeSessionDecoder decoder;
        decoder.kind = 1;
        PyranoThread session;
        peers.handTo(session);
        session.SetDecoder(&decoder);
        session.SetDeviceAddress("192.0.2.10", 4321);
        PtrDeviceData device(new CDeviceData);
        device->deviceName = QStringLiteral("Gate");
        device->modelName = QStringLiteral("IR-640");
        session.SetManagedDevice(device);

        std::vector<AlarmPush> pushed;
        setAlarmPushSink([&pushed](const AlarmPush &a) { pushed.push_back(a); });
        RealInfoPacket p;
        p.alarmingPoint = c.alarmingPoint;
        p.info.MaxTemper = c.maxT;
        p.info.stMaxPt = {100, 50};
        p.info.AlarmType.enAlarmType = 0;
        p.info.AlarmType.HighTemper = 50;
        const QByteArray bytes = p.build();
        session.checkRealInfo(bytes.constData(), bytes.size());
        setAlarmPushSink({});
        // Without a sink the same packet hands nothing on.
        session.checkRealInfo(bytes.constData(), bytes.size());

        ASSERT_EQ(pushed.size(), c.pushed ? 1u : 0u);
        if (!c.pushed)
            continue;
        EXPECT_EQ(pushed[0].ip, "192.0.2.10");
        EXPECT_EQ(pushed[0].name, "Gate");
        EXPECT_EQ(pushed[0].model, "IR-640");
        EXPECT_FLOAT_EQ(pushed[0].temperature, c.temperature);
        EXPECT_EQ(pushed[0].x, c.x);
        EXPECT_EQ(pushed[0].y, c.y);
    }
}

// Device kind 0: the program's own global rule on the whole picture.
TEST(SessionAlarmPush, GlobalRuleAlarmReachesTheSink)
{
    struct Case
    {
        float high;
        bool pushed;
    };
    for (const Case c : {Case{50.0f, true}, Case{60.0f, false}}) {
        SCOPED_TRACE(c.high);
        resetProgramSettings();
        DebugExeParams::reset();
        TempAppDir app;
        defaultImgPath = app.path();
        defaultVideoPath = app.path();
        AutoPopUp = false;
        AutoCapture = false;
        AutoRecord = false;
        FakeAlarmPeers peers;
        FakeSessionDecoder decoder;
        decoder.kind = 0;
        PyranoThread session;
        peers.handTo(session);
        session.SetDecoder(&decoder);
        session.SetDeviceAddress("192.0.2.11", 4321);
        std::vector<AlarmPush> pushed;
        setAlarmPushSink([&pushed](const AlarmPush &a) { pushed.push_back(a); });
        session.slot_glogalMtAlarm(1, c.high, 0.0f);
        RealInfoPacket p;
        p.info.MaxTemper = 55.5f;
        p.info.stMaxPt = {7, 9};
        const QByteArray bytes = p.build();
        session.checkRealInfo(bytes.constData(), bytes.size());
        session.runGlobalAlarm();
        setAlarmPushSink({});
        ASSERT_EQ(pushed.size(), c.pushed ? 1u : 0u);
        if (c.pushed) {
            EXPECT_EQ(pushed[0].ip, "192.0.2.11");
            EXPECT_FLOAT_EQ(pushed[0].temperature, 55.5f);
            EXPECT_EQ(pushed[0].x, 7);
            EXPECT_EQ(pushed[0].y, 9);
        }
    }
}

// The sink is set at start and cleared at exit on the GUI thread while the sessions' threads
// forward: a forwarder's copy stays whole while the sink is replaced or cleared under it.
TEST(SessionAlarmPush, TheSinkIsReplacedAndClearedWhileAnotherThreadForwards)
{
    std::atomic<bool> stop{false};
    std::atomic<int> calls{0};
    std::thread forwarder([&] {
        while (!stop.load()) {
            if (const std::shared_ptr<const AlarmPushSink> sink = alarmPushSink())
                (*sink)(AlarmPush{});
        }
    });
    const auto count = [&calls](const AlarmPush &) { calls.fetch_add(1); };
    for (int i = 0; i < 2000; ++i) {
        setAlarmPushSink(count);
        setAlarmPushSink({});
    }
    setAlarmPushSink(count);
    QElapsedTimer waited;
    waited.start();
    while (calls.load() == 0 && waited.elapsed() < 10000)
        std::this_thread::yield();
    stop.store(true);
    forwarder.join();
    setAlarmPushSink({});
    EXPECT_GT(calls.load(), 0) << "the forwarder never reached a sink within 10 s";
}

} // namespace
