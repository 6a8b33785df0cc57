// The ONVIF configuration panel and the live view's ONVIF strip against the ONVIF device
// simulator: what each control sends, the read-all progress, the preset operations, the order
// of jobs on the camera's ONVIF worker (with live-view moves on the same record) and the
// scheduled-recording page.
#include "CDeviceData.h"
#include "EventLoopHeartbeat.h"
#include "SilentPeer.h"
#include "OnvifLibraryEnvironment.h"
#include "OnvifPtzMove.h"
#include "OnvifSim.h"
#include "ProgramSettings.h"
#include "PtzMove.h"
#include "WidgetOnlinePreview_OnvifConfig.h"
#include "WidgetOnlinePreview_OnvifControl.h"
#include "KWidgetSchedule.h"
#include "SerialJobQueue.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Lets queued signals and callbacks arrive.
void drainEvents()
{
    // Several rounds, because a callback handled in one round may queue another event for the
    // next.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents alone does not carry out deleteLater outside a running event loop, so
        // deferred deletes are sent by hand. Tests that expect a closed panel to be gone rely on
        // this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A missing widget is reported by name before the null pointer goes back to the caller. ASSERT
// cannot be used here, as it needs a function returning void.
template <typename T = QPushButton>
T *child(QObject &panel, const char *name)
{
    T *w = panel.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Press and release are separate because a movement button starts the move on the one and stops it
// on the other.
void press(QObject &panel, const char *name) { QTest::mousePress(child(panel, name), Qt::LeftButton); }
void release(QObject &panel, const char *name) { QTest::mouseRelease(child(panel, name), Qt::LeftButton); }

// Ties one device record to the simulator and logs what the panel signals. Tests drive the panel's
// widgets, call settle(), then compare the simulator's recorded requests with the widgets' state.
class OnvifPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sim.started());
        device->ip = QStringLiteral("127.0.0.1");
        device->onvif = OnvifDeviceHandle::create();
        OnvifDeviceRecord *r = device->onvif->get();
        ASSERT_NE(r, nullptr);
        // Only the device service address is filled in. The other service addresses and the
        // profile come from a read-all, so tests that send PTZ or imaging requests call readAll()
        // first.
        std::strcpy(r->deviceServerAddr, sim.deviceUrl().c_str());
        std::strcpy(r->userName, "admin");
        std::strcpy(r->password, "admin123");
        std::strcpy(r->deviceIp, "127.0.0.1");
        r->onvifPort = sim.port();
        sim.clearRequests();
    }

    // A panel for the device, shown, with its progress and refreshes recorded.
    std::unique_ptr<WidgetOnlinePreview_OnvifConfig> makePanel()
    {
        auto panel = std::make_unique<WidgetOnlinePreview_OnvifConfig>(nullptr);
        panel->SetDeviceData(device);
        panel->SetOnvifDevice(device->onvif->get());
        QWidget *pages = panel->findChild<QWidget *>(QStringLiteral("_pageIdentification"));
        // Queued after the panel's own connection, so each entry sees the panel's reaction.
        QObject::connect(panel.get(), &WidgetOnlinePreview_OnvifConfig::signalUpdatePtzProgress, &context,
                         [this, pages](int, int, int value) {
                             // The two lists grow together: entry n of `pagesEnabled` is the page
                             // state seen at entry n of `progress`.
                             progress.push_back(value);
                             pagesEnabled.push_back(pages->isEnabled());
                         },
                         Qt::QueuedConnection);
        // Counted apart from the progress, as a read that fails sends a refresh but no closing 0.
        QObject::connect(panel.get(), &WidgetOnlinePreview_OnvifConfig::signalData2Gui, &context,
                         [this] { ++refreshes; }, Qt::QueuedConnection);
        panel->show();
        return panel;
    }

    // The jobs run on the camera's worker and their results reach the panel as queued signals.
    // Waiting for the jobs is therefore not enough; the events must be drained before a test looks
    // at a widget.
    void settle(WidgetOnlinePreview_OnvifConfig &panel)
    {
        ASSERT_TRUE(panel.waitForJobs(120000)) << "not within 120 s";
        drainEvents();
    }

    // Gives the panel its addresses, profile and presets, then empties the logs so that a test
    // sees only the traffic it causes itself.
    void readAll(WidgetOnlinePreview_OnvifConfig &panel)
    {
        panel.StartReadAll();
        settle(panel);
        progress.clear();
        pagesEnabled.clear();
        refreshes = 0;
        sim.clearRequests();
    }

    // Operation names ("tptz-Stop", ...) of the recorded requests in arrival order.
    std::vector<std::string> operations(const std::string &filter = "") const
    {
        // The file's base name carries 5 characters before the operation and 4 after it. For
        // "tptz-Stop", 9 characters long, the base has 18, and substr(5, 18 - 9) cuts out exactly
        // those 9.
        std::vector<std::string> ops;
        for (const std::string &f : sim.requests(filter)) {
            const std::string base = f.substr(f.rfind('/') + 1);
            ops.push_back(base.substr(5, base.size() - 9));
        }
        return ops;
    }

    static QStringList listRows(QObject &panel)
    {
        QStringList rows;
        auto *list = child<QListWidget>(panel, "_listWidgetPresets");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }

    // Declared first and so destroyed last: the device record goes before the simulator its worker
    // talks to.
    OnvifSim sim;
    PtrDeviceData device = PtrDeviceData::create();
    // Receiver of the recording lambdas. It makes their calls queued ones and ends the connections
    // when the fixture goes.
    QObject context;
    std::vector<int> progress;
    std::vector<bool> pagesEnabled;
    int refreshes = 0;
};

