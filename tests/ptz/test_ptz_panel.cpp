// The PTZ and lens panel offscreen: which signal a button sends by route and lens settings,
// scan, speed, rail unit, presets, baud, binding to a camera, and the preset and cruise pages.
#include "DialogEditCruiseV3.h"
#include "DialogEditPresetPoint.h"
#include "LittleEndian.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "PtzPanelProbe.h"
#include "WidgetOnlinePreview_Cruise.h"
#include "WidgetOnlinePreview_PresetPoints.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTableWidget>

#include <functional>

namespace {

using namespace PtzTest;

// The first two addresses are cameras that tests bind and compare against. The third is only a
// stopover for bind().
const QString kIp = QStringLiteral("10.0.0.5");
const QString kOtherIp = QStringLiteral("10.0.0.6");
const QString kElsewhere = QStringLiteral("10.0.0.99");

// Every panel of these tests sends its iris requests to the recording client.
const bool irisRecorded = (useRecordingIris(), true);

// Runs the event loop until done() is true or the timeout passes, so queued signals and deferred
// work can happen meanwhile. The outcome has to be tested by the caller; openDialog() ignores it
// because its own pointer already tells success from timeout.
TestWait::Outcome waitFor(const std::function<bool()> &done, int timeoutMs = 30000)
{
    return TestWait::withEventLoop(done, timeoutMs);
}

// The fixed values reappear in the expected strings: address 3 in "pd 2 3 31", rail address 7 in
// "rail 21 7 31", and the login in the iris text. Changing one here means changing those
// expectations too.
PtrDeviceData makeDevice(const QString &ip, int protocol)
{
    PtrDeviceData d(new CDeviceData);
    d->ip = ip;
    d->userName = QStringLiteral("admin");
    d->password = QStringLiteral("secret");
    d->ptzProtocol = protocol;
    d->ptzAddress = 3;
    d->railAddress = 7;
    return d;
}

// Builds a cruise path record: the path number at byte 0 and the point count at byte 4, both
// 32-bit little-endian, then one byte pair of preset and dwell seconds per point from byte 8. The
// 136 bytes hold at most 64 points (8 + 2 * 64). For example, number 2 with {5, 10} and {7, 20}
// gives 02 00 00 00 02 00 00 00 05 0a 07 14, then zeros.
QByteArray pathRecord(uint32_t number, const QVector<QPair<int, int>> &points)
{
    QByteArray r(136, '\0');
    auto *b = reinterpret_cast<uint8_t *>(r.data());
    LittleEndian::putU32(b, number);
    LittleEndian::putU32(b + 4, uint32_t(points.size()));
    for (int i = 0; i < points.size(); ++i) {
        // Each value must fit one byte, 0 to 255; the cast keeps only the low eight bits.
        b[8 + 2 * i] = uint8_t(points[i].first);
        b[9 + 2 * i] = uint8_t(points[i].second);
    }
    return r;
}

// Waits for a visible top-level dialog of type T and returns it, or null when the wait times out,
// so callers assert the pointer before using it. It can only run once the click that opened the
// dialog has returned, so it relies on the dialog not blocking that click. The visibility check
// passes over a dialog that was dismissed earlier but may still exist.
template <typename T>
T *openDialog()
{
    T *found = nullptr;
    waitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<T *>(w); d && d->isVisible())
                found = d;
        return found != nullptr;
    });
    return found;
}

// Gives each test its own shown panel with a probe that logs what the panel sends. Until bind() is
// called the panel has no camera, and several tests use that state first.
struct PanelFixture : ::testing::Test
{
    PanelFixture()
    {
        // The lens settings are globals that outlive the panel. They are set here and put back in
        // the destructor, so a test that changes them cannot affect the next one.
        LensControlPelcoD = false;
        LensControlITP = true;
        panel.resize(260, 700);
        // Child widgets report isVisible() only while their window is shown, which the visibility
        // test depends on.
        panel.show();
    }
    ~PanelFixture() override
    {
        LensControlPelcoD = false;
        LensControlITP = true;
    }

