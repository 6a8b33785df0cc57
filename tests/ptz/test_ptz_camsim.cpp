// The PTZ panel against the camera simulator's pan-tilt head, through a real measurement
// session and its command channel: Pelco-D frames byte for byte as the head decodes them,
// lens keys, preset names, cruise paths asked, run, stopped and stored.
#include "CamSim.h"
#include "CommandCodes.h"
#include "DialogEditCruiseV3.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "PtzPanelProbe.h"
#include "SessionTestSupport.h"
#include "WidgetOnlinePreview_Cruise.h"
#include "WidgetOnlinePreview_PresetPoints.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QTabWidget>

namespace {

using namespace PtzTest;
using SessionTest::Kind1Session;
using SessionTest::waitFor;

// The same string is the device's address, its key in the panel's map and the argument of
// UpdatePtzInfo; the three have to agree.
const QString kIp = QStringLiteral("127.0.0.1");

// Every panel of these tests sends its iris requests to the recording client.
const bool irisRecorded = (useRecordingIris(), true);

// What the head received, in order: "command value hex" per decoded Pelco-D frame.
QStringList headFrames(const QString &rec)
{
    // Only the hex text of each frame is kept, so the tests compare whole frames, checksum
    // included.
    QStringList out;
    for (const QJsonObject &r : CamSim::records(rec))
        if (r["link"].toString() == "ptz" && r["kind"].toString() == "pelco_d")
            out << r["hex"].toString();
    return out;
}

// The path numbers of the head's run requests, in order.
QList<int> runRequests(const QString &rec, const QString &kind = QStringLiteral("run_path"))
{
    // A stop is recorded as a run request for path 0. Pass "get_path" as the kind to list the
    // paths asked for instead.
    QList<int> out;
    for (const QJsonObject &r : CamSim::records(rec))
        if (r["link"].toString() == "ptz" && r["kind"].toString() == kind)
            out << r["path"].toInt();
    return out;
}

struct HeadFixture : ::testing::Test
{
    // Starts the head, binds the record to the session before it connects (the names come
    // with the connection), then builds the panel.
    void start(const QStringList &args, int ptzAddress = 1)
    {
        // These switches are global, so each start sets them afresh and the destructor puts the
        // same values back for the tests that follow.
        LensControlPelcoD = false;
        LensControlITP = true;
        device.reset(new CDeviceData);
        device->ip = kIp;
        device->ptzAddress = ptzAddress;
        // A failed ASSERT leaves only the function it stands in; the wrapper makes start() return
        // too, and the tests wrap start() for the same reason.
        ASSERT_NO_FATAL_FAILURE(s.startCamera(QStringList{"--ptz-head"} + args));
        s.session.SetManagedDevice(device);
        ASSERT_NO_FATAL_FAILURE(s.connectSession());
        ASSERT_TRUE(waitFor([this] { return !device->presetName(0).isEmpty(); })) << "preset names on connect";
        panel = std::make_unique<WidgetOnlinePreview_PTZcontrol>();
        panel->resize(260, 700);
        panel->show();
        // The live-view controller's part: serial moves, cruise start and store go to the
        // session of the active window.
        using P = WidgetOnlinePreview_PTZcontrol;
        PyranoThread *t = &s.session;
        QObject::connect(panel.get(), &P::signalPTZMove_PD, t, &PyranoThread::MovePtz);
        QObject::connect(panel.get(), &P::signal_DoCrusiePath, t, &PyranoThread::slot_DoCrusiePath);
        QObject::connect(panel.get(), &P::signalUpdateCruise2Device, t, &PyranoThread::UpdateCruise2Device);
        QObject::connect(panel.get(), &P::signal_EnableCruisePath, t, &PyranoThread::DoCruisePathIf);
        panel->SetDeviceDataMap({{kIp, device}});
        panel->UpdatePtzInfo(kIp, t);
        panel->SetDeviceConnected(1);
    }

    ~HeadFixture() override
    {
        // The panel was given a pointer to the session, so it goes first, while the session and
        // the device still exist.
        panel.reset();
        LensControlPelcoD = false;
        LensControlITP = true;
    }

    TestWait::Outcome headSaw(int count)
    {
        // The count covers the whole recording, not the frames since the last call: after two
        // frames, waiting for three more means headSaw(5).
        return waitFor([&] { return headFrames(s.rec).size() >= count; }, 30000);
    }

