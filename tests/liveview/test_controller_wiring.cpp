// Live-view controller: every panel of the real page reaches the window or the controller,
// and the device list is filled from the managed-device map.
#include "OnvifStripView.h"
#include "PtzPanelView.h"
#include "ControllerPageSupport.h"
#include "DeviceRegistry.h"
#include "LogCapture.h"
#include "PtzMove.h"
#include "QGraphicsSceneDraw.h"
#include "WidgetOnlinePreview_Center.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "WidgetOnlinePreview_DeviceListItem.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"

#include <QPushButton>
#include <QSignalSpy>

#include <thread>

using namespace ControllerTest;

// The PTZ panel and ONVIF strip of their own subsystem, recording what the controller tells
// them through their views.
class RecordingPtzPanel : public QWidget, public PtzPanelView, public OnvifStripView
{
    Q_OBJECT
public:
    explicit RecordingPtzPanel(QWidget *parent) : QWidget(parent) {}
    QStringList received;

public slots:
    // QMap hands out its keys sorted, so the text does not depend on insertion order: devices b
    // and a give "map a,b", and an empty map gives "map " with nothing after the blank.
    void SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map) override
    {
        received << QStringLiteral("map %1").arg(map.keys().join(','));
    }
    void UpdatePtzInfo(QString ip, QObject *) override { received << "info " + ip; }
    void SetDeviceConnected(int on) override { received << QStringLiteral("connected %1").arg(on); }
    // Both cruise slots are empty, so a call to them leaves no entry in received.
    void slot_DoCruise(int, bool) {}
    void slot_StopAll_GuiDao() {}
    void ShowIfAllowed() override { received << "ShowIfAllowed"; show(); }
    void SetDeviceIp(const QString &ip) override { received << "ip " + ip; }
};

namespace {

// Initialised before main runs, hence before a fixture starts threads or opens sockets. The result
// is kept so that SetUp can fail with a message.
const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

// A loopback address other than 127.0.0.1. It serves both as the key in the managed-device map and
// as the address the tests look for in a window.
const QString X = QStringLiteral("127.0.0.11");

// A page whose PTZ and ONVIF panels are both recorders, with one managed device, X, already handed
// to the controller.
struct WiringFixture : PageFixture
{
    void SetUp() override
    {
        // A fatal failure in SetUp makes the framework skip the test body, so the rows do not run
        // without the private network.
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        // The factories are replaced before PageFixture::SetUp, so that the page it prepares gets
        // the recorders. One class can stand in for both panels because it implements both views.
        services.sidePanels.makePtzPanel = [](QWidget *p) { return new RecordingPtzPanel(p); };
        services.sidePanels.makeOnvifPanel = [](QWidget *p) { return new RecordingPtzPanel(p); };
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        map.insert(X, device(X, port()));
        control->setManagedDevices(map);
    }

