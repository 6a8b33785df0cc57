// The thermal radar page and its controller against the camera simulator: the time-stamp
// request once the command channel connects, zero and palette, play twice (the closing
// request before the channel stops), cameras that cannot play leave the page idle, the
// device list follows the registry, and a stop while the stream is still in its dialogue.
#include "DeviceRegistry.h"
#include "HaiSiTcpThead.h"
#include "LogCapture.h"
#include "ProgramSettings.h"
#include "RadarTestSupport.h"
#include "TempAppDir.h"
#include "WTR_Control.h"
#include "WidgetPanoramicImage.h"
#include "WidgetThermalRadar.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

using namespace RadarTest;

namespace {

// A port with nothing listening: the stream's player finds no camera and waits.
int closedPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

struct Fixture
{
    TempAppDir appDir;
    QTemporaryDir dir;
    CamSim sim;
    int commandPort = 0;
    WidgetThermalRadar page;
    QString record() const { return dir.filePath("record.jsonl"); }
    bool startCamera()
    {
        commandPort = sim.startCommand({"--host", "127.0.0.1", "--port", "0", "--record", record()});
        return commandPort > 0;
    }
    void setDevices(const QMap<QString, PtrDeviceData> &devices)
    {
        page.control()->setManagedDevices(devices);
        page.control()->refreshDeviceList();
    }
    void choose(const QString &address) { page.deviceList()->setCurrentText(address); }
    bool idle() const
    {
        return !page.control()->isPlaying() && page.playButton()->text() == QStringLiteral("播放")
            && page.findChild<QGroupBox *>("_groupBoxGrid")->isEnabled();
    }
    int countOf(const QString &entry) const { return requestLog(record()).count(entry); }
};

} // namespace

class WtrControl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AiMt = false;
        ProgramSettings::publish(); // as the GUI thread does after a change
    }
    void TearDown() override { resetProgramSettings(); }
};

TEST_F(WtrControl, PlayZeroPaletteAndCloseReachTheCamera)
{
    Fixture f;
    ASSERT_TRUE(f.startCamera());
    f.setDevices({{"127.0.0.1", radarDevice("127.0.0.1", f.commandPort, closedPort())},
                  {"127.0.0.9", radarDevice("127.0.0.9", 1, closedPort())}});
    ASSERT_EQ(f.page.deviceList()->count(), 2);
    EXPECT_EQ(f.page.deviceList()->itemText(0), "127.0.0.1");
    f.choose("127.0.0.1");

    f.page.playButton()->click();
    EXPECT_EQ(f.page.playButton()->text(), QStringLiteral("关闭"));
    EXPECT_FALSE(f.page.findChild<QGroupBox *>("_groupBoxGrid")->isEnabled());
    EXPECT_TRUE(f.page.control()->isPlaying());
    ASSERT_TRUE(waitFor([&] { return f.countOf("80000041:01") >= 1; })) << requestLog(f.record()).join(' ').toStdString();

    f.page.findChild<QPushButton *>("_btnDoZero")->click();
    f.page.findChild<QComboBox *>("_cbPseudoColor")->setCurrentIndex(3); // "Rainbow"
    ASSERT_TRUE(waitFor([&] { return f.countOf("2719:") == 1 && f.countOf("2714:03") == 1; }))
        << requestLog(f.record()).join(' ').toStdString();
    EXPECT_EQ(f.page.findChild<QComboBox *>("_cbPseudoColor")->currentText(), "Rainbow");

    f.page.playButton()->click(); // close
    EXPECT_TRUE(f.idle());
    EXPECT_FALSE(f.page.control()->commandChannel().isRunning());
    const QStringList log = requestLog(f.record());
    ASSERT_TRUE(waitFor([&] { return f.countOf("80000041:00") == 1; })) << log.join(' ').toStdString();
    const QStringList after = requestLog(f.record());
    EXPECT_EQ(after.count("80000041:01"), 1) << "once per connection";
    EXPECT_EQ(after.lastIndexOf("80000041:00"), after.size() - 1) << "the closing request is the last";
    EXPECT_GT(after.indexOf("80000041:00"), after.indexOf("80000041:01"));
}

