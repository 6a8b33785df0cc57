// The PTZ panel's ONVIF route against the ONVIF device simulator: with the camera's link down
// its moves and presets reach the device in the order the operator gave them; the go-to
// leaves as ONVIF first, a delete only as Pelco-D (which reaches no ONVIF device).
#include "FakeSessionDecoder.h"
#include "OnvifLibraryEnvironment.h"
#include "OnvifPtzMove.h"
#include "OnvifSim.h"
#include "PtzPanelProbe.h"
#include "PyranoThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace PtzTest;

const bool irisRecorded = (useRecordingIris(), true);

std::string operationOf(const std::string &file)
{
    const size_t dash = file.rfind('-');
    const size_t dot = file.rfind('.');
    return file.substr(dash + 1, dot == std::string::npos || dot < dash ? std::string::npos : dot - dash - 1);
}

TEST(PtzOnvifRoute, MovesAndPresetsReachTheDeviceInOrder)
{
    OnvifSim sim;
    ASSERT_TRUE(sim.started());
    sim.configure(R"({"presets": [{"token": "tA", "name": "Gate"}, {"token": "tB", "name": "Yard"}]})");
    PtrDeviceData device = PtrDeviceData::create();
    device->ip = QStringLiteral("127.0.0.1");
    device->onvif = OnvifDeviceHandle::create();
    OnvifDeviceRecord *r = device->onvif->get();
    ASSERT_NE(r, nullptr);
    std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
    std::strcpy(r->mediaServerAddr, sim.url("/onvif/media_service").c_str());
    std::strcpy(r->ptzServerAddr, sim.url("/onvif/ptz_service").c_str());
    std::strcpy(r->imagingServerAddr, sim.url("/onvif/imaging_service").c_str());
    std::strcpy(r->userName, "admin");
    std::strcpy(r->password, "admin123");
    std::strcpy(r->deviceIp, "127.0.0.1");
    std::strcpy(r->profiles[0].profileToken, "Profile_1");
    std::strcpy(r->profiles[0].videoSourceToken, "VideoSource_1");
    r->onvifPort = sim.port();

    FakeSessionDecoder decoder;
    decoder.kind = 1;
    PyranoThread session;
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("127.0.0.1", 1);
    session.SetManagedDevice(device);

    WidgetOnlinePreview_PTZcontrol panel;
    panel.show();
    // The live-view controller's part: ONVIF moves on the device's worker, presets through
    // the window's session, in the order the signals leave the panel.
    using P = WidgetOnlinePreview_PTZcontrol;
    QObject::connect(&panel, &P::signalPTZMove_Onvif, [&](PTZ_Move m) {
        device->onvif->post([m](OnvifDeviceRecord *rec) { onvifPtzMove(rec, m, onvifPtzSpeed(31)); });
    });
    QObject::connect(&panel, &P::signal_Preset_Onvif, [&](PTZ_Move m, int, int preset) { session.runPtzAsync(m, preset); });
    QObject::connect(&panel, &P::signal_Preset_PD, &session, &PyranoThread::Do_Preset_PD);
    panel.SetDeviceDataMap({{device->ip, device}});
    panel.UpdatePtzInfo(device->ip, &session);
    panel.SetDeviceConnected(0);
    sim.clearRequests();

    press(&panel, "_btnPtzLeft");
    release(&panel, "_btnPtzLeft");
    panel.slot_PlayPreset(1);
    panel.slot_DeletePreset(0);
    panel.slot_EditPreset(0);
    press(&panel, "_btnPtzRight");
    release(&panel, "_btnPtzRight");
    ASSERT_TRUE(device->onvif->waitForIdle(60000)) << "not within 60 s";

    std::vector<std::string> ops;
    for (const std::string &f : sim.requests()) {
        const std::string op = operationOf(f);
        if (op == "ContinuousMove" || op == "Stop" || op == "GotoPreset" || op == "SetPreset" || op == "RemovePreset")
            ops.push_back(op);
    }
    EXPECT_EQ(ops, (std::vector<std::string>{"ContinuousMove", "Stop", "GotoPreset", "SetPreset", "ContinuousMove", "Stop"}));
    const auto gotoRequests = sim.requests("GotoPreset");
    ASSERT_EQ(gotoRequests.size(), 1u);
    EXPECT_EQ(OnvifSim::xpath(gotoRequests[0], {".//{*}PresetToken"}), (std::vector<std::vector<std::string>>{{"tB"}}));
}

} // namespace
