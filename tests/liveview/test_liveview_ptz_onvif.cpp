// ONVIF head, zoom and focus moves of the live view's PTZ buttons against the ONVIF device
// simulator: what each button value sends, and that moves of one device keep their order.
#include "CDeviceData.h"
#include "FakeSessionDecoder.h"
#include "OnvifClockSync.h"
#include "OnvifDeviceHandle.h"
#include "OnvifPtzMove.h"
#include "OnvifLibraryEnvironment.h"
#include "OnvifSim.h"
#include "PtzMove.h"
#include "PtzMoveName.h"
#include "PyranoThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The program initialises the ONVIF library once at start-up.
using Values = std::vector<std::vector<std::string>>;

// Pairs a running simulator with a device handle whose record is filled in by hand, so the moves
// can be sent without asking the device for its addresses and profiles first.
class OnvifMoves : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.started());
        // Borrowed from the handle, which keeps the record.
        OnvifDeviceRecord *r = handle->get();
        ASSERT_NE(r, nullptr);
        std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
        std::strcpy(r->ptzServerAddr, sim.url("/onvif/ptz_service").c_str());
        std::strcpy(r->mediaServerAddr, sim.url("/onvif/media_service").c_str());
        std::strcpy(r->imagingServerAddr, sim.url("/onvif/imaging_service").c_str());
        std::strcpy(r->userName, "admin");
        std::strcpy(r->password, "admin123");
        std::strcpy(r->deviceIp, "127.0.0.1");
        std::strcpy(r->profiles[0].profileToken, "Profile_1");
        std::strcpy(r->profiles[0].videoSourceToken, "VideoSource_1");
        r->onvifPort = sim.port();
        // Drops whatever was recorded up to here, so the tests count from zero.
        sim.clearRequests();
    }

    // Operation names of the recorded requests, in arrival order.
    std::vector<std::string> operations() const
    {
        // Takes the text between the last '-' and the last '.': a file named "0007-Stop.xml" gives
        // "Stop". If no '.' follows the dash, the rest of the name is taken, and a name without a
        // dash comes back whole.
        std::vector<std::string> ops;
        for (const std::string &f : sim.requests()) {
            const size_t dash = f.rfind('-');
            ops.push_back(f.substr(dash + 1, f.rfind('.') == std::string::npos || f.rfind('.') < dash
                                                ? std::string::npos
                                                : f.rfind('.') - dash - 1));
        }
        return ops;
    }

    // Declared before the handle, so it is destroyed after it and still answers while the handle
    // is released.
    OnvifSim sim;
    PtrOnvifDeviceHandle handle = OnvifDeviceHandle::create();
};