    // Binds the panel to a camera with the given PTZ protocol and link state.
    void bind(int protocol, bool connected, const QString &ip = kIp)
    {
        // A new record is made on each call, even for an address that was bound before, so nothing
        // stored in the earlier record carries over.
        device = makeDevice(ip, protocol);
        // Both addresses must be in the map, since the panel ignores one it does not know.
        panel.SetDeviceDataMap({{ip, device}, {kElsewhere, makeDevice(kElsewhere, 0)}});
        panel.UpdatePtzInfo(kElsewhere, nullptr); // the same address again would change nothing
        panel.UpdatePtzInfo(ip, nullptr);
        // The link state is set after binding. With a Pelco-D record, 1 selects the serial route
        // and 0 the ONVIF route.
        panel.SetDeviceConnected(connected ? 1 : 0);
        // Discards whatever the binding itself sent, so the test's first take() holds only its own
        // commands.
        probe.take();
    }

    // The order of these members matters: the probe keeps a pointer to the panel, so the panel is
    // constructed before it and destroyed after it.
    WidgetOnlinePreview_PTZcontrol panel;
    PanelProbe probe{&panel};
    PtrDeviceData device;
};

// ---- the route table ----

struct RouteCase
{
    const char *name;
    int protocol; // of the record: 0 Pelco-D, 1 ONVIF
    bool connected;
    bool pelcoD, itp;
    const char *button;
    bool pressIt; // press, else press and release (only the release counted)
    // One string per command, in sending order. "pd 2 3 31" is command 2, address 3, speed 31;
    // "onvif 2" carries the move number alone; an iris entry holds the address, user, password and
    // value. An empty list means the button must send nothing.
    QStringList expected;
};

// A movement button goes out as "pd" only when the record is Pelco-D and the link is up; a lost
// link or an ONVIF record turns it into "onvif". On the serial route the lens buttons also need
// LensControlPelcoD: with it off, zoom in sends nothing, and with it on, it sends "pd 9 3 31".
TEST_F(PanelFixture, ButtonsTakeTheRouteOfProtocolLinkAndLensSettings)
{
    // Iris requests bypass the panel's signals and go to the recording client, with 60 for open,
    // -60 for close and 0 on release.
    const QString iris = QStringLiteral("iris 10.0.0.5 admin secret %1");
    const RouteCase cases[] = {
        {"left pressed, serial", 0, true, false, true, "_btnPtzLeft", true, {"pd 2 3 31"}},
        {"left released, serial", 0, true, false, true, "_btnPtzLeft", false, {"pd 0 3 31"}},
        {"right-bottom pressed, serial", 0, true, false, false, "_btnPtzRightBottom", true, {"pd 6 3 31"}},
        {"top-left released, link down", 0, false, false, true, "_btnPtzLeftTop", false, {"onvif 0"}},
        {"left pressed, link down", 0, false, false, true, "_btnPtzLeft", true, {"onvif 2"}},
        {"left pressed, ONVIF camera", 1, true, true, true, "_btnPtzLeft", true, {"onvif 2"}},
        {"zoom in, both lens settings off", 0, true, false, false, "_btnZoomIn", true, {}},
        {"zoom in released, both off", 0, true, false, false, "_btnZoomIn", false, {}},
        {"iris open, both off", 0, true, false, false, "_btnApertureIn", true, {}},
        {"iris close, both off", 0, true, false, false, "_btnApertureOut", true, {}},
        {"zoom in, Pelco-D lens", 0, true, true, false, "_btnZoomIn", true, {"pd 9 3 31"}},
        {"zoom out released, Pelco-D lens", 0, true, true, false, "_btnZoomOut", false, {"pd 0 3 31"}},
        {"focus near, Pelco-D lens", 0, true, true, true, "_btnFocusIn", true, {"pd 12 3 31"}},
        {"focus far, Pelco-D lens", 0, true, true, false, "_btnFocusOut", true, {"pd 14 3 31"}},
        {"zoom in, link down", 0, false, true, true, "_btnZoomIn", true, {"onvif 9"}},
        {"zoom out released, link down", 0, false, true, true, "_btnZoomOut", false, {"onvif 11"}},
        {"focus far released, link down, Pelco-D lens", 0, false, true, false, "_btnFocusOut", false,
         {"onvif 16", "pd 0 3 31"}},
        {"focus near released, link down, Pelco-D lens", 0, false, true, false, "_btnFocusIn", false, {"onvif 16"}},
        {"focus far released, ONVIF camera", 1, true, true, false, "_btnFocusOut", false, {"onvif 16"}},
        {"iris open, Pelco-D lens", 0, true, true, false, "_btnApertureIn", true, {"pd 13 3 31"}},
        {"iris close, Pelco-D lens", 0, true, true, false, "_btnApertureOut", true, {"pd 15 3 31"}},
        {"iris released, Pelco-D lens", 0, true, true, false, "_btnApertureOut", false, {"pd 0 3 31"}},
        {"iris open, only ITP", 0, true, false, true, "_btnApertureIn", true, {}},
        {"iris open, link down", 0, false, true, true, "_btnApertureIn", true, {iris.arg(60)}},
        {"iris close, ONVIF camera", 1, true, true, true, "_btnApertureOut", true, {iris.arg(-60)}},
        {"iris released, ONVIF camera", 1, true, true, true, "_btnApertureIn", false, {iris.arg(0)}},
    };
    for (const RouteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Binding goes through the stopover address each time, so the new record is taken up
        // although the IP is the same in every row.
        bind(c.protocol, c.connected);
        // The lens settings change after the binding, so a row passes only if the panel reads them
        // when the button is used, not when the camera is bound.
        LensControlPelcoD = c.pelcoD;
        LensControlITP = c.itp;
        press(&panel, c.button);
        // A release row still presses first, as an operator would, and drops what the press sent
        // so that only the release is compared.
        if (!c.pressIt) {
            probe.take();
            release(&panel, c.button);
        }
        EXPECT_EQ(probe.take(), c.expected);
        // Lets the button go so that none stays down for the next row. What this release sends is
        // thrown away by the take() inside the next bind().
        if (c.pressIt)
            release(&panel, c.button);
    }
}

