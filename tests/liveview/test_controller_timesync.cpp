// Live-view controller: the clock synchronisation of the tick reaches the ONVIF simulator of
// each started window's camera, at the 11th tick and then every 3,600th, and no other camera.
// The counter lives for the whole program, so this process drives it from its start.
#include "ControllerPageSupport.h"
#include "OnvifDeviceHandle.h"
#include "OnvifLibraryEnvironment.h"
#include "OnvifSim.h"
#include "ProgramSettings.h"

#include <cstring>

using namespace ControllerTest;

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

// A managed device whose ONVIF handle points at a simulator of its own.
struct SimulatedCamera
{
    OnvifSim sim;
    PtrDeviceData data;
    SimulatedCamera(const QString &ip, int rtspPort)
    {
        data = device(ip, rtspPort);
        data->onvif = OnvifDeviceHandle::create();
        OnvifDeviceRecord *r = data->onvif->get();
        std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
        std::strcpy(r->userName, "admin");
        std::strcpy(r->password, "admin123");
        std::strcpy(r->deviceIp, "127.0.0.1");
        r->onvifPort = sim.port();
    }
    int syncs() const
    {
        int n = 0;
        for (const std::string &f : sim.requests())
            if (f.find("SetSystemDateAndTime") != std::string::npos)
                ++n;
        return n;
    }
};

TEST_F(PageFixture, TimeSyncReachesStartedWindowsOnlyAtTheEleventhTickThenHourly)
{
    ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
    EnableDeletePicturesDays = false;
    autoSyncWithPcTime = false;
    SimulatedCamera a(QStringLiteral("127.0.0.11"), port()), b(QStringLiteral("127.0.0.12"), port()),
        idle(QStringLiteral("127.0.0.13"), port());
    ASSERT_TRUE(a.sim.started() && b.sim.started() && idle.sim.started());
    WOP_control::DeviceMap map;
    for (SimulatedCamera *c : {&a, &b, &idle})
        map.insert(c->data->ip, c->data);
    control->setManagedDevices(map);
    control->playDeviceToWnd(a.data->ip, 0);
    control->playDeviceToWnd(b.data->ip, 2);

    autoSyncWithPcTime = true;
    for (int tick = 1; tick <= 10; ++tick)
        control->timerTick();
    LiveviewTest::spin(300); // negative check: no camera is synchronised before the 11th tick
    EXPECT_EQ(a.syncs() + b.syncs() + idle.syncs(), 0);
    control->timerTick(); // the 11th
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return a.syncs() == 1 && b.syncs() == 1; }));

    for (int tick = 12; tick < 11 + 3600; ++tick)
        control->timerTick();
    LiveviewTest::spin(300); // negative check: no second sync within the hour
    EXPECT_EQ(a.syncs(), 1);
    control->timerTick(); // an hour after the first
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return a.syncs() == 2 && b.syncs() == 2; }));
    LiveviewTest::spin(300); // negative check: the camera in no window is not synchronised
    EXPECT_EQ(idle.syncs(), 0);
    autoSyncWithPcTime = false;
}

} // namespace
