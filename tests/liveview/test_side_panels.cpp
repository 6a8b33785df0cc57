// Side panel area and device list: remembered panels, title images, the cruise path, entries
// and the play-press guard.
#include "DebugExeParams.h"
#include "LiveViewTestServices.h"
#include "LogCapture.h"
#include "PingObject.h"
#include "PushButtonToolTip.h"
#include "SidePanelFactories.h"
#include "SidePanelStandIn.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "WidgetOnlinePreview_DeviceListItem.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ThermalControl.h"

#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>

#include <cstring>

#include <gtest/gtest.h>

namespace {

// The area's panels are recording stand-ins here, so the folding rules are seen on their own.
LiveViewServices standInPanels()
{
    // Starts from the program's own services and swaps just the side panel entries, so the rest of
    // the area works with what the program uses.
    LiveViewServices services = LiveviewTest::programServices();
    SidePanelFactories &f = services.sidePanels;
    const auto make = [](QWidget *parent) -> QWidget * { return new SidePanelStandIn(parent); };
    // Notes the flag passed to the panel. The cast yields null for any other widget type, which is
    // then left alone.
    const auto fold = [](QWidget *panel, bool hidden) {
        if (auto *p = qobject_cast<SidePanelStandIn *>(panel))
            p->panelHidden = hidden;
    };
    f.makeThermalPanel = f.makeOnvifPanel = f.makePtzPanel = f.makeLogPanel = make;
    // Just the thermal and ONVIF panels have such a setter here; for the PTZ and log panels the
    // tests look at the widget's own hidden state.
    f.setThermalPanelHidden = f.setOnvifPanelHidden = fold;
    return services;
}
// Shared by the tests and const. It is built before main() runs, which works because the factories
// are merely stored here and create widgets later, when an area is built. A test that needs other
// panels changes a copy.
const LiveViewServices standIns = standInPanels();

using Area = WidgetOnlinePreview_ControlArea;
using Item = WidgetOnlinePreview_DeviceListItem;

// The first four fields are what the settings hold before the area is built; the last three say
// which panels must then be open.
struct UseLastCase
{
    bool useLast, thermal, ptz, log;
    bool thermalOpen, ptzOpen, logOpen;
};

TEST(SidePanels, UseLastTableOfTheThreeFoldingPanels)
{
    const std::vector<UseLastCase> cases = {
        {false, true, true, true, false, false, false}, // first start: all folded whatever is saved
        {true, false, true, false, false, true, false},
        {true, true, false, true, true, false, true},
        {true, false, false, false, false, false, false},
    };
    for (const UseLastCase &c : cases) {
        // The area reads these four globals in its constructor, so they are set before it exists,
        // and for every row anew because the destructor writes three of them back.
        UseLast = c.useLast;
        wop_pyranoControl = c.thermal;
        wop_ptz = c.ptz;
        wop_log = c.log;
        {
            // The inner block ends the area's life before the wop_ values are checked; until then
            // they still hold what was set above.
            Area a(nullptr, &standIns);
            const std::pair<QWidget *, bool> panels[] = {
                {a.thermalPanel(), c.thermalOpen}, {a.ptzPanel(), c.ptzOpen}, {a.logPanel(), c.logOpen}};
            for (const auto &p : panels)
                EXPECT_EQ(!p.first->isHidden(), p.second) << p.first->objectName().toStdString();
            EXPECT_EQ(a.thermalButton()->styleSheet(), Area::titleStyle("热像仪控制", c.thermalOpen));
            EXPECT_EQ(a.ptzButton()->styleSheet(), Area::titleStyle("云台控制", c.ptzOpen));
            EXPECT_EQ(a.logButton()->styleSheet(), Area::titleStyle("日志", c.logOpen));
            EXPECT_TRUE(a.refreshButton()->isHidden());
            // Folding at start does not set the operator flag: it stays false even in rows where
            // the thermal panel starts folded. A click that folds the panel does set it, as the
            // next test shows.
            EXPECT_FALSE(qobject_cast<SidePanelStandIn *>(a.thermalPanel())->panelHidden);
            EXPECT_EQ(a.thermalPanel()->height(), 100);
            // Toggle the log panel: the destruction stores its new state.
            a.logButton()->click();
            EXPECT_EQ(a.logButton()->styleSheet(), Area::titleStyle("日志", !c.logOpen));
        }
        // Second row: the log panel starts folded, the click opens it, so true is stored.
        EXPECT_EQ(wop_log, !c.logOpen);
        // The panels nobody clicked are stored as well. In the first row wop_ptz was set to true,
        // yet the panel started folded, so the value is false afterwards.
        EXPECT_EQ(wop_ptz, c.ptzOpen);
        EXPECT_EQ(wop_pyranoControl, c.thermalOpen);
    }
    UseLast = false;
}

TEST(SidePanels, FoldingTheThermalAndOnvifPanelsSetsTheOperatorFlag)
{
    UseLast = false;
    Area a(nullptr, &standIns);
    // With UseLast off the thermal panel starts folded, so this click opens it and the next one
    // folds it.
    a.thermalButton()->click();
    EXPECT_FALSE(a.thermalPanel()->isHidden());
    EXPECT_FALSE(qobject_cast<SidePanelStandIn *>(a.thermalPanel())->panelHidden);
    a.thermalButton()->click();
    EXPECT_TRUE(a.thermalPanel()->isHidden());
    EXPECT_TRUE(qobject_cast<SidePanelStandIn *>(a.thermalPanel())->panelHidden);
    // The ONVIF panel starts open, unlike the thermal one, so a single click is enough to fold it.
    a.onvifButton()->click();
    EXPECT_TRUE(a.onvifPanel()->isHidden());
    EXPECT_TRUE(qobject_cast<SidePanelStandIn *>(a.onvifPanel())->panelHidden);
    EXPECT_EQ(a.onvifButton()->styleSheet(), Area::titleStyle("热像仪控制", false));
    EXPECT_EQ(a.onvifButton()->text(), "Camera control");
    EXPECT_EQ(a.ptzButton()->text(), "PTZ");
}

// The thermal panel's cruise hot keys reach the real PTZ panel, folded or open, which relays
// them as its cruise signal and stops the rail unit.
TEST(SidePanels, CruiseHotKeysReachTheRealPtzPanelFoldedOrOpen)
{
    UseLast = false;
    LiveViewServices services = standIns;
    SidePanelFactories &f = services.sidePanels;
    f.makeThermalPanel = [](QWidget *parent) -> QWidget * { return new WidgetOnlinePreview_ThermalControl(parent); };
    f.makePtzPanel = [](QWidget *parent) -> QWidget * { return new WidgetOnlinePreview_PTZcontrol(parent); };
    for (const bool folded : {true, false}) {
        SCOPED_TRACE(folded ? "folded" : "open");
        Area a(nullptr, &services);
        auto *thermal = qobject_cast<WidgetOnlinePreview_ThermalControl *>(a.thermalPanel());
        auto *ptz = qobject_cast<WidgetOnlinePreview_PTZcontrol *>(a.ptzPanel());
        // The casts return null if a factory's panel was not used; stopping here avoids a crash in
        // the lines below.
        ASSERT_NE(thermal, nullptr);
        ASSERT_NE(ptz, nullptr);
        EXPECT_TRUE(ptz->isHidden()) << "the PTZ panel starts folded";
        if (!folded)
            a.ptzButton()->click();
        EXPECT_EQ(ptz->isHidden(), folded);
        // The spy is attached after the optional click on the title button, so it counts cruise
        // signals from the hot keys alone.
        QSignalSpy cruise(ptz, &WidgetOnlinePreview_PTZcontrol::signal_EnableCruisePath);
        const PtrDeviceData camera(new CDeviceData);
        camera->ip = QStringLiteral("10.0.0.5");
        // The device map goes in before UpdatePtzInfo(), which is given the camera by its address,
        // the key of that map.
        ptz->SetDeviceDataMap({{camera->ip, camera}});
        ptz->UpdatePtzInfo(camera->ip, nullptr);
        int rail = 0;
        QObject::connect(ptz, &WidgetOnlinePreview_PTZcontrol::signal_PtzMove_Tarvik, [&rail] { ++rail; });
        // Emitting the thermal panel's signals by hand stands for the hot keys and tests the
        // area's wiring between the two panels.
        emit thermal->signal_DoCruise(0, true);
        emit thermal->signal_DoCruise(1, false);
        emit thermal->signal_StopAll_GuiDao();
        // An ASSERT, because at(0) and at(1) below are valid only if both signals arrived.
        ASSERT_EQ(cruise.count(), 2);
        EXPECT_EQ(cruise.at(0), (QList<QVariant>{0, true}));
        EXPECT_EQ(cruise.at(1), (QList<QVariant>{1, false}));
        EXPECT_EQ(rail, 4) << "the rail unit's stop-all: four movements off";
    }
}

// The panels come from their factories after the area's form: each must still sit right below
// its title button, and Tab must go down the column (title button, its panel's controls, next
// title button), with panels that have controls and with panels that have none.
TEST(SidePanels, EachPanelSitsBelowItsTitleButtonAndTabGoesDownTheColumn)
{
    UseLast = false;
    LiveViewServices services = standIns;
    SidePanelFactories &f = services.sidePanels;
    // Which of the thermal, ONVIF, PTZ and log panels have two controls ("a", "b") of their own.
    struct Case
    {
        bool thermal, onvif, ptz, log;
        const char *tabOrder;
    };
    // The expected strings read from top to bottom. In the third row the thermal and PTZ panels
    // have controls, so Tab passes "a" and "b" after those two titles and goes straight on from
    // the ONVIF title to the PTZ title.
    const Case cases[] = {
        {true, true, true, true,
         "_btnShowThermalmager _widgetShowThermalmager.a _widgetShowThermalmager.b _btnShowOnvif _widgetShowOnvif.a "
         "_widgetShowOnvif.b _btnShowPTZ _widgetShowPTZ.a _widgetShowPTZ.b _btnShowLog _widgetShowLog.a "
         "_widgetShowLog.b"},
        {false, false, false, false, "_btnShowThermalmager _btnShowOnvif _btnShowPTZ _btnShowLog"},
        {true, false, true, false,
         "_btnShowThermalmager _widgetShowThermalmager.a _widgetShowThermalmager.b _btnShowOnvif _btnShowPTZ "
         "_widgetShowPTZ.a _widgetShowPTZ.b _btnShowLog"},
        {false, true, false, true,
         "_btnShowThermalmager _btnShowOnvif _widgetShowOnvif.a _widgetShowOnvif.b _btnShowPTZ _btnShowLog "
         "_widgetShowLog.a _widgetShowLog.b"},
    };
    // Returns a factory with `controls` captured by value, because the factory is called later,
    // after this call's parameter is gone.
    const auto maker = [](bool controls) {
        return [controls](QWidget *parent) -> QWidget * {
            auto *panel = new SidePanelStandIn(parent);
            if (controls) {
                // The parent owns the buttons. They enter the focus chain in creation order, so
                // "a" has to come before "b".
                new QPushButton(QStringLiteral("a"), panel);
                new QPushButton(QStringLiteral("b"), panel);
            }
            return panel;
        };
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tabOrder);
        f.makeThermalPanel = maker(c.thermal);
        f.makeOnvifPanel = maker(c.onvif);
        f.makePtzPanel = maker(c.ptz);
        f.makeLogPanel = maker(c.log);
        Area a(nullptr, &services);
        QStringList column;
        // Relies on every layout entry being a widget: a spacer or nested layout would give a null
        // widget() here.
        for (int i = 0; i < a.layout()->count(); ++i)
            column << a.layout()->itemAt(i)->widget()->objectName();
        EXPECT_EQ(column.join(' ').toStdString(),
                  "_titleBar _viewDeviceList _btnShowThermalmager _widgetShowThermalmager _btnShowOnvif "
                  "_widgetShowOnvif _btnShowPTZ _widgetShowPTZ _btnShowLog _widgetShowLog");
        // The panels' controls are named after their panel; the device list's own are left out.
        QStringList tab;
        // The focus chain is a ring, so the walk ends when it comes back to the area or meets a
        // widget outside it.
        for (QWidget *w = a.nextInFocusChain(); w != &a && a.isAncestorOf(w); w = w->nextInFocusChain()) {
            // The chain also holds widgets that Tab skips, such as plain containers; they are no
            // stops and are left out.
            if (!(w->focusPolicy() & Qt::TabFocus))
                continue;
            if (w->objectName().startsWith(QLatin1String("_btnShow")))
                tab << w->objectName();
            else if (qobject_cast<SidePanelStandIn *>(w->parentWidget()))
                tab << w->parentWidget()->objectName() + '.' + qobject_cast<QPushButton *>(w)->text();
        }
        EXPECT_EQ(tab.join(' ').toStdString(), c.tabOrder);
    }
}