// An ONVIF move signal carries just the move number, so it can be sent with no camera bound.
// Serial commands and presets need the record's address, and the iris needs its IP and login, so
// those are skipped.
TEST_F(PanelFixture, SerialCommandsNeedARecordOnvifMovesDoNot)
{
    press(&panel, "_btnPtzLeft");
    release(&panel, "_btnPtzLeft");
    panel.slot_PlayPreset(4);
    EXPECT_EQ(probe.take(), QStringList{}) << "serial route without a camera";
    // Switches the unbound panel from the serial route to the ONVIF route.
    panel.SetDeviceConnected(0);
    press(&panel, "_btnPtzLeft");
    press(&panel, "_btnApertureIn");
    panel.slot_PlayPreset(4);
    EXPECT_EQ(probe.take(), QStringList{"onvif 2"}) << "iris and presets skip without a camera";
}

TEST_F(PanelFixture, ScanTogglesBetweenZoneScanAndItsToolTip)
{
    QAbstractButton *scan = button(&panel, "_btnPtzScan");
    EXPECT_EQ(scan->toolTip(), "Scan On");
    scan->click();
    EXPECT_EQ(probe.take(), QStringList{}) << "no camera: only the look changes";
    EXPECT_EQ(scan->toolTip(), "Scan On");
    // The second click undoes the first, so the bound part below starts with the scan off.
    scan->click();

    // On the serial route the toggle sends 36 when switched on and 37 when switched off, and the
    // tool tip names the state now in force.
    bind(0, true);
    scan->click();
    EXPECT_EQ(probe.take(), QStringList{"pd 36 3 31"});
    EXPECT_EQ(scan->toolTip(), "Scan Off");
    scan->click();
    EXPECT_EQ(probe.take(), QStringList{"pd 37 3 31"});
    EXPECT_EQ(scan->toolTip(), "Scan On");

    // With the link down, the scan becomes an ordinary ONVIF move: 5 to start, then 0, the same
    // number a released direction button sends.
    panel.SetDeviceConnected(0);
    scan->click();
    scan->click();
    EXPECT_EQ(probe.take(), (QStringList{"onvif 5", "onvif 0"}));

    bind(1, true, kOtherIp);
    scan->click();
    EXPECT_EQ(probe.take(), QStringList{}) << "an ONVIF camera's scan sends nothing";
    EXPECT_EQ(scan->toolTip(), "Scan On");
}