    // Declared first and so destroyed last, after the panel that points into it.
    Kind1Session s;
    PtrDeviceData device;
    std::unique_ptr<WidgetOnlinePreview_PTZcontrol> panel;
};

TEST_F(HeadFixture, LeftStopAndWiperGoldensAtAddressOne)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    auto *wiper = panel->findChild<QComboBox *>("_cbAuxiliaryCommand");
    press(panel.get(), "_btnPtzLeft");
    release(panel.get(), "_btnPtzLeft");
    ASSERT_TRUE(headSaw(2));
    // Byte 2 is the address, bytes 3 and 4 the command, 5 and 6 the data, and the last is the sum
    // of bytes 2 to 6 modulo 256. Left: 01+00+04+1f+00 = 24, with 1f as pan speed 31. A stop has
    // command and data zero, so its sum is just the address, 01.
    EXPECT_EQ(headFrames(s.rec), (QStringList{"ff0100041f0024", "ff010000000001"}))
        << "building the panel sent no wiper frame; left at 31, then stop";
    wiper->setCurrentIndex(0);
    wiper->setCurrentIndex(1);
    button(panel.get(), "_btnDoAuxiliaryCommand")->click();
    ASSERT_TRUE(headSaw(5));
    // Choosing entry 0 sends command 09, choosing entry 1 sends 0b, and the button repeats the
    // chosen entry, which gives the second 0b.
    EXPECT_EQ(headFrames(s.rec).mid(2), (QStringList{"ff01000900010b", "ff01000b00010d", "ff01000b00010d"}));
}

TEST_F(HeadFixture, WiperUsesTheCamerasRs485Address)
{
    ASSERT_NO_FATAL_FAILURE(start({"--device-info", "rs485Address=250"}));
    // The address comes from the camera's device information, so the click has to wait for it.
    ASSERT_TRUE(waitFor([this] { return s.session.GetHaiSiTcpThead()->rs485Address() == 250; }));
    button(panel.get(), "_btnDoAuxiliaryCommand")->click();
    ASSERT_TRUE(headSaw(1));
    // 250 is fa, although the device record says 1. The sum fa+0b+01 is 106 in hex, of which the
    // checksum keeps 06.
    EXPECT_EQ(headFrames(s.rec), QStringList{"fffa000b000106"});
}

TEST_F(HeadFixture, LensButtonsSendVirtualKeysAndIrisCloseAutoFocus)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    for (const char *b : {"_btnZoomIn", "_btnZoomOut", "_btnFocusIn", "_btnFocusOut"}) {
        press(panel.get(), b);
        release(panel.get(), b);
    }
    press(panel.get(), "_btnApertureOut");
    release(panel.get(), "_btnApertureOut");
    // Auto focus is the last request triggered, so once it is recorded the list of keys can be
    // read.
    ASSERT_TRUE(waitFor([&] { return CamSim::commandRequests(s.rec, COMMAND_AUTO_FOCUS).size() == 1; }));
    QStringList keys;
    for (const QJsonObject &r : CamSim::commandRequests(s.rec, COMMAND_VIRTUAL_KEYBOARD))
        keys << r["payload"].toString();
    // Each press sends its own key, 03, 04, 01 and 02 in the order of the loop, and each release
    // sends 0a. The iris button adds no key.
    EXPECT_EQ(keys, (QStringList{"03", "0a", "04", "0a", "01", "0a", "02", "0a"}));
    EXPECT_TRUE(headFrames(s.rec).isEmpty()) << "Pelco-D lens control is off";
}

TEST_F(HeadFixture, PresetPageShowsTheHeadsNames)
{
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-preset", "1=Gate", "--ptz-preset", "5=Tor Süd"}));
    WidgetOnlinePreview_PresetPoints *page = panel->presetPage();
    EXPECT_EQ(page->shownName(0), "Gate");
    // Presets count from 1 on the head and from 0 on the page, so preset 5 is row 4. fromUtf8
    // keeps the umlaut intact.
    EXPECT_EQ(page->shownName(4), QString::fromUtf8("Tor Süd"));
    EXPECT_EQ(page->shownName(1), "");
}