    WidgetOnlinePreview_ControlArea *area() { return page->mainLayout()->controlArea(); }
    WidgetOnlinePreview_Center *toolBar() { return page->mainLayout()->center(); }
    // The casts in these accessors give null when the page holds a panel of another class, so
    // tests check the result before they use it.
    WidgetOnlinePreview_ProArea *analysis()
    {
        return qobject_cast<WidgetOnlinePreview_ProArea *>(page->mainLayout()->infoArea());
    }
    WidgetOnlinePreview_ThermalControl *thermal()
    {
        return qobject_cast<WidgetOnlinePreview_ThermalControl *>(area()->thermalPanel());
    }
    RecordingPtzPanel *ptz() { return qobject_cast<RecordingPtzPanel *>(area()->ptzPanel()); }
    RecordingPtzPanel *onvif() { return qobject_cast<RecordingPtzPanel *>(area()->onvifPanel()); }
};

// One row: the signal a panel emits and what must follow from it.
struct WiringCase
{
    const char *name;
    // The fixture comes in as an argument, so a row needs a capture only for objects local to the
    // test, such as the log.
    std::function<void(WiringFixture &)> emitSignal;
    // Evaluated directly after emitSignal, with no event processing in between: the effect has to
    // be there when the emit returns.
    std::function<bool(WiringFixture &)> effect;
};

TEST_F(WiringFixture, EveryPanelSignalReachesItsTarget)
{
    // The rows call through these pointers unchecked, so a wrong panel class has to stop the test
    // here.
    ASSERT_NE(analysis(), nullptr);
    ASSERT_NE(thermal(), nullptr);
    ASSERT_NE(ptz(), nullptr);
    // The spy and the log live outside the loop and are not reset between rows. A count of 1
    // therefore means once over the whole run so far, and a second row causing the same signal or
    // log line would upset the check.
    QSignalSpy lock(control, &WOP_control::SignalbtnLock);
    LogCapture log;
    // Order matters for some rows. Leaving fake full screen says something only because the row
    // before it has hidden the info area. The idle auto focus row relies on the reset in the loop
    // to stop the window that the row before it started.
    const std::vector<WiringCase> rows = {
        {"device list play", [](WiringFixture &f) { emit f.area()->deviceList()->playDevice(X); },
         [](WiringFixture &f) { return f.ctl(0)->currentDeviceIp() == X; }},
        {"device list play to window", [](WiringFixture &f) { emit f.area()->deviceList()->playDeviceToWnd(X, 3); },
         [](WiringFixture &f) { return f.ctl(3)->currentDeviceIp() == X && f.ctl(0)->currentDeviceIp().isEmpty(); }},
        {"thermal auto focus reaches the started active window",
         [](WiringFixture &f) { f.control->playDevice(X); emit f.thermal()->signal_FocusAuto(); },
         [](WiringFixture &f) { return f.ctl(0)->calls.count("AutoFocus") == 1; }},
        {"thermal auto focus with an idle active window does nothing",
         [](WiringFixture &f) { emit f.thermal()->signal_FocusAuto(); },
         [](WiringFixture &f) { return f.ctl(0)->calls.count("AutoFocus") == 0; }},
        {"tool bar spot tool", [](WiringFixture &f) { emit f.toolBar()->SelectPoint(); },
         [](WiringFixture &) { return QGraphicsSceneDraw::DrawTool == DrawSpot; }},
        {"tool bar circle tool", [](WiringFixture &f) { emit f.toolBar()->SelectCircle(); },
         [](WiringFixture &) { return QGraphicsSceneDraw::DrawTool == DrawCircle; }},
        {"tool bar hand tool", [](WiringFixture &f) { emit f.toolBar()->SelectHand(); },
         [](WiringFixture &) { return QGraphicsSceneDraw::DrawTool == DrawHand; }},
        {"tool bar close all", [](WiringFixture &f) { f.control->playDevice(X); emit f.toolBar()->CloseAllVideo(); },
         [](WiringFixture &f) { return f.ctl(0)->currentDeviceIp().isEmpty() && !f.control->isHistoryReplayActive(); }},
        {"tool bar lock relayed", [](WiringFixture &f) { emit f.toolBar()->SignalbtnLock(); },
         [&lock](WiringFixture &) { return lock.count() == 1; }},
        {"tool bar fake full screen", [](WiringFixture &f) { emit f.toolBar()->signal_EnterFakeFullScreen(true); },
         [](WiringFixture &f) { return f.page->mainLayout()->infoArea()->isHidden(); }},
        {"tool bar leaves fake full screen", [](WiringFixture &f) { emit f.toolBar()->signal_EnterFakeFullScreen(false); },
         [](WiringFixture &f) { return !f.page->mainLayout()->infoArea()->isHidden(); }},
        {"analysis capture all", [](WiringFixture &f) { emit f.analysis()->sigCaptureAllImage(); },
         [&log](WiringFixture &) { return log.count("slot_CaptureAllImage ------------------ ") == 1; }},
        {"analysis manual range", [](WiringFixture &f) { emit f.analysis()->signal_ManualRuler(80.0f, 20.0f); },
         [&log](WiringFixture &) { return log.count("Reruvere-VID:  slot_ManualRuler") == 1; }},
        {"grid saved file goes to the page's recent files",
         [](WiringFixture &f) { emit f.grid->signalAdd2History(QStringLiteral("/tmp/shot.jpg")); },
         [](WiringFixture &f) { return f.page->pendingFiles().contains("/tmp/shot.jpg"); }},
        {"managed devices reach the PTZ and ONVIF panels", [](WiringFixture &f) { f.control->setManagedDevices(f.control->managedDevices()); },
         [](WiringFixture &f) { return f.ptz()->received.contains("map " + X) && f.onvif()->received.contains("map " + X); }},
    };
    // EXPECT rather than ASSERT in the loop lets later rows run after a failure, and the trace
    // names the row that failed.
    for (const WiringCase &row : rows) {
        SCOPED_TRACE(row.name);
        // Closing comes before the clearing below, so calls that closing itself makes on the
        // windows are wiped too and cannot count for the row.
        control->CloseAllVideo();
        for (int i = 0; i < 4; ++i)
            ctl(i)->calls.clear();
        // SetUp has already handed the same map to the controller. Without this clearing the
        // managed-devices row could pass on an old "map" entry.
        ptz()->received.clear();
        onvif()->received.clear();
        row.emitSignal(*this);
        EXPECT_TRUE(row.effect(*this));
    }
}

// The page's own PTZ panel: its requests reach the controller.
struct RealPtzFixture : PageFixture
{
    // Replaces the ONVIF panel alone and leaves the PTZ factory as it is, so the cast in ptz() can
    // find a WidgetOnlinePreview_PTZcontrol.
    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        services.sidePanels.makeOnvifPanel = [](QWidget *p) { return new RecordingPtzPanel(p); };
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        map.insert(X, device(X, port()));
        control->setManagedDevices(map);
    }