// The slider's starting value of 31 is the speed seen at the end of the "pd" and "rail" strings in
// the other tests.
TEST_F(PanelFixture, SpeedSliderToolTipLimitsAndOnvifSpeed)
{
    auto *slider = panel.findChild<QSlider *>("_horizontalSlider");
    EXPECT_EQ(slider->value(), 31);
    EXPECT_EQ(slider->toolTip(), "31(0~63)");
    bind(0, true);
    button(&panel, "_btnSpeedIncrease")->click();
    EXPECT_EQ(slider->toolTip(), "32(0~63)");
    EXPECT_EQ(probe.take(), QStringList{}) << "the serial route carries the speed in each frame";
    panel.SetDeviceConnected(0);
    // On the ONVIF route a changed speed is announced at once: 32 goes down to 31 and "speed 31"
    // is sent.
    button(&panel, "_btnSpeedDecrease")->click();
    EXPECT_EQ(probe.take(), QStringList{"speed 31"});
    // Setting the value may itself announce a speed, so the probe is emptied before the limit is
    // tried. At 63 another increase leaves the value alone, and without a change nothing is sent.
    slider->setValue(63);
    probe.take();
    button(&panel, "_btnSpeedIncrease")->click();
    EXPECT_EQ(slider->value(), 63);
    EXPECT_EQ(probe.take(), QStringList{});
    EXPECT_EQ(slider->toolTip(), "63(0~63)");
}

TEST_F(PanelFixture, RailTogglesAndStopAll)
{
    panel.slot_StopAll_GuiDao();
    button(&panel, "_btnRailMoveUp")->click();
    EXPECT_EQ(probe.take(), QStringList{}) << "no camera";
    // Switches the toggle back off. Otherwise the first click on this button in the loop below
    // would send 26 instead of 25.
    button(&panel, "_btnRailMoveUp")->click();

    // The link is down here, yet the rail commands are still expected: they do not follow the
    // route of the PTZ moves.
    bind(0, false);
    const struct
    {
        const char *button;
        int on, off;
    } rails[] = {{"_btnRailMoveForward", 21, 22}, {"_btnRailMoveBackward", 23, 24}, {"_btnRailMoveUp", 25, 26},
                 {"_btnRailMoveDown", 27, 28},   {"_btnHorizontalSpeedChange", 29, 30}, {"_btnRailLight", 31, 32}};
    // Every toggle has two codes, the first click sending "on" and the second "off". The forward
    // button, for instance, gives "rail 21 7 31" and then "rail 22 7 31".
    for (const auto &r : rails) {
        SCOPED_TRACE(r.button);
        button(&panel, r.button)->click();
        button(&panel, r.button)->click();
        EXPECT_EQ(probe.take(), (QStringList{QStringLiteral("rail %1 7 31").arg(r.on), QStringLiteral("rail %1 7 31").arg(r.off)}));
    }
    // Leaves the light on, so that the stop-all below meets a toggle that is still checked.
    button(&panel, "_btnRailLight")->click();
    probe.take();
    panel.slot_StopAll_GuiDao();
    // Stop-all sends the off codes of the four movements, up, down, forward, backward, although
    // all of them are already off. The speed change (30) and the light (32) are not part of it.
    EXPECT_EQ(probe.take(), (QStringList{"rail 26 7 31", "rail 28 7 31", "rail 22 7 31", "rail 24 7 31"}));
    EXPECT_TRUE(button(&panel, "_btnRailLight")->isChecked()) << "stop-all leaves the toggles";
}

// With the link down, go-to (18) and set (19) are sent twice, first as ONVIF and then as Pelco-D,
// while delete (20) goes out only as Pelco-D. With the link up, only the Pelco-D signal remains.
// The last number is the zero-based preset index.
TEST_F(PanelFixture, PresetCommandsByRoute)
{
    bind(0, false);
    panel.slot_PlayPreset(4);
    panel.slot_EditPreset(4);
    panel.slot_DeletePreset(4);
    EXPECT_EQ(probe.take(), (QStringList{"preset-onvif 18 3 4", "preset-pd 18 3 4", "preset-onvif 19 3 4",
                                         "preset-pd 19 3 4", "preset-pd 20 3 4"}));
    panel.SetDeviceConnected(1);
    // 0 and 254 are the first and last rows of the preset page, and both must arrive without an
    // offset.
    panel.slot_PlayPreset(0);
    panel.slot_DeletePreset(254);
    EXPECT_EQ(probe.take(), (QStringList{"preset-pd 18 3 0", "preset-pd 20 3 254"}));
}