TEST_F(OnvifPanelTest, ReadAllDisablesThePagesThenFillsThem)
{
    auto panel = makePanel();
    panel->StartReadAll();
    settle(*panel);
    // 1 to 8 are the steps of the read and the closing 0 marks its end. The pages are disabled
    // from step 1 and come back with the 0.
    EXPECT_EQ(progress, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(pagesEnabled, (std::vector<bool>{false, false, false, false, false, false, false, false, true}));
    // One refresh for the whole read, not one for each step.
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditName")->text(), QStringLiteral("IR Camera"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditHardware")->text(), QStringLiteral("TC 640"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditFirmware")->text(), QStringLiteral("V2.3.4 build 20240101"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditSerialNumber")->text(), QStringLiteral("SN0001"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditIpAddr")->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditMacAddr")->text(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditURI")->text(), QString::fromStdString(sim.deviceUrl()));
    EXPECT_EQ(child<QComboBox>(*panel, "_comboBoxFocusMode")->currentText(), QStringLiteral("Manual"));
    EXPECT_TRUE(child<QGroupBox>(*panel, "_groupBoxFocus")->isEnabled());
    EXPECT_EQ(listRows(*panel), (QStringList{QStringLiteral("1 Gate"), QStringLiteral("2 Yard")}));
    EXPECT_TRUE(child<QWidget>(*panel, "_pagePtzControl")->isEnabled());

    // Picking "Auto" disables the focus group at once, before anything is applied.
    child<QComboBox>(*panel, "_comboBoxFocusMode")->setCurrentIndex(0);
    EXPECT_FALSE(child<QGroupBox>(*panel, "_groupBoxFocus")->isEnabled());
}

// Some failures end the read and others are passed over. Where it ends early no closing 0 arrives,
// and the pages it would have filled stay disabled.
TEST_F(OnvifPanelTest, FailedReadsStopOrGoOn)
{
    struct Case
    {
        const char *name;
        const char *config;
        const char *password;
        std::vector<int> progress;
        bool pagesEnabled;
    };
    // A wrong password ends the read at step 1 and a failed network query at step 6. Failed preset
    // or imaging queries still run through to 8 and 0.
    const Case cases[] = {
        {"wrong password", "{}", "wrong", {1}, false},
        {"only the preset query fails", R"({"faults": {"GetPresets": "receiver"}})", "admin123",
         {1, 2, 3, 4, 5, 6, 7, 8, 0}, true},
        {"the imaging query fails", R"({"faults": {"GetImagingSettings": "sender"}})", "admin123",
         {1, 2, 3, 4, 5, 6, 7, 8, 0}, true},
        {"the network query fails", R"({"faults": {"GetNetworkInterfaces": "receiver"}})", "admin123",
         {1, 2, 3, 4, 5, 6}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sim.configure(c.config);
        // The record is shared by the cases, so each one writes its own password, including the
        // right one after the wrong one.
        std::strcpy(device->onvif->get()->password, c.password);
        progress.clear();
        pagesEnabled.clear();
        refreshes = 0;
        // A new panel for each case, as the one before may have been left with its pages disabled.
        auto panel = makePanel();
        panel->StartReadAll();
        settle(*panel);
        EXPECT_EQ(progress, c.progress);
        EXPECT_EQ(refreshes, 1);
        EXPECT_EQ(child<QWidget>(*panel, "_pageIdentification")->isEnabled(), c.pagesEnabled);
        EXPECT_EQ(child<QWidget>(*panel, "_pageImageSettings")->isEnabled(), c.pagesEnabled);
        EXPECT_EQ(child<QWidget>(*panel, "_pagePtzControl")->isEnabled(), c.pagesEnabled);
        // The schedule and the refresh button need no successful read, so after a failure the user
        // can still edit the plan or start the read again.
        EXPECT_TRUE(child<QWidget>(*panel, "_pageScheduledRecording")->isEnabled());
        EXPECT_TRUE(child<QWidget>(*panel, "_btnRefreshOnvif")->isEnabled());
    }
}

TEST_F(OnvifPanelTest, MovesCarryTheSliderSpeedAndStopsTheirAxes)
{
    struct Case
    {
        const char *button;
        int slider;
        V pan, tilt, zoom; // velocity of the ContinuousMove
        V stopPanTilt, stopZoom;
    };
    // The speed is the slider value divided by 100, with the sign of the direction: left at 100
    // gives -1, right at 25 gives 0.25. An empty list means the request has no such element, so a
    // pan or tilt move carries no zoom. The stop names both axes but is true only for the one that
    // moved. Slider 0 still sends a move, with speed 0.
    const Case cases[] = {
        {"_btnPtzUp", 50, {"0"}, {"0.5"}, {}, {"true"}, {"false"}},
        {"_btnPtzDown", 50, {"0"}, {"-0.5"}, {}, {"true"}, {"false"}},
        {"_btnPtzLeft", 100, {"-1"}, {"0"}, {}, {"true"}, {"false"}},
        {"_btnPtzRight", 25, {"0.25"}, {"0"}, {}, {"true"}, {"false"}},
        {"_btnZoomIn", 50, {}, {}, {"0.5"}, {"false"}, {"true"}},
        {"_btnZoomOut", 50, {}, {}, {"-0.5"}, {"false"}, {"true"}},
        {"_btnPtzUp", 0, {"0"}, {"0"}, {}, {"true"}, {"false"}},
    };
    auto panel = makePanel();
    readAll(*panel); // the service addresses and profile the moves go to
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at " + std::to_string(c.slider));
        sim.clearRequests();
        child<QSlider>(*panel, "_horizontalSliderPtzSpeed")->setValue(c.slider);
        press(*panel, c.button);
        release(*panel, c.button);
        settle(*panel);
        // ASSERT, because files[0] and files[1] below are taken to be the move and its stop.
        ASSERT_EQ(operations(), (V{"tptz-ContinuousMove", "tptz-Stop"}));
        const std::vector<std::string> files = sim.requests();
        const std::string m = "s:Body/tptz:ContinuousMove/tptz:Velocity/";
        // xpath gives one list of values per expression, in the order of the expressions.
        const auto move = OnvifSim::xpath(files[0], {m + "tt:PanTilt/@x", m + "tt:PanTilt/@y", m + "tt:Zoom/@x"});
        EXPECT_EQ(move[0], c.pan);
        EXPECT_EQ(move[1], c.tilt);
        EXPECT_EQ(move[2], c.zoom);
        const auto stop = OnvifSim::xpath(files[1], {"s:Body/tptz:Stop/tptz:PanTilt", "s:Body/tptz:Stop/tptz:Zoom"});
        EXPECT_EQ(stop[0], c.stopPanTilt);
        EXPECT_EQ(stop[1], c.stopZoom);
    }
}

// Slow answers: fast press and release pairs of the panel, mixed with live-view moves on the
// same record, arrive as move, stop, move, stop ... and never overlap.
TEST_F(OnvifPanelTest, FastPressesStayInOrderWithLiveViewMoves)
{
    // Each answer takes 50 ms, far longer than a simulated press, so the jobs pile up and a wrong
    // order or an overlap would show.
    sim.configure(R"({"faults": {"ContinuousMove": "delay:0.05", "Stop": "delay:0.05"}})");
    auto panel = makePanel();
    readAll(*panel);
    for (int i = 0; i < 50; ++i) {
        press(*panel, "_btnPtzUp");
        release(*panel, "_btnPtzUp");
        if (i % 5 == 0) {
            // Posted straight to the camera's handle, the same queue the panel's jobs go through.
            // That shared queue is what keeps the two sources from mixing inside a pair.
            device->onvif->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Left, 0.5f); });
            device->onvif->post([](OnvifDeviceRecord *r) { onvifPtzMove(r, PTZ_Stop, 0.5f); });
        }
    }
    settle(*panel);
    const V ops = operations();
    // 50 press and release pairs make 100 requests. Every fifth round, from i = 0 to 45, adds a
    // live-view pair: 10 rounds, 20 requests.
    ASSERT_EQ(ops.size(), 120u);
    for (size_t i = 0; i < ops.size(); ++i)
        ASSERT_EQ(ops[i], i % 2 == 0 ? "tptz-ContinuousMove" : "tptz-Stop") << i;
    EXPECT_TRUE(sim.overlaps().empty());
    // The live view's moves kept their own speeds: the panel's request fields travel with its jobs.
    int panMoves = 0;
    // Panning left at 0.5 gives x = -0.5, while the panel's upward moves carry x = 0, so this
    // counts just the live view's moves.
    for (const std::string &f : sim.requests("ContinuousMove"))
        panMoves += OnvifSim::xpath(f, {"s:Body/tptz:ContinuousMove/tptz:Velocity/tt:PanTilt/@x"})[0] == V{"-0.5"};
    EXPECT_EQ(panMoves, 10);
}