// Replaces the entries' clock with a number the test moves by hand, in milliseconds. The installed
// lambda points at this object, so the destructor has to put the old clock back. It must be
// created before the list, or the entries would take their creation time from the old clock.
struct ClockScope
{
    qint64 now = 100000;
    std::function<qint64()> previous;
    ClockScope()
    {
        previous = Item::clock();
        Item::clock() = [this] { return now; };
    }
    ~ClockScope() { Item::clock() = previous; }
};

TEST(DeviceList, FiveThenThreeDevicesGiveThreeEntries)
{
    WidgetOnlinePreview_DeviceList list;
    list.setItemCount(5);
    list.setItemCount(3);
    // Shrinking hides the surplus entries and keeps them, so the count stays at five and entries 3
    // and 4 still exist.
    EXPECT_EQ(list.entryCount(), 5);
    int shown = 0;
    for (int i = 0; i < 5; ++i)
        shown += list.itemAt(i)->isHidden() ? 0 : 1;
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(list.itemAt(5), nullptr);
    EXPECT_EQ(list.itemAt(-1), nullptr);
    // The check skips hidden entries and re-enables shown ones.
    list.itemAt(1)->playButton()->setEnabled(false);
    list.itemAt(4)->playButton()->setEnabled(false);
    // Called directly in place of its timer. Entry 1 is shown and gets its button back; entry 4 is
    // hidden and keeps its disabled one.
    list.timerDone_CheckDeivce();
    EXPECT_TRUE(list.itemAt(1)->playButton()->isEnabled());
    EXPECT_FALSE(list.itemAt(4)->playButton()->isEnabled());
}