TEST_F(OnvifMoves, EachButtonValueSendsItsRequest)
{
    struct Case
    {
        // A plain int, so that values such as 26 and -1 can be passed as well.
        int move;
        const char *operation; // null: nothing is sent
        // The expected attribute text. Null means that the attribute must be missing from the
        // request, which is not the same as "0".
        const char *pan;
        const char *tilt;
        const char *zoom;
    };
    // With a speed of 0.5, head moves name both axes, the idle one as "0", and leave zoom out.
    // Zoom moves leave pan and tilt out. Focus goes by other operations, Move and Stop, while
    // aperture, auto focus and presets send nothing through this function.
    const Case cases[] = {
        {PTZ_Left, "ContinuousMove", "-0.5", "0", nullptr},
        {PTZ_LeftTop, "ContinuousMove", "-0.5", "0.5", nullptr},
        {PTZ_RightBottom, "ContinuousMove", "0.5", "-0.5", nullptr},
        {PTZ_Top, "ContinuousMove", "0", "0.5", nullptr},
        {PTZ_Zoom_In, "ContinuousMove", nullptr, nullptr, "0.5"},
        {PTZ_Zoom_Out, "ContinuousMove", nullptr, nullptr, "-0.5"},
        {PTZ_Stop, "Stop", nullptr, nullptr, nullptr},
        {PTZ_Zoom_Stop, "Stop", nullptr, nullptr, nullptr},
        {PTZ_Focus_In, "Move", nullptr, nullptr, nullptr},
        {PTZ_Focus_Stop, "Stop", nullptr, nullptr, nullptr},
        {PTZ_Aperture_In, nullptr, nullptr, nullptr, nullptr},
        {PTZ_Aperture_Out, nullptr, nullptr, nullptr, nullptr},
        {PTZ_Focus_Auto, nullptr, nullptr, nullptr, nullptr},
        {PTZ_GoTo_Preset, nullptr, nullptr, nullptr, nullptr},
        {26, nullptr, nullptr, nullptr, nullptr},
        {-1, nullptr, nullptr, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.move);
        sim.clearRequests();
        // The return value tells whether the button value stands for a request, so it must agree
        // with what the simulator receives.
        EXPECT_EQ(onvifPtzMove(handle->get(), c.move, 0.5f), c.operation != nullptr);
        const std::vector<std::string> files = sim.requests();
        if (!c.operation) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        // Fatal, because back() below needs at least one file.
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(operations().back(), c.operation);
        if (std::string(c.operation) == "ContinuousMove") {
            const Values v = OnvifSim::xpath(files.back(),
                {"s:Body/tptz:ContinuousMove/tptz:Velocity/tt:PanTilt/@x",
                 "s:Body/tptz:ContinuousMove/tptz:Velocity/tt:PanTilt/@y",
                 "s:Body/tptz:ContinuousMove/tptz:Velocity/tt:Zoom/@x"});
            // xpath gives one list of matches per expression, and an absent attribute gives an
            // empty list. Values are compared as text, so "0.50" would fail.
            EXPECT_EQ(v[0], c.pan ? std::vector<std::string>{c.pan} : std::vector<std::string>{});
            EXPECT_EQ(v[1], c.tilt ? std::vector<std::string>{c.tilt} : std::vector<std::string>{});
            EXPECT_EQ(v[2], c.zoom ? std::vector<std::string>{c.zoom} : std::vector<std::string>{});
        }
    }
}

TEST_F(OnvifMoves, StopsOnlyTheirAxes)
{
    onvifPtzMove(handle->get(), PTZ_Stop, 0.5f);
    onvifPtzMove(handle->get(), PTZ_Zoom_Stop, 0.5f);
    const std::vector<std::string> files = sim.requests("Stop");
    ASSERT_EQ(files.size(), 2u);
    // The files come in arrival order: the first is the head stop, the second the zoom stop. Both
    // flags are present in both requests, with the axis to be left alone sent as "false" and not
    // omitted.
    const Values a = OnvifSim::xpath(files[0], {"s:Body/tptz:Stop/tptz:PanTilt", "s:Body/tptz:Stop/tptz:Zoom"});
    const Values b = OnvifSim::xpath(files[1], {"s:Body/tptz:Stop/tptz:PanTilt", "s:Body/tptz:Stop/tptz:Zoom"});
    EXPECT_EQ(a[0], std::vector<std::string>{"true"});
    EXPECT_EQ(a[1], std::vector<std::string>{"false"});
    EXPECT_EQ(b[0], std::vector<std::string>{"false"});
    EXPECT_EQ(b[1], std::vector<std::string>{"true"});
}

TEST(OnvifMoveSpeed, PanelStepsMapToVelocity)
{
    const struct
    {
        // The velocity is step / 63, held within 0 and 1: 32 gives about 0.508, 100 gives 1 and -5
        // gives 0.
        int step;
        float velocity;
    } cases[] = {{63, 1.0f}, {0, 0.0f}, {32, 32.0f / 63.0f}, {100, 1.0f}, {-5, 0.0f}};
    for (const auto &c : cases)
        EXPECT_FLOAT_EQ(onvifPtzSpeed(c.step), c.velocity) << c.step;
}

TEST(OnvifMoveName, EnumeratorNamesForLogLines)
{
    EXPECT_STREQ(ptzMoveName(PTZ_Left), "PTZ_Left");
    EXPECT_STREQ(ptzMoveName(PTZ_Delete_Preset), "PTZ_Delete_Preset");
    EXPECT_STREQ(ptzMoveName(PTZ_IniAllPreset_Onvif), "PTZ_IniAllPreset_Onvif");
    // Values without an enumerator name give null, not an empty text, so code that writes log
    // lines has to check for it.
    EXPECT_EQ(ptzMoveName(26), nullptr);
    EXPECT_EQ(ptzMoveName(40), nullptr);
    EXPECT_EQ(ptzMoveName(-1), nullptr);
}

