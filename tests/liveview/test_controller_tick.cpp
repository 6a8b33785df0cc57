// Live-view controller: the once-a-second tick driven directly. The deletion and time-sync
// countdowns live for the whole program, so the tests run in this order in one process.
#include "OnvifStripView.h"
#include "PtzPanelView.h"
#include "CaptureFileNames.h"
#include "ControllerPageSupport.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "WidgetOnlinePreview_ControlArea.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ProArea.h"
#include "WidgetOnlinePreview_ThermalControl.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTemporaryDir>

using namespace ControllerTest;

// The PTZ panel and ONVIF strip of their own subsystem, recording what the tick tells them.
class TickPanel : public QWidget, public PtzPanelView, public OnvifStripView
{
    Q_OBJECT
public:
    using DeviceMap = QMap<QString, PtrDeviceData>;
    explicit TickPanel(QWidget *parent) : QWidget(parent) {}
    // The entries stand in call order, and tests compare the whole list, so a missing, repeated or
    // reordered call fails.
    QStringList received;

signals:
    void signal_DoCruise(int path, bool start);
    void signal_StopAll_GuiDao();

public slots:
    // Device maps are accepted without an entry, so handing devices to the controller does not
    // disturb the expected lists.
    void SetDeviceDataMap(const DeviceMap &) override {}
    void UpdatePtzInfo(QString ip, QObject *) override { received << "info " + ip; }
    void SetDeviceConnected(int on) override { received << QStringLiteral("connected %1").arg(on); }
    void slot_DoCruise(int, bool) {}
    void slot_StopAll_GuiDao() {}
    void ShowIfAllowed() override
    {
        // The call is recorded and always obeyed, so a test can check both that it came and that
        // the panel is no longer hidden.
        received << "ShowIfAllowed";
        show();
    }
    void SetDeviceIp(const QString &ip) override { received << "ip " + ip; }
};