TEST_F(PanelFixture, BaudSendsOnlyPositiveNumbers)
{
    auto *baud = panel.findChild<QComboBox *>("_cbBaud");
    EXPECT_EQ(baud->count(), 7);
    // The box takes free text, so the cases cover what an operator could type: non-numeric, zero,
    // negative and empty input must all send nothing.
    for (const auto &c : std::initializer_list<std::pair<const char *, QStringList>>{
             {"9600", {"baud 9600"}}, {"115200", {"baud 115200"}}, {"abc", {}}, {"0", {}}, {"-2400", {}}, {"", {}}}) {
        baud->setEditText(QString::fromLatin1(c.first));
        button(&panel, "_btnSetBaud")->click();
        EXPECT_EQ(probe.take(), c.second) << c.first;
    }
}

TEST_F(PanelFixture, HiddenControlsAndCruiseHotKeys)
{
    // isVisible() is also false for a child of a hidden container, so this loop proves that a
    // control cannot be seen, not that it was hidden individually.
    for (const char *hidden : {"_widgetRailMovement", "_widgetKorean", "_labelPresetPoint", "_widgetContainerPresetPoints",
                               "_widgetContainerCruise", "widget_3", "_widgetAddrCode", "widget_4", "_btnTimedTour"})
        EXPECT_FALSE(panel.findChild<QWidget *>(hidden)->isVisible()) << hidden;
    for (const char *shown : {"_widgetContainerPtz", "_widgetContainerSetValue", "_widgetAdditionalFeaturesPtz",
                              "_tabWidgetPresetPoints"})
        EXPECT_TRUE(panel.findChild<QWidget *>(shown)->isVisible()) << shown;
    EXPECT_EQ(panel.findChild<QComboBox *>("_cbAuxiliaryCommand")->currentText(), "Wiper Off");
    button(&panel, "_pushButtonAutoAdjustFocus")->click();
    // The tour index is passed on zero-based, and the flag is logged as 1 or 0.
    panel.slot_DoCruise(0, true);
    panel.slot_DoCruise(1, false);
    EXPECT_EQ(probe.take(), (QStringList{"focus-auto", "enable-cruise 0 1", "enable-cruise 1 0"}));
}

// ---- binding ----

TEST_F(PanelFixture, BindingTakesKnownNewAddressesOnly)
{
    // Plain objects are enough as sessions here, because the test only compares their addresses.
    QObject threadA, threadB;
    const PtrDeviceData a = makeDevice(kIp, 0);
    const PtrDeviceData b = makeDevice(kOtherIp, 1);
    panel.SetDeviceDataMap({{kIp, a}, {kOtherIp, b}});
    panel.UpdatePtzInfo(kIp, &threadA);
    EXPECT_EQ(panel.currentDeviceData(), a);
    EXPECT_EQ(a->session.data(), &threadA) << "the record's session is corrected";
    // This number runs opposite to the record's ptzProtocol: a Pelco-D record (0) reads as 1 here,
    // and the ONVIF record (1) further down reads as 0.
    EXPECT_EQ(panel.protocolInUse(), 1);

    // A repeated address is ignored as a whole, including the new session passed with it. This is
    // why the fixture's bind() takes a detour.
    panel.UpdatePtzInfo(kIp, &threadB);
    EXPECT_EQ(a->session.data(), &threadA) << "the same address changes nothing";
    panel.UpdatePtzInfo(QStringLiteral("10.9.9.9"), &threadB);
    EXPECT_EQ(panel.currentDeviceIp(), kIp) << "an unknown address changes nothing";

    panel.UpdatePtzInfo(kOtherIp, &threadB);
    EXPECT_EQ(panel.currentDeviceData(), b);
    EXPECT_EQ(panel.protocolInUse(), 0);
    EXPECT_EQ(panel.findChild<QComboBox *>("_comboBoxProtocol")->currentText(), "Onvif");

    // The panel holds a shared pointer to its current record, so dropping the map does not release
    // the record or unbind the camera.
    panel.SetDeviceDataMap({});
    EXPECT_EQ(panel.currentDeviceData(), b) << "the current record stays with a new map";
}