// Closing the panel with jobs still queued never waits for them: they go out after it, in
// order, and nothing the jobs touch is gone (the sanitizer build checks the latter).
TEST_F(OnvifPanelTest, ClosingWithJobsQueuedLetsThemGoOut)
{
    // Ten pairs at 50 ms per answer are about a second of work, so most of it is still queued when
    // the panel is destroyed.
    sim.configure(R"({"faults": {"ContinuousMove": "delay:0.05", "Stop": "delay:0.05"}})");
    auto panel = makePanel();
    readAll(*panel);
    for (int i = 0; i < 10; ++i) {
        press(*panel, "_btnZoomIn");
        release(*panel, "_btnZoomIn");
    }
    // Queued last, so its GetPresets request shows that the queue ran to its end.
    child(*panel, "_btnRefreshPtz")->click();
    panel.reset();
    // Waits on the device's handle, because the panel and its waitForJobs() are gone.
    ASSERT_TRUE(device->onvif->waitForIdle(60000)) << "the jobs did not end within 60 s";
    // Ten moves, ten stops and the preset query.
    EXPECT_EQ(sim.requests().size(), 21u);
    const V ops = operations();
    // Leaves out the last request, which is the preset query and not part of the move and stop
    // pattern.
    for (size_t i = 0; i + 1 < ops.size(); ++i)
        EXPECT_EQ(ops[i], i % 2 == 0 ? "tptz-ContinuousMove" : "tptz-Stop") << i;
    EXPECT_EQ(ops.back(), "tptz-GetPresets");
    drainEvents(); // signals queued for the destroyed panel are dropped
}