    WidgetOnlinePreview_PTZcontrol *ptz()
    {
        return qobject_cast<WidgetOnlinePreview_PTZcontrol *>(page->mainLayout()->controlArea()->ptzPanel());
    }
};

// The same shape as WiringCase, but its functions take the fixture that holds the real PTZ panel.
struct RealPtzCase
{
    const char *name;
    std::function<void(RealPtzFixture &)> emitSignal;
    std::function<bool(RealPtzFixture &)> effect;
};

TEST_F(RealPtzFixture, PtzPanelRequestsReachTheController)
{
    ASSERT_NE(ptz(), nullptr);
    // Speed steps are divided by 63: step 63 gives 63/63 = 1.0 and step 0 gives 0.0. Both are
    // exact in a float, so == is enough here. The zero row follows the full-speed row and so shows
    // the value really changing.
    const std::vector<RealPtzCase> rows = {
        {"PTZ panel auto focus reaches the started active window",
         [](RealPtzFixture &f) { f.control->playDevice(X); emit f.ptz()->signal_FocusAuto(); },
         [](RealPtzFixture &f) { return f.ctl(0)->calls.count("AutoFocus") == 1; }},
        {"PTZ panel auto focus with an idle active window does nothing",
         [](RealPtzFixture &f) { emit f.ptz()->signal_FocusAuto(); },
         [](RealPtzFixture &f) { return f.ctl(0)->calls.count("AutoFocus") == 0; }},
        {"PTZ speed", [](RealPtzFixture &f) { emit f.ptz()->signalPtzSpeedChanged(63); },
         [](RealPtzFixture &f) { return f.control->ptzSpeed() == 1.0f; }},
        {"PTZ speed zero", [](RealPtzFixture &f) { emit f.ptz()->signalPtzSpeedChanged(0); },
         [](RealPtzFixture &f) { return f.control->ptzSpeed() == 0.0f; }},
    };
    for (const RealPtzCase &row : rows) {
        SCOPED_TRACE(row.name);
        // Stops what an earlier row played before the call records are cleared, so the idle row
        // starts with no device in the active window.
        control->CloseAllVideo();
        for (int i = 0; i < 4; ++i)
            ctl(i)->calls.clear();
        row.emitSignal(*this);
        EXPECT_TRUE(row.effect(*this));
    }
}

TEST_F(WiringFixture, DeviceListFillsInIpTextOrderWithAliasOverModel)
{
    WidgetOnlinePreview_DeviceList *list = area()->deviceList();
    // The last two arguments of device() are the alias and the model. "Gate" has an alias and
    // shows it, while the other two have an empty alias and fall back to their model.
    WOP_control::DeviceMap map;
    // Added out of order; "10." sorts before "192.168.1.20", which sorts before "192.168.1.3".
    map.insert(QStringLiteral("192.168.1.3"), device(QStringLiteral("192.168.1.3"), 554, 1, 0, QStringLiteral("Gate")));
    map.insert(QStringLiteral("192.168.1.20"), device(QStringLiteral("192.168.1.20"), 554, 1, 0, QString(), QStringLiteral("TC384")));
    map.insert(QStringLiteral("10.0.0.5"), device(QStringLiteral("10.0.0.5"), 554, 1, 0, QString(), QStringLiteral("TC640")));
    control->setManagedDevices(map);
    area()->refreshButton()->click(); // the hidden refresh button rebuilds the list
    struct Row
    {
        QString ip, name;
    };
    const Row expected[] = {{"10.0.0.5", "TC640"}, {"192.168.1.20", "TC384"}, {"192.168.1.3", "Gate"}};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        WidgetOnlinePreview_DeviceListItem *item = list->itemAt(n);
        // Fatal, because the checks below call through item.
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->isHidden());
        EXPECT_EQ(item->index(), n);
        EXPECT_EQ(item->ipAddress(), expected[n].ip);
        EXPECT_EQ(item->deviceName(), expected[n].name);
    }

    // A shorter map hides the surplus; an empty one hides all.
    map.remove(QStringLiteral("10.0.0.5"));
    map.remove(QStringLiteral("192.168.1.3"));
    control->setManagedDevices(map);
    // Calls the fill directly instead of clicking the button. Setting the map alone is not relied
    // on to redraw the list.
    control->fillDeviceList();
    EXPECT_FALSE(list->itemAt(0)->isHidden());
    EXPECT_EQ(list->itemAt(0)->ipAddress(), "192.168.1.20");
    EXPECT_TRUE(list->itemAt(1)->isHidden());
    EXPECT_TRUE(list->itemAt(2)->isHidden());
    control->setManagedDevices({});
    control->fillDeviceList();
    for (int n = 0; n < 3; ++n)
        EXPECT_TRUE(list->itemAt(n)->isHidden()) << n;
}