TEST_F(HeadFixture, ToursAreAskedListedRunStoppedAndStored)
{
    // "4=3:15,4:20" gives path 4 two stops: preset 3 for 15 seconds, then preset 4 for 20.
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-path", "4=3:15,4:20", "--ptz-path", "1=1:10"}));
    WidgetOnlinePreview_Cruise *page = panel->cruisePage();
    auto *tours = page->findChild<QComboBox *>("_cbPointsCruise");
    // Entry 3 is path 4, as the box counts from 0.
    tours->setCurrentIndex(3);
    ASSERT_TRUE(waitFor([&] { return runRequests(s.rec, "get_path").contains(4); }));
    ASSERT_TRUE(waitFor([&] { return !page->shownLines().isEmpty(); }));
    EXPECT_EQ(page->shownLines(), (QStringList{"Preset 3,15s", "Preset 4,20s"}));

    button(page, "_btnPlayPointsCruise")->click();
    button(page, "_btnStopPointsCruise")->click();
    ASSERT_TRUE(waitFor([&] { return runRequests(s.rec).size() == 2; }));
    EXPECT_EQ(runRequests(s.rec), (QList<int>{4, 0}));
    EXPECT_EQ(s.session.GetCurrentCruisePath(), -1);

    // The thermal panel's hot keys: paths 0 and 1 on, then off.
    panel->slot_DoCruise(0, true);
    panel->slot_DoCruise(1, true);
    panel->slot_DoCruise(1, false);
    ASSERT_TRUE(waitFor([&] { return runRequests(s.rec).size() == 5; }));
    // The slot counts from 0 as well: paths 0 and 1 go out as 1 and 2, and switching off sends 0.
    // mid(2) skips the play and stop requests made above.
    EXPECT_EQ(runRequests(s.rec).mid(2), (QList<int>{1, 2, 0}));

    // The editor stores the path on the head byte for byte.
    button(page, "_btnEditPointCruise")->click();
    DialogEditCruiseV3 *editor = page->openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->cell(0, 1), "3");
    // Column 1 is the preset and column 2 the seconds. Rows 0 and 1 hold the stops read from the
    // head, so this adds a third.
    editor->setCell(2, 1, "6");
    editor->setCell(2, 2, "30");
    // Row 3 stays empty, and this entry below it is in neither the expected payload nor the list
    // shown afterwards.
    editor->setCell(4, 1, "9");
    editor->setCell(4, 2, "9");
    button(editor, "_btnOK")->click();
    ASSERT_TRUE(waitFor([&] { return CamSim::commandRequests(s.rec, COMMAND_SET_CRUISE_PATH).size() == 1; }));
    // Two little-endian 32-bit numbers, path 4 and 3 stops, then a preset byte and a seconds byte
    // per stop: 06 1e is preset 6 for 30 seconds. The 6 bytes of stops and 122 zero bytes make a
    // fixed 128, room for 64 stops.
    EXPECT_EQ(CamSim::commandRequests(s.rec, COMMAND_SET_CRUISE_PATH).first()["payload"].toString(),
              "04000000" "03000000" "030f" "0414" "061e" + QString(122 * 2, QLatin1Char('0')));
    ASSERT_TRUE(waitFor([&] { return page->shownLines().size() == 3; }));
    EXPECT_EQ(page->shownLines().last(), "Preset 6,30s");
}

TEST_F(HeadFixture, CruiseTabAsksAgain)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    panel->findChild<QTabWidget *>("_tabWidgetPresetPoints")->setCurrentIndex(1);
    // Comparing the whole list also proves that opening the tab asked just once, for path 1.
    ASSERT_TRUE(waitFor([&] { return runRequests(s.rec, "get_path") == QList<int>{1}; }));
    ASSERT_TRUE(waitFor([&] { return panel->cruisePage()->shownLines().size() == 3; }));
}

// The head renames its presets and rewrites its paths while the panel reads them.
TEST_F(HeadFixture, NamesAndPathsRewrittenWhileThePanelReads)
{
    ASSERT_NO_FATAL_FAILURE(start({"--ptz-churn", "0.005"}));
    WidgetOnlinePreview_Cruise *page = panel->cruisePage();
    auto *tours = page->findChild<QComboBox *>("_cbPointsCruise");
    QSet<QString> namesSeen, linesSeen;
    // Runs at least 400 rounds, then on until three different names were seen. The limit of 20000
    // inside ends the loop if the names stop changing, and the checks below then report it.
    for (int i = 0; i < 400 || namesSeen.size() < 3; ++i) {
        panel->presetPage()->UpdatePresetPoints(device);
        namesSeen << panel->presetPage()->shownName(0);
        {
            // With its signals blocked, the box changes path without setting off its own handlers,
            // so the page is refreshed by the direct UpdateCruise call.
            const QSignalBlocker quiet(tours);
            tours->setCurrentIndex(i % 8);
        }
        page->UpdateCruise(device);
        linesSeen << page->shownLines().join('|');
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        if (i > 20000)
            break;
    }
    EXPECT_GE(namesSeen.size(), 3) << "the names changed while read";
    EXPECT_GE(linesSeen.size(), 3) << "the paths changed while read";
}

} // namespace