// One run over a single preset list: each step builds on what the steps before left in the
// simulator, so their order matters.
TEST_F(OnvifPanelTest, PresetOperations)
{
    auto panel = makePanel();
    readAll(*panel);
    auto *name = child<QLineEdit>(*panel, "_lineEditPresetName");
    auto *list = child<QListWidget>(*panel, "_listWidgetPresets");
    const std::string s = "s:Body/tptz:SetPreset/";

    // "Set" with an empty name asks for a new preset: no token.
    name->clear();
    child(*panel, "_btnSetPreset")->click();
    settle(*panel);
    // v[0] holds the names and v[1] the tokens found. An empty v[1] means the request has no token
    // element, which is how a new preset is asked for.
    auto v = OnvifSim::xpath(sim.requests("SetPreset").back(), {s + "tptz:PresetName", s + "tptz:PresetToken"});
    EXPECT_TRUE(v[1].empty());
    // The empty name may go out as an empty element or be left out; both are accepted.
    EXPECT_TRUE(v[0].empty() || v[0] == V{""});

    // A 2,000-character name goes out cut at 1,023 bytes.
    name->setText(QString(2000, QLatin1Char('n')));
    child(*panel, "_btnSetPreset")->click();
    settle(*panel);
    v = OnvifSim::xpath(sim.requests("SetPreset").back(), {s + "tptz:PresetName", s + "tptz:PresetToken"});
    ASSERT_EQ(v[0].size(), 1u);
    EXPECT_EQ(v[0][0], std::string(1023, 'n'));
    EXPECT_TRUE(v[1].empty());

    // Save overwrites the selected preset under its name and token.
    list->setCurrentRow(0);
    child(*panel, "_btnSavePreset")->click();
    settle(*panel);
    v = OnvifSim::xpath(sim.requests("SetPreset").back(), {s + "tptz:PresetName", s + "tptz:PresetToken"});
    // The name field still holds the 2,000 characters from the step above, so "Gate" shows that
    // Save takes the name from the selected list entry.
    EXPECT_EQ(v[0], V{"Gate"});
    EXPECT_EQ(v[1], V{"1"});

    // A go-to moves at the slider's speed on every axis.
    child<QSlider>(*panel, "_horizontalSliderPtzSpeed")->setValue(50);
    press(*panel, "_btnPtzDown"); // leaves a negative tilt in the record
    release(*panel, "_btnPtzDown");
    list->setCurrentRow(1);
    child(*panel, "_btnGotoPreset")->click();
    settle(*panel);
    const std::string g = "s:Body/tptz:GotoPreset/";
    // The tilt left in the record is -0.5. A go-to needs a speed and not a direction, so the three
    // axes must be written anew as +0.5.
    v = OnvifSim::xpath(sim.requests("GotoPreset").back(), {g + "tptz:PresetToken", g + "tptz:Speed/tt:PanTilt/@x",
                                                             g + "tptz:Speed/tt:PanTilt/@y", g + "tptz:Speed/tt:Zoom/@x"});
    EXPECT_EQ(v[0], V{"2"});
    EXPECT_EQ(v[1], V{"0.5"});
    EXPECT_EQ(v[2], V{"0.5"});
    EXPECT_EQ(v[3], V{"0.5"});

    child(*panel, "_btnRefreshPtz")->click();
    settle(*panel);
    // Presets 3 and 4 are the two created above. The first has no name, hence the space at the end
    // of "3 ".
    EXPECT_EQ(listRows(*panel), (QStringList{QStringLiteral("1 Gate"), QStringLiteral("2 Yard"), QStringLiteral("3 "),
                                             QStringLiteral("4 ") + QString(1023, QLatin1Char('n'))}));

    // Delete removes the selected preset.
    list->setCurrentRow(0);
    // Both jobs are queued without waiting between them. The worker runs them in order, so the
    // refresh already sees the list without the deleted preset: 4 - 1 = 3.
    child(*panel, "_btnDeletePreset")->click();
    child(*panel, "_btnRefreshPtz")->click();
    settle(*panel);
    EXPECT_EQ(OnvifSim::xpath(sim.requests("RemovePreset").back(), {"s:Body/tptz:RemovePreset/tptz:PresetToken"})[0],
              V{"1"});
    EXPECT_EQ(listRows(*panel).size(), 3);

    // No row: nothing is sent.
    sim.clearRequests();
    list->setCurrentRow(-1);
    // With row -1 there is no selected preset to take a token from, so these three buttons must do
    // nothing.
    for (const char *b : {"_btnGotoPreset", "_btnDeletePreset", "_btnSavePreset"})
        child(*panel, b)->click();
    settle(*panel);
    EXPECT_TRUE(sim.requests().empty());

    // Remove-all removes the three, then reads the presets again.
    child(*panel, "_btnDeleteAll")->click();
    settle(*panel);
    // One removal for each listed preset, then a single query that brings the list back in line
    // with the camera.
    EXPECT_EQ(operations(), (V{"tptz-RemovePreset", "tptz-RemovePreset", "tptz-RemovePreset", "tptz-GetPresets"}));
    EXPECT_TRUE(listRows(*panel).isEmpty());
    EXPECT_EQ(progress.back(), 0);
}

// The button brings the camera to 64 presets: those present are renamed under their own tokens,
// the rest are created without one.
TEST_F(OnvifPanelTest, EnableAllOverwritesTenAndCreatesFiftyFour)
{
    std::string presets = "[";
    // Builds a JSON array of tokens "1" to "10" named "Old1" to "Old10". The comma goes before
    // each entry but the first; the closing bracket is added below.
    for (int i = 1; i <= 10; ++i)
        presets += (i > 1 ? "," : "") + std::string("{\"token\": \"") + std::to_string(i) + "\", \"name\": \"Old"
                   + std::to_string(i) + "\"}";
    sim.configure(R"({"presets": )" + presets + "]}");
    auto panel = makePanel();
    readAll(*panel);
    ASSERT_EQ(listRows(*panel).size(), 10);
    child(*panel, "_btnForceEnableAll")->click();
    settle(*panel);
    const std::vector<std::string> sets = sim.requests("SetPreset");
    // 10 overwritten and 54 new ones make 64.
    ASSERT_EQ(sets.size(), 64u);
    for (int i = 1; i <= 64; ++i) {
        // Requests are listed in the order of arrival, so entry i - 1 belongs to preset i.
        const auto v = OnvifSim::xpath(sets[size_t(i - 1)], {"s:Body/tptz:SetPreset/tptz:PresetName",
                                                             "s:Body/tptz:SetPreset/tptz:PresetToken"});
        EXPECT_EQ(v[0], V{"Preset" + std::to_string(i)}) << i;
        // Up to 10 the existing token is sent; from 11 on the element is missing and the camera
        // assigns one.
        EXPECT_EQ(v[1], i <= 10 ? V{std::to_string(i)} : V{}) << i;
    }
    EXPECT_EQ(operations().back(), "tptz-GetPresets");
    const QStringList rows = listRows(*panel);
    ASSERT_EQ(rows.size(), 64);
    EXPECT_EQ(rows.first(), QStringLiteral("1 Preset1"));
    EXPECT_EQ(rows.last(), QStringLiteral("64 Preset64"));
}