namespace {

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

const QString kReady = QStringLiteral("Reruvere-VID: ready delete old pic dir----------------------");
// The text ends before the outcome, so counting it alone finds finished folders whatever the
// result, while appending "true" narrows the count to that outcome.
const QString kFinish = QStringLiteral("Reruvere-VID: Finish Delete OldPicDir ");

// Day folders k days back from a fixed noon, so that no test crosses midnight.
struct PictureRoot
{
    QTemporaryDir dir;
    const QDateTime noon{QDate(2026, 6, 15), QTime(12, 0)};
    PictureRoot()
    {
        // The lambda holds its own copy of the time and so does not depend on this object's
        // lifetime.
        setCaptureClock([t = noon] { return t; });
        defaultImgPath = dir.path();
        // Publishing comes after the assignment so that the published settings include the new
        // path.
        ProgramSettings::publish();
    }
    // An empty clock replaces the fixed one, so the frozen noon does not reach into the next test.
    ~PictureRoot() { setCaptureClock({}); }
    // Names are year, month and day without separators: day(7) is 20260608 and day(100) is
    // 20260307.
    QString day(int k) const { return dir.filePath(noon.addDays(-k).toString("yyyyMMdd")); }
    void make(int k, int files = 1) const
    {
        // The pictures lie one level below the day folder, so deleting a day has to work
        // recursively.
        QDir().mkpath(day(k) + "/sub");
        for (int i = 0; i < files; ++i) {
            QFile f(day(k) + QStringLiteral("/sub/p%1.jpg").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write("jpg");
        }
    }
};

struct TickFixture : PageFixture
{
    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        // The factories must be in place before PageFixture::SetUp, which builds the page and its
        // panels.
        services.sidePanels.makePtzPanel = [](QWidget *p) { return new TickPanel(p); };
        services.sidePanels.makeOnvifPanel = [](QWidget *p) { return new TickPanel(p); };
        // Both switches are globals. Turning them off here keeps ticks from deleting or
        // synchronising until a test asks for it.
        EnableDeletePicturesDays = false;
        autoSyncWithPcTime = false;
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        map.insert(QStringLiteral("127.0.0.11"), device(QStringLiteral("127.0.0.11"), port()));
        control->setManagedDevices(map);
    }
    void TearDown() override
    {
        // The page is taken down first, and the switches are reset after it for whichever test
        // follows.
        PageFixture::TearDown();
        EnableDeletePicturesDays = false;
        autoSyncWithPcTime = false;
    }
    WidgetOnlinePreview_ControlArea *area() { return page->mainLayout()->controlArea(); }
    // The cast gives null if the page holds another kind of panel; the test asserts this before
    // using it. The pointer is fetched anew each time and is valid only as long as the page.
    TickPanel *ptz() { return qobject_cast<TickPanel *>(area()->ptzPanel()); }
    TickPanel *onvif() { return qobject_cast<TickPanel *>(area()->onvifPanel()); }
    QWidget *thermal() { return area()->thermalPanel(); }
};

TEST_F(TickFixture, OldPictureFoldersGoAtTheNinthTickThenEverySixtieth)
{
    PictureRoot root;
    // The ages sit on both sides of the two limits: 6 and 7 around the configured number of days,
    // 100 and 101 around the upper one. Of these nine, 7, 8, 30 and 100 must go, which is the
    // count of 4 awaited below.
    const int days[] = {0, 3, 6, 7, 8, 30, 100, 101, 150};
    for (int k : days)
        root.make(k);
    // A folder whose name is not a date must survive, whatever its age.
    QDir().mkpath(root.dir.filePath("misc"));
    DeletePicturesDays = 7;
    ProgramSettings::publish();
    EnableDeletePicturesDays = true;
    LogCapture log;
    int expected = 0;
    for (int tick = 1; tick <= 130; ++tick) {
        control->timerTick();
        if (tick == 9 || tick == 69 || tick == 129)
            ++expected;
        // The start message may arrive after the tick returns, so the test first waits for the
        // expected count; the exact comparison that follows then catches a deletion too many.
        ASSERT_TRUE(LiveviewTest::waitFor([&] { return log.count(kReady) >= expected; })) << tick;
        EXPECT_EQ(log.count(kReady), expected) << tick;
        if (tick == 9) {
            // The folders are examined after all four have been reported finished, since the start
            // message alone says nothing about the disk.
            ASSERT_TRUE(LiveviewTest::waitFor([&] { return log.count(kFinish) == 4; }));
            for (int k : days)
                EXPECT_EQ(QFileInfo(root.day(k)).isDir(), k < 7 || k > 100) << k;
            EXPECT_TRUE(QFileInfo(root.dir.filePath("misc")).isDir());
        }
    }
    // Switched off, the countdown stands still.
    EnableDeletePicturesDays = false;
    // Seventy ticks are more than a full period of 60, so a countdown that still ran would start a
    // fourth deletion.
    for (int tick = 0; tick < 70; ++tick)
        control->timerTick();
    LiveviewTest::spin(200); // negative check: no deletion starts meanwhile
    EXPECT_EQ(log.count(kReady), 3);
}

// The countdown now stands at 58 - 1 = 57 after tick 130 (deletion at 129, one decrement).
TEST_F(TickFixture, DestructionWaitsForARunningDeletion)
{
    PictureRoot root;
    // Ages 7 to 100 make 94 folders with 40 files each, 3,760 in all, enough work for the deletion
    // to be still running when the page is destroyed.
    for (int k = 7; k <= 100; ++k)
        root.make(k, 40);
    DeletePicturesDays = 7;
    ProgramSettings::publish();
    EnableDeletePicturesDays = true;
    LogCapture log;
    // With 57 left on the countdown, 60 ticks are enough to reach the deletion. The loop stops at
    // the first start message, so no second deletion begins.
    for (int tick = 0; tick < 60 && log.count(kReady) == 0; ++tick) {
        control->timerTick();
        // The result is ignored on purpose: this is a short pause for the message to arrive, and
        // most rounds are expected to run out.
        LiveviewTest::waitFor([&] { return log.count(kReady) > 0; }, 50);
    }
    ASSERT_TRUE(LiveviewTest::waitFor([&] { return log.count(kReady) == 1; }));
    page.reset(); // the controller goes with its page while its deletion runs
    // There is no waiting here. All 94 folders must be reported by the time the reset returns,
    // which shows that the destructor waited for the work.
    EXPECT_EQ(log.count(kFinish + "true"), 94);
    for (int k = 7; k <= 100; ++k)
        EXPECT_FALSE(QFileInfo(root.day(k)).exists()) << k;
}

TEST_F(TickFixture, PanelsFollowTheActiveWindow)
{
    ASSERT_NE(ptz(), nullptr);
    ASSERT_NE(onvif(), nullptr);
    auto *analysis = qobject_cast<WidgetOnlinePreview_ProArea *>(page->mainLayout()->infoArea());
    ASSERT_NE(analysis, nullptr);
    const QString ip = QStringLiteral("127.0.0.11");

    struct Case
    {
        const char *name;
        bool play, connected;
        bool ptzEnabled, thermalEnabled, thermalButton, onvifButton, onvifPanel;
        QStringList ptzReceived, onvifReceived;
    };
    // The rows build on each other: the last repeats the first after a connected camera, to show
    // that the panels are switched back. With a stream but no connection the ONVIF button and
    // strip are offered; once connected, the thermal button and panel take their place.
    const Case cases[] = {
        {"idle", false, false, false, false, false, false, false, {"connected 0"}, {}},
        {"stream only", true, false, true, false, false, true, true, {"info " + ip, "connected 0"},
         {"ShowIfAllowed", "ip " + ip}},
        {"connected", true, true, true, true, true, false, false, {"info " + ip, "connected 1"}, {}},
        {"idle again", false, false, false, false, false, false, false, {"connected 0"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from closed windows, because a second play request for the device
        // already in the active window would stop it.
        control->CloseAllVideo();
        if (c.play)
            control->playDevice(ip);
        // The connection state is set by hand after the play request, so stream and connection can
        // be combined freely.
        ctl(0)->connected = c.connected;
        // The records are cleared after playing, so that they hold what the single update below
        // sends.
        ptz()->received.clear();
        onvif()->received.clear();
        // The strip was shown by an earlier row and is hidden again, so that finding it shown
        // means this update did it.
        onvif()->hide();
        control->SlotUpdateMt2Gui();
        EXPECT_EQ(ptz()->isEnabled(), c.ptzEnabled);
        EXPECT_EQ(thermal()->isEnabled(), c.thermalEnabled);
        // isHidden reads the widget's own state, whereas isVisible would also depend on the page
        // being on screen.
        EXPECT_EQ(!area()->thermalButton()->isHidden(), c.thermalButton);
        EXPECT_EQ(!area()->onvifButton()->isHidden(), c.onvifButton);
        EXPECT_EQ(!onvif()->isHidden(), c.onvifPanel);
        EXPECT_EQ(ptz()->received, c.ptzReceived);
        EXPECT_EQ(onvif()->received, c.onvifReceived);
    }
}

// The live view's own PTZ panel: it follows the active window at each tick and its commands
// reach the controller.
struct RealPtzFixture : PageFixture
{
    void SetUp() override
    {
        ASSERT_TRUE(privateNetwork) << "needs a network namespace of its own (root)";
        // The ONVIF factory alone is replaced, so the PTZ panel is the page's own one.
        services.sidePanels.makeOnvifPanel = [](QWidget *p) { return new TickPanel(p); };
        EnableDeletePicturesDays = false;
        autoSyncWithPcTime = false;
        PageFixture::SetUp();
        WOP_control::DeviceMap map;
        for (const char *ip : {"127.0.0.11", "127.0.0.12"})
            map.insert(QString::fromLatin1(ip), device(QString::fromLatin1(ip), port()));
        control->setManagedDevices(map);
    }
    WidgetOnlinePreview_PTZcontrol *ptz()
    {
        return qobject_cast<WidgetOnlinePreview_PTZcontrol *>(page->mainLayout()->controlArea()->ptzPanel());
    }
};

TEST_F(RealPtzFixture, PanelFollowsTheActiveWindowAndReachesTheController)
{
    ASSERT_NE(ptz(), nullptr);
    const QString ip = QStringLiteral("127.0.0.11");
    control->SlotUpdateMt2Gui();
    EXPECT_FALSE(ptz()->isEnabled());
    EXPECT_TRUE(ptz()->currentDeviceIp().isEmpty());

    control->playDevice(ip);
    // The camera plays but its connection is down, the state in which moves must go by ONVIF.
    ctl(0)->connected = false;
    control->SlotUpdateMt2Gui();
    EXPECT_TRUE(ptz()->isEnabled());
    EXPECT_EQ(ptz()->currentDeviceIp(), ip);
    EXPECT_FALSE(ptz()->isDeviceConnected());

    // With the link down the panel's moves take the ONVIF route through the controller.
    LogCapture log;
    // The button is found by its object name, so renaming it in the panel breaks this lookup.
    auto *left = ptz()->findChild<QAbstractButton *>("_btnPtzLeft");
    ptz()->show();
    // Press and release are sent separately because each has its own command: the press starts the
    // move and the release stops it.
    QTest::mousePress(left, Qt::LeftButton, Qt::NoModifier, left->rect().center());
    QTest::mouseRelease(left, Qt::LeftButton, Qt::NoModifier, left->rect().center());
    EXPECT_EQ(log.count("Reruvere-VID: Onvif Cmd: PTZ_Left"), 1);
    EXPECT_EQ(log.count("Reruvere-VID: Onvif Cmd: PTZ_Stop"), 1);
    ptz()->findChild<QAbstractButton *>("_btnSpeedIncrease")->click();
    // One click on the increase button must reach the controller as 32 / 63, about 0.508; the
    // speed is a fraction, not the step number.
    EXPECT_FLOAT_EQ(control->ptzSpeed(), 32.0f / 63.0f);

    // The flag changes while the same stream keeps playing, so the next update alone must carry
    // the new state to the panel.
    ctl(0)->connected = true;
    control->SlotUpdateMt2Gui();
    EXPECT_TRUE(ptz()->isDeviceConnected());
    control->CloseAllVideo();
    control->SlotUpdateMt2Gui();
    EXPECT_FALSE(ptz()->isEnabled());
    EXPECT_EQ(ptz()->currentDeviceIp(), ip) << "the camera stays current while no window plays";
}

} // namespace

#include "test_controller_tick.moc"