// The window that played the camera stops and frees its session: the record's guarded
// pointer reads null and the commands that need the session do nothing.
TEST(PtzSessionGone, CommandsNeedingTheSessionDoNothing)
{
    LensControlITP = true;
    LensControlPelcoD = false;
    PtrDeviceData device(new CDeviceData);
    device->ip = kIp;
    WidgetOnlinePreview_PTZcontrol panel;
    panel.show();
    auto *session = new PyranoThread;
    session->SetManagedDevice(device);
    panel.SetDeviceDataMap({{kIp, device}});
    panel.UpdatePtzInfo(kIp, session);
    // The record refers to the session through a guarded pointer, which Qt clears when the object
    // is destroyed. The panel must check it before each use.
    delete session;
    EXPECT_TRUE(device->session.isNull());
    // The probe is attached only now, so nothing sent during binding can appear in the final
    // comparison.
    PanelProbe probe(&panel);
    button(&panel, "_btnDoAuxiliaryCommand")->click();
    press(&panel, "_btnZoomIn");
    release(&panel, "_btnZoomIn");
    press(&panel, "_btnApertureOut");
    release(&panel, "_btnApertureOut");
    button(panel.cruisePage(), "_btnStopPointsCruise")->click();
    panel.cruisePage()->findChild<QComboBox *>("_cbPointsCruise")->setCurrentIndex(2);
    EXPECT_EQ(probe.take(), QStringList{});
}

// ---- preset page ----

TEST(PresetPage, FreshPageAndSelection)
{
    WidgetOnlinePreview_PresetPoints page;
    auto *table = page.findChild<QTableWidget *>("_tablePresetPoints");
    // Rows count from 0 and their labels from 1, so row 0 shows "1" and row 254 shows "255".
    EXPECT_EQ(table->rowCount(), 255);
    EXPECT_EQ(table->item(0, 0)->text(), "1");
    EXPECT_EQ(table->item(254, 0)->text(), "255");
    EXPECT_EQ(page.shownName(0), "");
    // With no row selected there is no preset to act on, so the buttons stay disabled and the
    // index label is blank until selectRow().
    for (const char *b : {"_btnPlayPreset", "_btnEditPreset", "_btnDeletePreset"})
        EXPECT_FALSE(button(&page, b)->isEnabled()) << b;
    EXPECT_EQ(page.findChild<QLabel *>("_labelCurIndex")->text(), "");
    table->selectRow(0);
    EXPECT_EQ(page.findChild<QLabel *>("_labelCurIndex")->text(), "1");
    EXPECT_TRUE(button(&page, "_btnDeletePreset")->isEnabled());
}

TEST(PresetPage, NamesFromTheRecordAndFromOnvifSlots)
{
    WidgetOnlinePreview_PresetPoints page;
    const PtrDeviceData previous = makeDevice(kOtherIp, 0);
    // Gives the first camera a name in a row that the next camera leaves unnamed, so a leftover
    // from the earlier binding would show.
    previous->setPresetName(2, QStringLiteral("old"));
    page.UpdatePresetPoints(previous);
    EXPECT_EQ(page.shownName(2), "old");

    const PtrDeviceData named = makeDevice(kIp, 0);
    named->setPresetName(0, QStringLiteral("Gate"));
    named->setPresetName(4, QStringLiteral("Tank"));
    page.UpdatePresetPoints(named);
    EXPECT_EQ(page.shownName(0), "Gate");
    EXPECT_EQ(page.shownName(4), "Tank");
    EXPECT_EQ(page.shownName(2), "") << "the previous camera's names are gone";
    // The record does not have to be bound again for a later name: RefreshRecordNames() reads the
    // names of the bound record anew.
    named->setPresetName(1, QStringLiteral("Yard"));
    page.RefreshRecordNames();
    EXPECT_EQ(page.shownName(1), "Yard") << "names stored after the binding";

    // This record stores no names of its own, so what the page shows has to come from the preset
    // slots of the ONVIF record.
    const PtrDeviceData onvifOnly = makeDevice(QStringLiteral("10.0.0.7"), 1);
    onvifOnly->deviceKind = 1;
    onvifOnly->onvif = OnvifDeviceHandle::create();
    OnvifDeviceRecord *r = onvifOnly->onvif->get();
    ASSERT_NE(r, nullptr);
    const char *names[] = {"Nord", "Tor Süd", "Dach"};
    for (int i = 0; i < 3; ++i) {
        r->presets[i].used = 1;
        qstrcpy(r->presets[i].name, names[i]);
    }
    page.UpdatePresetPoints(onvifOnly);
    // The ONVIF names may appear only after UpdatePresetPoints() has returned, so the test waits
    // for the first row. The other rows are then read without waiting, which requires them to be
    // filled in the same step.
    ASSERT_TRUE(waitFor([&] { return page.shownName(0) == "Nord"; }));
    EXPECT_EQ(page.shownName(1), QString::fromUtf8("Tor Süd")) << "ONVIF names are UTF-8";
    EXPECT_EQ(page.shownName(2), "Dach");
    EXPECT_EQ(page.shownName(4), "") << "a row without an ONVIF preset is emptied";
}