// The clicks are queued in a row and checked together afterwards, so this also covers the order of
// different kinds of job on one worker.
TEST_F(OnvifPanelTest, FocusAuxiliaryRebootAndClock)
{
    auto panel = makePanel();
    readAll(*panel);
    auto *mode = child<QComboBox>(*panel, "_comboBoxFocusMode");
    mode->setCurrentIndex(0);
    child(*panel, "_btnApplyImageSettins")->click();
    // Changed in the form but not applied: the camera keeps AUTO, and the read at the end must
    // replace this choice.
    mode->setCurrentIndex(1);
    press(*panel, "_btnFocusIn");
    release(*panel, "_btnFocusIn");
    press(*panel, "_btnFocusOut");
    release(*panel, "_btnFocusOut");
    child<QComboBox>(*panel, "_comboBoxAuxiliaryCommand")->setCurrentIndex(0);
    child(*panel, "_btnSendAuxiliaryCommand")->click();
    child(*panel, "_btnReboot")->click();
    child(*panel, "_btnSyncTime")->click();
    child(*panel, "_btnPtzHome")->click();
    child(*panel, "_btnSetPtzHome")->click();
    settle(*panel);
    // One request for each click, and a move with its stop for each focus press and release. The
    // index used in `files` below follows this list.
    EXPECT_EQ(operations(), (V{"timg-SetImagingSettings", "timg-Move", "timg-Stop", "timg-Move", "timg-Stop",
                               "tptz-SendAuxiliaryCommand", "tds-SystemReboot", "tds-SetSystemDateAndTime",
                               "tptz-GotoHomePosition", "tptz-SetHomePosition"}));
    const std::vector<std::string> files = sim.requests();
    EXPECT_EQ(OnvifSim::xpath(files[0], {"s:Body/timg:SetImagingSettings/timg:ImagingSettings/tt:Focus/tt:AutoFocusMode"})[0],
              V{"AUTO"});
    EXPECT_EQ(OnvifSim::xpath(files[1], {"s:Body/timg:Move/timg:Focus/tt:Continuous/tt:Speed"})[0], V{"0.5"});
    EXPECT_EQ(OnvifSim::xpath(files[3], {"s:Body/timg:Move/timg:Focus/tt:Continuous/tt:Speed"})[0], V{"-0.5"});
    EXPECT_EQ(OnvifSim::xpath(files[5], {"s:Body/tptz:SendAuxiliaryCommand/tptz:AuxiliaryData"})[0],
              V{"tt:Wiper|On"});

    // The camera keeps the applied mode: the next read shows it.
    child(*panel, "_btnRefreshOnvif")->click();
    settle(*panel);
    // The form stood at index 1 before the refresh, so "Auto" can only come from the camera.
    EXPECT_EQ(mode->currentText(), QStringLiteral("Auto"));
    EXPECT_FALSE(child<QGroupBox>(*panel, "_groupBoxFocus")->isEnabled());
}

TEST_F(OnvifPanelTest, JobsWithoutARecordSendNothing)
{
    // Built by hand, as makePanel() would pass the record along.
    WidgetOnlinePreview_OnvifConfig panel(nullptr);
    panel.SetDeviceData(device); // the record is not given
    panel.StartReadAll();
    child(panel, "_btnReboot")->click();
    child(panel, "_btnSetPreset")->click();
    ASSERT_TRUE(panel.waitForJobs(10000)) << "not within 10 s";
    drainEvents();
    EXPECT_TRUE(sim.requests().empty());
    // The read-all ends without leaving its progress on the bar.
    EXPECT_EQ(child<QProgressBar>(panel, "_progressBarPtz")->value(), 0);
}