TEST_F(WtrControl, CamerasThatCannotPlayLeaveThePageIdle)
{
    struct Case
    {
        const char *name;
        QString address;
        bool withChannel;
    } cases[] = {
        {"address not in the map", "127.0.0.77", true},
        {"device without channels", "127.0.0.1", false},
        {"empty choice", "", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.setDevices({{"127.0.0.1", radarDevice("127.0.0.1", 1, closedPort(), c.withChannel)}});
        if (c.address.isEmpty())
            f.page.deviceList()->clear();
        else if (f.page.deviceList()->findText(c.address) < 0)
            f.page.deviceList()->addItem(c.address); // a stale entry the map no longer holds
        f.choose(c.address);
        f.page.playButton()->click();
        EXPECT_TRUE(f.idle());
        EXPECT_FALSE(f.page.control()->streamThread().isRunning());
        // The next press tries again (and stays idle), it does not "stop".
        f.page.playButton()->click();
        EXPECT_TRUE(f.idle());
    }
}

TEST_F(WtrControl, HubRefreshKeepsTheKeyOrder)
{
    Fixture f;
    f.setDevices({{"127.0.0.3", radarDevice("127.0.0.3", 1, 2)},
                  {"127.0.0.10", radarDevice("127.0.0.10", 1, 2)},
                  {"127.0.0.2", radarDevice("127.0.0.2", 1, 2)}});
    QStringList shown;
    for (int i = 0; i < f.page.deviceList()->count(); ++i)
        shown << f.page.deviceList()->itemText(i);
    EXPECT_EQ(shown, QStringList({"127.0.0.10", "127.0.0.2", "127.0.0.3"}));
    f.setDevices({});
    EXPECT_EQ(f.page.deviceList()->count(), 0);
}

TEST_F(WtrControl, DeviceListFollowsTheRegistry)
{
    Fixture f;
    DeviceRegistry registry;
    f.page.control()->followDevices(&registry);
    auto shown = [&f] {
        QStringList ips;
        for (int i = 0; i < f.page.deviceList()->count(); ++i)
            ips << f.page.deviceList()->itemText(i);
        return ips;
    };
    registry.replaceAll({radarDevice("127.0.0.7", 1, 2), radarDevice("127.0.0.5", 1, 2)});
    EXPECT_EQ(shown(), (QStringList{"127.0.0.5", "127.0.0.7"}));
    registry.remove("127.0.0.5");
    EXPECT_EQ(shown(), QStringList{"127.0.0.7"});
    // The controller plays from the registry's map too: a removed address leaves it idle.
    f.page.deviceList()->addItem("127.0.0.5");
    f.choose("127.0.0.5");
    f.page.playButton()->click();
    EXPECT_TRUE(f.idle());
    registry.add(radarDevice("127.0.0.6", 1, 2));
    // Each change refills the list, so the stale entry is gone.
    EXPECT_EQ(shown(), (QStringList{"127.0.0.6", "127.0.0.7"}));
    {
        DeviceRegistry::Batch batch(registry);
        registry.remove("127.0.0.7");
        registry.add(radarDevice("127.0.0.8", 1, 2));
        EXPECT_EQ(shown(), (QStringList{"127.0.0.6", "127.0.0.7"})) << "nothing is said inside a batch";
    }
    EXPECT_EQ(shown(), (QStringList{"127.0.0.6", "127.0.0.8"}));
    registry.replaceAll({});
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(WtrControl, StopDuringTheStreamDialogueReturnsAndThePageRepaints)
{
    // A listener that never answers: the player connects and waits in its RTSP dialogue.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    Fixture f;
    f.page.resize(1310, 524);
    f.page.show();
    f.setDevices({{"127.0.0.1", radarDevice("127.0.0.1", closedPort(), silent.serverPort())}});
    f.choose("127.0.0.1");
    LogCapture log;
    f.page.playButton()->click();
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections() || silent.waitForNewConnection(5); }));
    ASSERT_TRUE(waitFor([&] { return log.contains("Reruvere-VID: Init Success Ready Play"); }));
    f.page.playButton()->click(); // close while the dialogue waits
    EXPECT_TRUE(f.idle());
    EXPECT_TRUE(log.contains("Leave KRtspThread"));
    PaintCounter counter;
    f.page.panorama()->installEventFilter(&counter);
    f.page.panorama()->update();
    EXPECT_TRUE(waitFor([&] { return counter.paints > 0; }));
}

namespace {

// A port whose accept queue is full: the kernel drops further connection attempts, so a
// connect hangs as it does towards a camera whose network drops them.
struct FullBacklog
{
    int listener = -1;
    std::vector<int> fillers;
    int port = 0;
    ~FullBacklog()
    {
        for (int fd : fillers)
            ::close(fd);
        if (listener >= 0)
            ::close(listener);
    }
    int connectTo() const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<const sockaddr *>(&a), sizeof a);
        return fd;
    }
    bool make()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof a;
        if (::bind(listener, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || ::listen(listener, 0) != 0
            || ::getsockname(listener, reinterpret_cast<sockaddr *>(&a), &length) != 0)
            return false;
        port = ntohs(a.sin_port);
        for (int i = 0; i < 4; ++i)
            fillers.push_back(connectTo());
        // The queue is full once a further attempt stays unanswered.
        const int probe = connectTo();
        pollfd p{probe, POLLOUT, 0};
        const bool hangs = ::poll(&p, 1, 300) == 0;
        fillers.push_back(probe);
        return hangs;
    }
};

} // namespace

TEST_F(WtrControl, StopWhileTheCameraDropsConnectionAttemptsEndsBeforeThePlayerOpens)
{
    FullBacklog camera;
    ASSERT_TRUE(camera.make()) << "the accept queue should drop further connection attempts";
    Fixture f;
    f.page.resize(1310, 524);
    f.page.show();
    f.setDevices({{"127.0.0.1", radarDevice("127.0.0.1", closedPort(), camera.port)}});
    f.choose("127.0.0.1");
    LogCapture log;
    f.page.playButton()->click();
    ASSERT_TRUE(waitFor([&] { return log.contains("Reruvere-VID: Url "); }));
    f.page.playButton()->click(); // close while the camera's port does not answer
    EXPECT_TRUE(f.idle());
    EXPECT_TRUE(log.contains("Leave KRtspThread"));
    // The player's own probe cannot be interrupted: it was never reached. (A machine that
    // stalled past the probe's limit before the click sees the probe give up instead.)
    EXPECT_TRUE(!log.contains("Init Success Ready Play") || log.contains("radar stream not reachable"))
        << log.joined().toStdString();
    PaintCounter counter;
    f.page.panorama()->installEventFilter(&counter);
    f.page.panorama()->update();
    EXPECT_TRUE(waitFor([&] { return counter.paints > 0; }));
}