TEST(DeviceList, PressGuardPerEntry)
{
    ClockScope clock;
    WidgetOnlinePreview_DeviceList list;
    list.setItemCount(2);
    list.itemAt(0)->setIpAddress("192.0.2.10");
    list.itemAt(1)->setIpAddress("192.0.2.11");
    QSignalSpy play(&list, &WidgetOnlinePreview_DeviceList::playDevice);

    LogCapture log;
    // The entries are created at 100000 and the clock has not moved, so the measured delay is 0
    // and the press is refused.
    list.itemAt(0)->playButton()->click(); // within 1,001 ms of the entry's creation
    EXPECT_EQ(play.count(), 0);
    EXPECT_TRUE(log.contains("Reruvere-VID: DelayTime Too Short  0")) << log.joined().toStdString();

    // Now 101001, exactly 1001 ms after creation, which is just enough. The accepted press becomes
    // the new mark of entry 0.
    clock.now += 1001;
    list.itemAt(0)->playButton()->click();
    ASSERT_EQ(play.count(), 1);
    EXPECT_EQ(play.at(0).at(0).toString(), "192.0.2.10");
    list.itemAt(0)->setIpAddress("192.0.2.99"); // the text at the time of the press goes out

    clock.now += 500;
    // Empties the log, so the message found below can come only from the next press.
    log.clear();
    list.itemAt(0)->playButton()->click();
    EXPECT_EQ(play.count(), 1);
    EXPECT_TRUE(log.contains("Reruvere-VID: DelayTime Too Short  500")) << log.joined().toStdString();
    // Entry 1's mark is still its creation at 100000, so at 101501 its delay is 1501 and it plays,
    // although entry 0 was refused at the same moment.
    list.itemAt(1)->playButton()->click(); // another entry has its own mark
    ASSERT_EQ(play.count(), 2);
    EXPECT_EQ(play.at(1).at(0).toString(), "192.0.2.11");

    // Now 102002, which is 1001 after the accepted press at 101001. The refused press at 101501
    // did not move the mark; otherwise the delay would be 501 and this press would fail too.
    clock.now += 501;
    list.itemAt(0)->playButton()->click();
    ASSERT_EQ(play.count(), 3);
    EXPECT_EQ(play.at(2).at(0).toString(), "192.0.2.99");
}

TEST(DeviceList, PingObjectNeverWritesPastItsBuffer)
{
    PingObject p;
    p.ping_ip("192.0.2.1");
    EXPECT_STREQ(p.buffer(), "192.0.2.1");
    p.SetPingIp(QString(100, QChar('9')));
    // 100 characters are cut to 31, and strlen() stopping there shows that the terminating zero is
    // kept.
    EXPECT_EQ(std::strlen(p.buffer()), 31u);
}

} // namespace