TEST_F(WiringFixture, DeviceListFollowsTheRegistry)
{
    WidgetOnlinePreview_DeviceList *list = area()->deviceList();
    DeviceRegistry registry;
    control->followDevices(&registry);
    // Walks the rows until itemAt gives null and skips hidden ones on the way. A hidden row does
    // not end the walk, because surplus rows stay in the list.
    auto shown = [list] {
        QStringList ips;
        for (int n = 0; list->itemAt(n); ++n)
            if (!list->itemAt(n)->isHidden())
                ips << list->itemAt(n)->ipAddress();
        return ips;
    };
    // Kept in a variable so that its pointer can be compared with the one the controller hands
    // back.
    const PtrDeviceData gate = device(QStringLiteral("192.168.1.3"), 554, 1, 0, QStringLiteral("Gate"));
    // No refresh click and no fillDeviceList follow in this test: the registry's change has to
    // reach the list without help.
    registry.replaceAll({gate, device(QStringLiteral("10.0.0.5"), 554, 1, 0, QString(), QStringLiteral("TC640"))});
    EXPECT_EQ(shown(), (QStringList{"10.0.0.5", "192.168.1.3"}));
    // Compares pointers, not contents, so a copy of the record in the controller's map would fail.
    EXPECT_EQ(control->managedDevices().value(QStringLiteral("192.168.1.3")), gate) << "the records are shared";
    registry.remove(QStringLiteral("10.0.0.5"));
    EXPECT_EQ(shown(), QStringList{"192.168.1.3"});
    EXPECT_EQ(control->managedDevices().keys(), QStringList{"192.168.1.3"});
    {
        // The batch ends with the braces. Its destructor lets the collected changes out, so the
        // check for the new rows has to stand after the block.
        DeviceRegistry::Batch batch(registry);
        registry.add(device(QStringLiteral("10.0.0.9"), 554, 1, 0));
        registry.add(device(QStringLiteral("10.0.0.8"), 554, 1, 0));
        EXPECT_EQ(shown(), QStringList{"192.168.1.3"}) << "nothing is said inside a batch";
    }
    // Added as .9 then .8, shown as .8 then .9: the order comes from the address text, not from
    // the order of adding.
    EXPECT_EQ(shown(), (QStringList{"10.0.0.8", "10.0.0.9", "192.168.1.3"}));
    registry.replaceAll({});
    EXPECT_TRUE(shown().isEmpty());
}

// A window's event warning, from whichever thread its session logs it on, comes out of its
// session controller with the window's position, and the controller's signal is linked to
// the grid's alarm slot.
TEST_F(WiringFixture, EventWarningOfASessionReportsItsWindowToTheGrid)
{
    const uint8_t invade2[2] = {0x00, 0x10};
    // One spy per window, all attached before the first warning, so that a report from the wrong
    // window is caught as well.
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (int i = 0; i < 4; ++i)
        spies.push_back(std::make_unique<QSignalSpy>(ctl(i), &WOP_Control_videoPlayerContainer::signalAlarmVideoMax));
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Runs on a plain thread to stand for the session's side. It borrows invade2 and i by
        // reference or copy, which is sound because the thread is joined within the same pass.
        std::thread sessionSide([this, i, &invade2] { ctl(i)->pyranoThread()->logEventWarnings(invade2); });
        sessionSide.join();
        QSignalSpy &spy = *spies[size_t(i)];
        // The count is looked at first because wait() waits for the next emission. If the signal
        // had already come, waiting alone would run into the timeout.
        ASSERT_TRUE(spy.count() > 0 || spy.wait(30000));
        EXPECT_EQ(spy.count(), 1);
        EXPECT_EQ(spy.at(0).at(0).toInt(), i);
        // Counts add up over the passes: after window 1 has reported, windows 0 and 1 stand at 1,
        // and windows 2 and 3 still at 0.
        for (int j = 0; j < 4; ++j)
            EXPECT_EQ(spies[size_t(j)]->count(), j <= i ? 1 : 0) << "window " << j;
    }
    // disconnect returns true only if the connection existed, which makes it a probe for the link
    // to the grid. It also cuts the link, so it comes last.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(QObject::disconnect(ctl(i), &WOP_Control_videoPlayerContainer::signalAlarmVideoMax, grid,
                                        &WidgetOnlinePreview_multiVideo::slotAlarmVideoMax))
            << "window " << i;
}

} // namespace

#include "test_controller_wiring.moc"