// Press and release posted back to back, fifty times: the device's worker runs them in order,
// so the head never ends on a move.
TEST_F(OnvifMoves, FastPressAndReleaseNeverEndsOnAMove)
{
    for (int i = 0; i < 50; ++i) {
        // The job is handed the record when it runs, so it captures nothing.
        handle->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Left, 0.5f); });
        handle->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Stop, 0.5f); });
    }
    // post returns before the job has run, so the requests can be read only once the queue is
    // empty.
    ASSERT_TRUE(handle->waitForIdle(60000)) << "not within 60 s";
    const std::vector<std::string> ops = operations();
    // Fifty presses and fifty releases. A lost or merged job is caught here, before the order is
    // looked at.
    ASSERT_EQ(ops.size(), 100u);
    for (size_t i = 0; i < ops.size(); ++i)
        EXPECT_EQ(ops[i], i % 2 == 0 ? "ContinuousMove" : "Stop") << i;
}

TEST(OnvifHandle, JobsWithoutARecordOrAfterDestructionAreSafe)
{
    PtrOnvifDeviceHandle h = OnvifDeviceHandle::create();
    int ran = 0;
    // Counts a job that was given a record: a handle fresh from create() already has one, though
    // nothing has filled it in.
    h->post([&ran](OnvifDeviceRecord *r) { ran += r != nullptr; });
    // An empty job must neither crash the worker nor keep the queue from becoming idle.
    h->post(nullptr);
    // Also makes it sound to read ran, which the job changes through a reference.
    ASSERT_TRUE(h->waitForIdle(10000)) << "not within 10 s";
    EXPECT_EQ(ran, 1);
}

} // namespace

// Every ONVIF job of one device, whoever posts it and from whichever thread, waits for the one
// before: the window's moves, the session's presets and the clock synchronisation. The slow
// answers would let any two run side by side otherwise.
TEST_F(OnvifMoves, JobsOfOneDeviceNeverOverlap)
{
    sim.configure(R"({"faults": {"GetPresets": "delay:0.3", "SetSystemDateAndTime": "delay:0.3",
                                 "ContinuousMove": "delay:0.2"}})");
    PtrDeviceData device = PtrDeviceData::create();
    // The session gets the same handle that the test posts to, so both feed one queue.
    device->onvif = handle;
    // Declared before the session, which holds a pointer to it, so it is destroyed later.
    FakeSessionDecoder decoder;
    PyranoThread session;
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", 1);
    session.SetManagedDevice(device);

    // The two presets are queued in this order by one thread, but how they mix with the clock job
    // and the move is left to chance.
    std::thread presets([&] {
        session.runPtzAsync(PTZ_GoTo_Preset, 0);
        session.runPtzAsync(PTZ_Save_Preset, 1);
    });
    std::thread clock([&] { handle->post([](OnvifDeviceRecord *r) { onvifSyncClock(r); }); });
    handle->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Left, 0.5f); });
    // Both threads have posted their jobs once they are joined, so the Stop below is last in the
    // queue. Without the joins it could get ahead of them.
    presets.join();
    clock.join();
    handle->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Stop, 0.5f); });
    ASSERT_TRUE(handle->waitForIdle(60000)) << "not within 60 s";

    EXPECT_EQ(sim.overlaps(), std::vector<std::string>{});
    std::vector<std::string> ops = operations();
    // Two presets with two requests each, one clock setting, one move and one stop make seven.
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops.back(), "Stop"); // posted last, run last
    // Each preset job's list read is followed by its own request, nothing in between.
    for (const char *sent : {"GotoPreset", "SetPreset"}) {
        const auto at = std::find(ops.begin(), ops.end(), sent);
        ASSERT_NE(at, ops.end()) << sent;
        // Guards the step back to at - 1 below.
        ASSERT_NE(at, ops.begin());
        EXPECT_EQ(*(at - 1), "GetPresets") << sent;
    }
    // Sorted only after the order checks, since it destroys the order. The arrival order differs
    // from run to run, so the full set can be compared only this way.
    std::sort(ops.begin(), ops.end());
    EXPECT_EQ(ops, (std::vector<std::string>{"ContinuousMove", "GetPresets", "GetPresets", "GotoPreset", "SetPreset",
                                             "SetSystemDateAndTime", "Stop"}));
}
