// ONVIF presets of a session against the ONVIF device simulator: only presets the device
// lists are driven or saved.

#include "CDeviceData.h"
#include "FakeSessionDecoder.h"
#include "OnvifSim.h"
#include "PyranoThread.h"
#include "SerialJobQueue.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QThreadPool>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <thread>

namespace {

using Values = std::vector<std::vector<std::string>>;

struct OnvifSession : ::testing::Test
{
    static void SetUpTestSuite() { DUZ_Onvif_Ini(); }
    static void TearDownTestSuite() { DUZ_Onvif_Quit(); }

    void SetUp() override
    {
        ASSERT_TRUE(sim.started());
        sim.configure(R"({"presets": [{"token": "tA", "name": "Gate"}, {"token": "tB", "name": "Yard"}]})");
        sim.clearRequests();
        device = simulatedDevice();
        ASSERT_NE(device->onvif->get(), nullptr);
        bind(session, device);
    }

    // A managed device whose ONVIF record points at the simulator.
    PtrDeviceData simulatedDevice() const
    {
        PtrDeviceData d = PtrDeviceData::create();
        d->onvif = OnvifDeviceHandle::create();
        OnvifDeviceRecord *r = d->onvif->get();
        if (!r)
            return d;
        std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
        std::strcpy(r->mediaServerAddr, sim.url("/onvif/media_service").c_str());
        std::strcpy(r->ptzServerAddr, sim.url("/onvif/ptz_service").c_str());
        std::strcpy(r->userName, "admin");
        std::strcpy(r->password, "admin123");
        std::strcpy(r->deviceIp, "127.0.0.1");
        std::strcpy(r->profiles[0].profileToken, "Profile_1");
        r->onvifPort = sim.port();
        return d;
    }

    void bind(PyranoThread &s, const PtrDeviceData &d)
    {
        decoder.kind = 1;
        s.SetDecoder(&decoder);
        s.SetDeviceAddress("127.0.0.1", 1);
        s.SetManagedDevice(d);
    }

    // Waits (bounded) until the simulator has recorded `n` requests named `operation`.
    TestWait::Outcome waitForRequests(const std::string &operation, size_t n) const
    {
        return TestWait::withoutEventLoop([&] { return sim.requests(operation).size() >= n; }, 60000);
    }

    // Runs a preset job and waits until the device's ONVIF queue has run it: the queue runs
    // its jobs in order, so a marker posted after it finishes after it.
    void runAndWait(int op, int preset)
    {
        session.runPtzAsync(op, preset);
        auto done = std::make_shared<std::promise<void>>();
        std::future<void> finished = done->get_future();
        device->onvif->post([done](OnvifDeviceRecord *) { done->set_value(); });
        finished.wait(); // also returns when the queue dropped the marker (its promise is broken)
    }

    OnvifSim sim;
    PtrDeviceData device;
    FakeSessionDecoder decoder;
    PyranoThread session;
};

} // namespace

TEST_F(OnvifSession, GoToAndSaveOnlyListedPresets)
{
    struct Case
    {
        const char *name;
        int op;
        int preset;
        const char *operation; // the request expected after GetPresets, or null
        const char *token;
        const char *presetName;
    };
    const Case cases[] = {
        {"go to listed 1", PTZ_GoTo_Preset, 1, "GotoPreset", "tB", nullptr},
        {"save listed 0", PTZ_Save_Preset, 0, "SetPreset", "tA", "Gate"},
        {"go to unknown 10", PTZ_GoTo_Preset, 10, nullptr, nullptr, nullptr},
        {"save unknown 10", PTZ_Save_Preset, 10, nullptr, nullptr, nullptr},
        {"preset 300 out of range", PTZ_GoTo_Preset, 300, nullptr, nullptr, nullptr},
        {"negative preset", PTZ_Save_Preset, -1, nullptr, nullptr, nullptr},
        {"other op", PTZ_Delete_Preset, 0, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.clearRequests();
        runAndWait(c.op, c.preset);
        const bool asks = c.preset >= 0 && c.preset <= 255 && (c.op == PTZ_GoTo_Preset || c.op == PTZ_Save_Preset);
        EXPECT_EQ(sim.requests("GetPresets").size(), asks ? 1u : 0u);
        EXPECT_EQ(sim.requests("GotoPreset").size(), c.operation && std::strcmp(c.operation, "GotoPreset") == 0 ? 1u : 0u);
        EXPECT_EQ(sim.requests("SetPreset").size(), c.operation && std::strcmp(c.operation, "SetPreset") == 0 ? 1u : 0u);
        if (!c.operation)
            continue;
        const std::string base = std::string("s:Body/tptz:") + c.operation + "/tptz:";
        const Values v = OnvifSim::xpath(sim.requests(c.operation).back(),
                                         {base + "PresetToken", base + "ProfileToken", base + "PresetName"});
        EXPECT_EQ(v[0], std::vector<std::string>{c.token});
        EXPECT_EQ(v[1], std::vector<std::string>{"Profile_1"});
        if (c.presetName) {
            EXPECT_EQ(v[2], std::vector<std::string>{c.presetName});
        }
    }
}

TEST_F(OnvifSession, WithoutADeviceRecordNothingIsAsked)
{
    session.SetManagedDevice(PtrDeviceData());
    runAndWait(PTZ_GoTo_Preset, 0);
    EXPECT_TRUE(sim.requests().empty());
}

TEST_F(OnvifSession, AsyncRunGoesToThePreset)
{
    session.runPtzAsync(PTZ_GoTo_Preset, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (sim.requests("GotoPreset").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(sim.requests("GotoPreset").size(), 1u);
    const Values v = OnvifSim::xpath(sim.requests("GotoPreset").back(), {"s:Body/tptz:GotoPreset/tptz:PresetToken"});
    EXPECT_EQ(v[0], std::vector<std::string>{"tA"});
    QThreadPool::globalInstance()->waitForDone();
}

// A window closes, and then the program, while the device takes 3 s to answer: the session
// goes at once, its running job finishes on the device's record (which outlives the session),
// the job still queued is dropped with the record, and nothing runs after that.
TEST_F(OnvifSession, ClosingWhileTheDeviceIsSlowRunsNothingAfterwards)
{
    sim.configure(R"({"presets": [{"token": "tA", "name": "Gate"}], "faults": {"GetPresets": "delay:3"}})");
    PtrDeviceData slow = simulatedDevice();
    auto window = std::make_unique<PyranoThread>();
    bind(*window, slow);
    window->runPtzAsync(PTZ_GoTo_Preset, 0);
    window->runPtzAsync(PTZ_Save_Preset, 0);
    ASSERT_TRUE(waitForRequests("GetPresets", 1)); // the first job waits for its answer now
    window.reset();
    slow.reset(); // the program ends: the device records go, the running job's on its worker
    ASSERT_TRUE(SerialJobQueue::waitForDetached(60000)) << "the running job did not end within 60 s";
    const std::vector<std::string> after = sim.requests();
    std::vector<std::string> ops;
    for (const std::string &f : after)
        ops.push_back(f.substr(f.rfind('-') + 1));
    EXPECT_EQ(ops, (std::vector<std::string>{"GetPresets.xml", "GotoPreset.xml"}));
    EXPECT_TRUE(sim.overlaps().empty());
}