TEST_F(OnvifPanelTest, ScheduledRecordingPageLoadsAndSaves)
{
    // The record and the folder are set before the panel exists, since the checks below expect it
    // to have loaded them by the time makePanel() returns.
    device->scheduleOn = true;
    device->scheduleRow1On = true;
    device->scheduleRow2On = true;
    device->scheduleRow3On = false;
    device->weeklySchedule[361] = 1;
    ScheduledRecordingDir = QStringLiteral("/old/dir");
    auto panel = makePanel();
    auto *grid = child<KWidgetSchedule>(*panel, "_widgetSchedule");
    EXPECT_EQ(grid->size(), QSize(590, 270));
    EXPECT_TRUE(grid->eventEnabled);
    EXPECT_FALSE(grid->alarmEnabled);
    // The stored bytes run row by row with 48 cells to a row: 7 * 48 + 25 = 361. The full table
    // has 21 rows, 21 * 48 = 1008 bytes.
    EXPECT_EQ(grid->cells[7][25], 1);
    EXPECT_TRUE(child<QCheckBox>(*panel, "_checkBoxEnableRecordingPlan")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(*panel, "_checkBoxEvent")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditScheduledRecordingDir")->text(), QStringLiteral("/old/dir"));

    auto *tree = child<QTreeWidget>(*panel, "_treeWidget");
    EXPECT_EQ(panel->width(), 700);
    // The tree entry for the schedule needs more room for the grid; leaving it must bring the
    // width back to 700.
    tree->setCurrentItem(tree->topLevelItem(3));
    EXPECT_EQ(panel->width(), 900);
    tree->setCurrentItem(tree->topLevelItem(1));
    EXPECT_EQ(panel->width(), 700);

    child<QCheckBox>(*panel, "_checkBoxAlarm")->click(); // on: the grid edits alarms too
    EXPECT_TRUE(grid->alarmEnabled);
    child(*panel, "_btnOccupy")->click();
    // Switching the plan off disables the group at once, but the device record changes only with
    // the save below.
    child<QCheckBox>(*panel, "_checkBoxEnableRecordingPlan")->click(); // off
    EXPECT_FALSE(child<QGroupBox>(*panel, "_groupBoxRecordingPlan")->isEnabled());
    child<QLineEdit>(*panel, "_lineEditScheduledRecordingDir")->setText(QStringLiteral("/new/dir"));
    child(*panel, "_btnSaveTimeTable")->click();
    EXPECT_FALSE(device->scheduleOn);
    EXPECT_TRUE(device->scheduleRow3On);
    // After "Occupy" each of the 1008 cells holds 1, the alarm rows included, as the alarm box was
    // ticked before.
    EXPECT_EQ(device->weeklySchedule, QByteArray(1008, '\1'));
    EXPECT_EQ(ScheduledRecordingDir, QStringLiteral("/new/dir"));

    // Without a device "Save" changes nothing, not even the folder.
    WidgetOnlinePreview_OnvifConfig bare(nullptr);
    // The panel never got a device, so the typed folder must not reach the global setting either.
    child<QLineEdit>(bare, "_lineEditScheduledRecordingDir")->setText(QStringLiteral("/other"));
    child(bare, "_btnSaveTimeTable")->click();
    EXPECT_EQ(ScheduledRecordingDir, QStringLiteral("/new/dir"));
    // A new panel shows the plan group enabled whatever the switch.
    auto again = makePanel();
    EXPECT_TRUE(child<QGroupBox>(*again, "_groupBoxRecordingPlan")->isEnabled());
    // The box does show the stored "off", so the enabled group is not a sign of the switch being
    // on.
    EXPECT_FALSE(child<QCheckBox>(*again, "_checkBoxEnableRecordingPlan")->isChecked());
}

// Runs the strip on the same simulator and record as the panel tests. The strip's buttons send
// their request without a read-all before it, so the record must already hold what a read-all
// would have found.
class OnvifStripTest : public OnvifPanelTest
{
protected:
    // The services and profile that adding the camera through ONVIF leaves in its record.
    void SetUp() override
    {
        // The base creates the handle whose record is filled in below.
        OnvifPanelTest::SetUp();
        OnvifDeviceRecord *r = device->onvif->get();
        std::strcpy(r->ptzServerAddr, sim.url("/onvif/ptz_service").c_str());
        std::strcpy(r->mediaServerAddr, sim.url("/onvif/media_service").c_str());
        std::strcpy(r->imagingServerAddr, sim.url("/onvif/imaging_service").c_str());
        std::strcpy(r->profiles[0].profileToken, "Profile_1");
        std::strcpy(r->profiles[0].videoSourceToken, "VideoSource_1");
    }

    // Clicks and waits until the camera's worker has run the strip's job.
    void clickAndWait(const char *button)
    {
        // A click that queues no job leaves the strip idle, and the loop ends at once. Otherwise
        // events are handled while waiting, so that the job's result can reach the strip on the
        // GUI thread.
        child(strip, button)->click();
        QElapsedTimer t;
        t.start();
        while (strip.busy() && t.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(strip.busy());
    }

    // Member of the derived class, so it is destroyed before the device and the simulator of the
    // base.
    WidgetOnlinePreview_OnvifControl strip;
};

TEST_F(OnvifStripTest, ShowIfAllowedFollowsTheFold)
{
    EXPECT_EQ(strip.height(), 80);
    EXPECT_TRUE(child(strip, "_btnWiper")->isHidden());
    EXPECT_TRUE(child(strip, "_btnSetAllPreset")->isHidden());
    EXPECT_EQ(child(strip, "_btnGotoHome")->toolTip(), QStringLiteral("Go to home position"));
    EXPECT_EQ(child(strip, "_pushButtonAutoAdjustFocus")->toolTip(), QStringLiteral("Auto-focus"));
    EXPECT_EQ(child(strip, "_btnRemoteConfiguration")->toolTip(), QStringLiteral("Remote Config."));
    // SetPanelHidden only notes the state of the fold; ShowIfAllowed() then hides or shows the
    // strip by it.
    strip.SetPanelHidden(1);
    strip.ShowIfAllowed();
    EXPECT_TRUE(strip.isHidden());
    strip.SetPanelHidden(0);
    strip.ShowIfAllowed();
    EXPECT_FALSE(strip.isHidden());
    strip.resize(240, 80);
    auto *scroll = strip.findChild<QWidget *>(QStringLiteral("scrollArea"));
    // The scroll area fills the strip and has to follow its size.
    EXPECT_EQ(scroll->geometry(), QRect(0, 0, 240, 80));
}

TEST_F(OnvifStripTest, HomeAndAutoFocusSendOneRequestEach)
{
    strip.SetDeviceDataMap({{device->ip, device}});
    // Neither an empty address nor one missing from the map leads to a device, so no button may
    // send a request, leave a wait cursor or open a window.
    for (const QString &ip : {QString(), QStringLiteral("127.0.0.9")}) {
        strip.SetDeviceIp(ip);
        for (const char *b : {"_btnGotoHome", "_pushButtonAutoAdjustFocus", "_btnWiper", "_btnSetAllPreset",
                              "_btnRemoteConfiguration"})
            clickAndWait(b);
        EXPECT_TRUE(device->onvif->waitForIdle(10000)) << "not within 10 s";
        EXPECT_TRUE(sim.requests().empty()) << ip.toStdString();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The strip itself may count as the one top-level widget; a configuration panel opened
        // without a device would be a second.
        EXPECT_TRUE(QApplication::topLevelWidgets().size() <= 1);
    }
    strip.SetDeviceIp(device->ip);
    clickAndWait("_btnGotoHome");
    clickAndWait("_pushButtonAutoAdjustFocus");
    clickAndWait("_btnWiper");
    // Exactly one request per click: no service or profile query goes before it.
    EXPECT_EQ(operations(), (V{"tptz-GotoHomePosition", "timg-SetImagingSettings", "tptz-SendAuxiliaryCommand"}));
    const std::vector<std::string> files = sim.requests();
    EXPECT_EQ(OnvifSim::xpath(files[1], {"s:Body/timg:SetImagingSettings/timg:ImagingSettings/tt:Focus/tt:AutoFocusMode"})[0],
              V{"AUTO"});
    EXPECT_EQ(OnvifSim::xpath(files[2], {"s:Body/tptz:SendAuxiliaryCommand/tptz:AuxiliaryData"})[0], V{"tt:Wiper|On"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(strip.isEnabled());
}

// Unlike the panel's "Enable All", the strip leaves existing presets alone and only adds the
// missing ones.
TEST_F(OnvifStripTest, CreatePresetsFillsUpToSixtyFour)
{
    std::string presets = "[";
    // The ten share the name "P" and have tokens that are no plain numbers, so the new names can
    // only be numbered by how many presets there are.
    for (int i = 1; i <= 10; ++i)
        presets += (i > 1 ? "," : "") + std::string("{\"token\": \"t") + std::to_string(i) + "\", \"name\": \"P\"}";
    sim.configure(R"({"presets": )" + presets + "]}");
    strip.SetDeviceDataMap({{device->ip, device}});
    strip.SetDeviceIp(device->ip);
    clickAndWait("_btnSetAllPreset");
    const std::vector<std::string> sets = sim.requests("SetPreset");
    // 64 - 10 = 54, numbered 11 to 64, so number i is found at index i - 11.
    ASSERT_EQ(sets.size(), 54u);
    for (int i = 11; i <= 64; ++i) {
        const auto v = OnvifSim::xpath(sets[size_t(i - 11)], {"s:Body/tptz:SetPreset/tptz:PresetName",
                                                              "s:Body/tptz:SetPreset/tptz:PresetToken"});
        EXPECT_EQ(v[0], V{"Preset" + std::to_string(i)});
        EXPECT_TRUE(v[1].empty());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // When the presets cannot be read, nothing is created and the cursor comes back.
    sim.configure(R"({"faults": {"GetPresets": "receiver"}})");
    sim.clearRequests();
    clickAndWait("_btnSetAllPreset");
    // Without the count the strip cannot tell how many presets are missing, so it stops after the
    // query.
    EXPECT_EQ(operations(), V{"tptz-GetPresets"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(OnvifStripTest, RemoteConfigurationOpensThePanelAndReadsAll)
{
    strip.SetDeviceDataMap({{device->ip, device}});
    strip.SetDeviceIp(device->ip);
    child(strip, "_btnRemoteConfiguration")->click();
    WidgetOnlinePreview_OnvifConfig *panel = nullptr;
    // The panel is a window of its own and the test gets no pointer to it from the strip, so it is
    // picked out of the top-level widgets by type.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *p = qobject_cast<WidgetOnlinePreview_OnvifConfig *>(w))
            panel = p;
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isModal());
    ASSERT_TRUE(panel->waitForJobs(60000)) << "not within 60 s";
    drainEvents();
    EXPECT_EQ(child<QLineEdit>(*panel, "_lineEditMacAddr")->text(), QStringLiteral("00-1A-2B-3C-4D-5E"));
    // Becomes null when the panel is deleted, which closing it must bring about; `panel` itself
    // must not be used after that.
    QPointer<QWidget> guard(panel);
    child(*panel, "_btnClose")->click();
    drainEvents();
    EXPECT_TRUE(guard.isNull());
    const V ops = operations();
    // The first and last request of the read show that opening the panel started a full read-all
    // by itself.
    EXPECT_EQ(ops.front(), "tds-GetCapabilities");
    EXPECT_EQ(ops.back(), "timg-GetImagingSettings");
}

// A camera that takes every connection and never answers: each call runs into the library's
// time-out.
class OnvifSilentCameraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.listening());
        device->ip = QStringLiteral("127.0.0.1");
        device->onvif = OnvifDeviceHandle::create();
        OnvifDeviceRecord *r = device->onvif->get();
        ASSERT_NE(r, nullptr);
        // The service addresses are written in by hand, since a read-all against this peer would
        // never deliver them.
        const std::string base = "http://127.0.0.1:" + std::to_string(peer.port()) + "/onvif/";
        std::strcpy(r->deviceServerAddr, (base + "device_service").c_str());
        std::strcpy(r->ptzServerAddr, (base + "ptz_service").c_str());
        std::strcpy(r->mediaServerAddr, (base + "media_service").c_str());
        std::strcpy(r->imagingServerAddr, (base + "imaging_service").c_str());
        std::strcpy(r->profiles[0].profileToken, "Profile_1");
        std::strcpy(r->userName, "admin");
        std::strcpy(r->password, "admin123");
        std::strcpy(r->deviceIp, "127.0.0.1");
        r->onvifPort = peer.port();
    }

    // The camera gone: the call still running fails at once, and every worker ends.
    void TearDown() override
    {
        // The order matters. The test gives up its hold on the record first, then closing the peer
        // breaks the call that is still blocked. Only then can the wait for the workers end soon,
        // not after the library's time-out.
        device.reset();
        peer.close();
        EXPECT_TRUE(SerialJobQueue::waitForDetached(60000)) << "an ONVIF worker still ran after 60 s";
        drainEvents(); // what the jobs sent to the gone panel and strip is dropped
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    // Gives the first open panel, or null when there is none.
    static WidgetOnlinePreview_OnvifConfig *openPanel()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<WidgetOnlinePreview_OnvifConfig *>(w))
                return p;
        return nullptr;
    }

    // Blocking calls of an older build are let go after this, so the test fails instead of
    // hanging.
    SilentPeer peer{20000};
    PtrDeviceData device = PtrDeviceData::create();
};

// 64 jobs queued on the panel (moves, "Enable All Presets" and "Delete all presets") against a
// camera that never answers: closing the panel and the strip keeps the GUI thread going.
TEST_F(OnvifSilentCameraTest, ClosingThePanelAndTheStripNeverWaits)
{
    struct Case
    {
        const char *name;
        bool closePanelFirst; // else the strip takes the open panel along
    };
    for (const Case c : {Case{"the panel, then the strip", true}, Case{"the strip with the panel open", false}}) {
        SCOPED_TRACE(c.name);
        // On the heap, so that the case can delete it while jobs are still queued.
        auto *strip = new WidgetOnlinePreview_OnvifControl;
        strip->SetDeviceDataMap({{device->ip, device}});
        strip->SetDeviceIp(device->ip);
        child(*strip, "_btnRemoteConfiguration")->click(); // its read-all runs first
        QPointer<WidgetOnlinePreview_OnvifConfig> panel = openPanel();
        ASSERT_FALSE(panel.isNull());
        // 31 presses with their releases make 62 jobs; the two buttons below bring it to 64.
        for (int i = 0; i < 31; ++i) {
            press(*panel, "_btnPtzUp");
            release(*panel, "_btnPtzUp");
        }
        child(*panel, "_btnForceEnableAll")->click();
        child(*panel, "_btnDeleteAll")->click();

        // Started once the queue is full, so the gaps it measures belong to the closing and not to
        // the filling.
        EventLoopHeartbeat heartbeat(10);
        if (c.closePanelFirst) {
            child(*panel, "_btnClose")->click();
            // Keeps the event loop going so that the closed panel is really deleted before the
            // check.
            heartbeat.run(100);
            EXPECT_TRUE(panel.isNull());
        }
        delete strip;
        heartbeat.run(100);
        // In the second case nobody closed the panel, so this holds only if the strip took it
        // along.
        EXPECT_TRUE(panel.isNull());
        EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << "the GUI thread stalled";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// The camera deleted while a strip job waits behind a slow one: the strip's job ends as
// cancelled, the strip takes input again and the cursor comes back; the release does not
// wait for the slow call.
TEST_F(OnvifSilentCameraTest, DeletedCameraEndsTheStripsQueuedJob)
{
    WidgetOnlinePreview_OnvifControl strip;
    strip.SetDeviceDataMap({{device->ip, device}});
    strip.SetDeviceIp(device->ip);
    // The slow one: it cannot end before the camera goes (or the library's time-out).
    auto slow = std::make_shared<std::atomic<int>>(0); // 1 running, 2 ended
    // Posted before the strip's click, so the strip's own job has to wait behind it on the same
    // worker.
    device->onvif->post([slow](OnvifDeviceRecord *r) {
        *slow = 1;
        DUZ_Onvif_PTZ_GotoHomePosition(r);
        *slow = 2;
    });
    child(strip, "_btnGotoHome")->click();
    QElapsedTimer started;
    started.start();
    // The slow call must really be running before the camera is deleted, otherwise nothing would
    // hold up the strip's job and the test would prove nothing.
    while (*slow == 0 && started.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(*slow, 1) << "the slow call was not running within 30 s";
    ASSERT_TRUE(strip.busy());
    // While its job waits, the strip is disabled and the wait cursor is set. Both must be undone
    // even though the job never gets to run.
    EXPECT_FALSE(strip.isEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);

    // As the device page's delete leaves it: no record holds the camera any more.
    EventLoopHeartbeat heartbeat(10);
    // The strip's map and the fixture each hold the record, so both must let go of it before the
    // camera counts as deleted.
    strip.SetDeviceDataMap({});
    device.reset();
    QElapsedTimer t;
    t.start();
    // The heartbeat runs the event loop, so the notice of the cancelled job can arrive, and a
    // stall during the release is measured as well.
    while (strip.busy() && t.elapsed() < 30000)
        heartbeat.run(20);
    EXPECT_FALSE(strip.busy()) << "the strip's job did not end within 30 s";
    EXPECT_LE(heartbeat.largestGapMs(), kGuiStallBoundMs) << "the GUI thread stalled";
    EXPECT_TRUE(strip.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Still 1 means that the call was blocked when the strip became free, so the strip's job was
    // cancelled and did not simply get its turn.
    EXPECT_EQ(*slow, 1) << "the slow call ended meanwhile: the release waited for it";
}

} // namespace
