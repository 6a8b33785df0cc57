// A window that plays a camera synchronises the camera's clock over ONVIF on the device's
// own queue. Closing the window, and then the program, while the device takes 3 s to answer
// leaves nothing running: the job holds nothing of the window, finishes on the device record
// and nothing is sent after the record is gone.
#include "CDeviceData.h"
#include "LiveviewTestSupport.h"
#include "OnvifDeviceHandle.h"
#include "SerialJobQueue.h"
#include "OnvifLibraryEnvironment.h"
#include "OnvifSim.h"
#include "ProgramSettings.h"
#include "WOP_Control_videoPlayerContainer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace LiveviewTest;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

TEST(WindowOnvifClose, ClosingDuringASlowClockSyncRunsNothingAfterwards)
{
    if (!privateNetwork)
        GTEST_SKIP() << "no network namespace (needs root)";
    OnvifSim sim;
    ASSERT_TRUE(sim.started());
    sim.configure(R"({"faults": {"SetSystemDateAndTime": "delay:3"}})");
    PtrDeviceData device = PtrDeviceData::create();
    device->onvif = OnvifDeviceHandle::create();
    OnvifDeviceRecord *r = device->onvif->get();
    ASSERT_NE(r, nullptr);
    std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
    std::strcpy(r->userName, "admin");
    std::strcpy(r->password, "admin123");
    std::strcpy(r->deviceIp, "127.0.0.1");
    r->onvifPort = sim.port();
    const QWeakPointer<OnvifDeviceHandle> handle = device->onvif;

    const bool savedSync = autoSyncWithPcTime;
    autoSyncWithPcTime = true;
    auto window = std::make_unique<Fixture>(0);
    {
        ConnectParams params;
        params.host = QStringLiteral("127.0.0.1");
        params.streamUrl = QStringLiteral("rtsp://127.0.0.1:9/none"); // nobody serves it
        params.device = device;
        window->c.startPlay(params);
    }
    autoSyncWithPcTime = savedSync;
    ASSERT_TRUE(waitFor([&] { return !sim.requests("SetSystemDateAndTime").empty(); }));

    window.reset(); // the answer is still 3 s away
    device.reset(); // the program ends: the record goes on the worker, once the running job is done
    EXPECT_TRUE(handle.isNull()); // no job keeps it for later
    EXPECT_TRUE(SerialJobQueue::waitForDetached(60000)) << "the running call did not end within 60 s";
    EXPECT_EQ(sim.requests().size(), 1u);
    EXPECT_EQ(sim.requests("SetSystemDateAndTime").size(), 1u);
    EXPECT_TRUE(sim.overlaps().empty());
}

} // namespace