TEST(PresetPage, SetAsksForANameDeleteEmptiesIt)
{
    WidgetOnlinePreview_PresetPoints page;
    page.show();
    const PtrDeviceData d = makeDevice(kIp, 0);
    page.UpdatePresetPoints(d);
    // Collects the three signals in one list, so their order is checked along with their indexes.
    QStringList emitted;
    QObject::connect(&page, &WidgetOnlinePreview_PresetPoints::signal_EditPreset, [&](int i) { emitted << QStringLiteral("edit %1").arg(i); });
    QObject::connect(&page, &WidgetOnlinePreview_PresetPoints::signal_DeletePreset, [&](int i) { emitted << QStringLiteral("delete %1").arg(i); });
    QObject::connect(&page, &WidgetOnlinePreview_PresetPoints::signal_PlayPreset, [&](int i) { emitted << QStringLiteral("play %1").arg(i); });
    auto *table = page.findChild<QTableWidget *>("_tablePresetPoints");

    table->selectRow(6);
    button(&page, "_btnEditPreset")->click();
    auto *dialog = openDialog<DialogEditPresetPoint>();
    ASSERT_NE(dialog, nullptr);
    // The dialog shows the one-based number, 7 for row 6, while the signal further down carries
    // the zero-based index, "edit 6".
    EXPECT_EQ(dialog->findChild<QLineEdit *>("_lineEditIndex")->text(), "7");
    button(dialog, "_btnCancel")->click();
    EXPECT_EQ(emitted, QStringList{}) << "cancel changes nothing";
    EXPECT_EQ(page.shownName(6), "");

    button(&page, "_btnEditPreset")->click();
    dialog = openDialog<DialogEditPresetPoint>();
    ASSERT_NE(dialog, nullptr);
    // Confirming without typing a name stores "Unnamed", both on the page and in the record.
    button(dialog, "_btnOK")->click();
    EXPECT_EQ(emitted, QStringList{"edit 6"});
    EXPECT_EQ(page.shownName(6), "Unnamed");
    EXPECT_EQ(d->presetName(6), "Unnamed");

    table->selectRow(2);
    d->setPresetName(2, QStringLiteral("Gate"));
    page.UpdatePresetPoints(d);
    // Selects the row again after the page was refilled, so the buttons act on row 2 whatever the
    // refill did to the selection.
    table->selectRow(2);
    button(&page, "_btnPlayPreset")->click();
    button(&page, "_btnDeletePreset")->click();
    EXPECT_EQ(emitted, (QStringList{"edit 6", "play 2", "delete 2"}));
    EXPECT_EQ(page.shownName(2), "");
    EXPECT_EQ(d->presetName(2), "");
    // Deleting keeps the entry with an empty name instead of removing it, so the record can still
    // tell a deleted preset from one that was never named.
    EXPECT_TRUE(d->presetNames().contains(2));
}

// ---- cruise page and editor ----

TEST(CruisePage, ToursAndTheTwoLineFormats)
{
    WidgetOnlinePreview_Cruise page;
    auto *combo = page.findChild<QComboBox *>("_cbPointsCruise");
    ASSERT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->itemText(0), "Tour 1");
    EXPECT_EQ(combo->itemText(7), "Tour 8");
    EXPECT_TRUE(page.shownLines().isEmpty());

    const PtrDeviceData d = makeDevice(kIp, 0);
    // The slot index is zero-based and the number inside the record one-based: slot 1 holds path
    // 2, which the box lists as "Tour 2".
    ASSERT_TRUE(d->setCruisePath(1, pathRecord(2, {{5, 10}, {7, 20}})));
    {
        // Blocks the box's signals while the tour changes, so the lines checked next come from
        // UpdateCruise() and not from a reaction to the selection.
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(1);
    }
    page.UpdateCruise(d);
    EXPECT_EQ(page.shownLines(), (QStringList{"Preset 5, 10s", "Preset 7, 20s"}));
    // The two ways of filling the list differ by one space: UpdateCruise() writes "Preset 5, 10s"
    // and this slot writes "Preset 5,10s". Both forms are pinned.
    page.slot_UpdateCruise();
    EXPECT_EQ(page.shownLines(), (QStringList{"Preset 5,10s", "Preset 7,20s"}));

    // A null record must clear the list, not leave the previous camera's path on show.
    page.UpdateCruise(PtrDeviceData());
    EXPECT_TRUE(page.shownLines().isEmpty());
    button(&page, "_btnEditPointCruise")->click();
    EXPECT_EQ(page.openEditor(), nullptr) << "no camera: no record to edit";
}

// The editor stores rows from the top and stops at the first one that is not a preset of 1 to 64
// with a dwell of 1 to 255. In the gap case, rows 3/15 and 4/20 are kept as 03 0f 04 14, and the
// valid row 6/30 after the blank one is dropped.
TEST(CruiseEditor, RowsUntilTheFirstInvalidOne)
{
    const struct
    {
        const char *name;
        QVector<QPair<QString, QString>> rows;
        QByteArray points; // the pairs stored
    } cases[] = {
        {"gap ends the path", {{"3", "15"}, {"4", "20"}, {"", ""}, {"6", "30"}}, QByteArray::fromHex("030f0414")},
        {"preset 65", {{"3", "15"}, {"65", "20"}}, QByteArray::fromHex("030f")},
        {"dwell 0", {{"3", "15"}, {"4", "0"}}, QByteArray::fromHex("030f")},
        {"dwell 256", {{"3", "15"}, {"4", "256"}}, QByteArray::fromHex("030f")},
        {"not a number", {{"x", "15"}}, QByteArray()},
        {"limits", {{"1", "1"}, {"64", "255"}}, QByteArray::fromHex("010140ff")},
        {"empty", {}, QByteArray()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const PtrDeviceData d = makeDevice(kIp, 0);
        DialogEditCruiseV3 editor;
        // Path index 2 is stored as number 3, which is the value expected in byte 0 below.
        editor.SetCruisePath(d, 2);
        for (int r = 0; r < c.rows.size(); ++r) {
            // Column 1 takes the preset and column 2 the dwell; column 0 holds the row label.
            editor.setCell(r, 1, c.rows[r].first);
            editor.setCell(r, 2, c.rows[r].second);
        }
        editor.on__btnOK_clicked();
        // OK closes the editor as accepted even when no row is valid; the stored path then has a
        // count of 0.
        EXPECT_EQ(editor.result(), QDialog::Accepted);
        // Two bytes make one point, so "030f0414" gives a count of 2. The replacement is as long
        // as the bytes it overwrites, which keeps the record at 136 bytes.
        QByteArray expected(136, '\0');
        expected[0] = 3;
        expected[4] = char(c.points.size() / 2);
        expected.replace(8, c.points.size(), c.points);
        EXPECT_EQ(d->cruisePathToSend().toHex(), expected.toHex());
    }
}

TEST(CruiseEditor, LoadsThePathAndCancelLeavesAnEmptyEditRecord)
{
    const PtrDeviceData d = makeDevice(kIp, 0);
    ASSERT_TRUE(d->setCruisePath(4, pathRecord(5, {{3, 15}, {9, 40}})));
    // Puts a different path in the edit record beforehand, so the check after the cancel shows
    // that it was really overwritten.
    ASSERT_TRUE(d->setCruisePathToSend(pathRecord(1, {{1, 1}})));
    DialogEditCruiseV3 editor;
    EXPECT_EQ(editor.cell(0, 0), "(1)");
    EXPECT_EQ(editor.cell(63, 0), "(64)");
    // The label column has no item flags at all, so it can be neither edited nor selected.
    EXPECT_EQ(editor.cellFlags(5, 0), Qt::NoItemFlags);
    editor.SetCruisePath(d, 4);
    EXPECT_EQ(editor.cell(0, 1), "3");
    EXPECT_EQ(editor.cell(1, 2), "40");
    EXPECT_EQ(editor.cell(2, 1), "");
    // Cancelling does not bring back the earlier edit record. It leaves one with the number of the
    // path being edited, 5, and no points.
    editor.on__btnCancel_clicked();
    EXPECT_EQ(d->cruisePathToSend().toHex(), pathRecord(5, {}).toHex());
    // Valid path indexes are 0 to 7, matching the eight tours. A refused index must leave the edit
    // record exactly as it was.
    editor.SetCruisePath(d, 8);
    EXPECT_EQ(d->cruisePathToSend().toHex(), pathRecord(5, {}).toHex()) << "path index 8 is refused";
}

} // namespace
