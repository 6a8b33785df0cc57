// The administrator panel on the live view of four cameras (camera simulators and GStreamer's
// RTSP server in a network namespace of the test's own): every button reaches the cameras of
// the running windows, a stopped window's camera gets nothing.
#include "CamSim.h"
#include "CommandCodes.h"
#include "ControllerPageSupport.h"
#include "LiveViewToolOpeners.h"
#include "ProgramSettings.h"
#include "RemoteconfigTestSupport.h"
#include "RtspPeerProcess.h"
#include "WidgetAdministrator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using LiveviewTest::waitFor;
using ToolsTest::child;

const bool privateNetwork = LiveviewTest::enterPrivateNetwork();

constexpr uint32_t kShowGrayAndPot = 0x2767;

// What the panel's buttons send.
const uint32_t kAdminCommands[] = {COMMAND_EMISSIVITY, COMMAND_BK_TEMPER, COMMAND_DISTANT, COMMAND_SET_MT_ALL_PARAMETER,
                                   COMMAND_SET_MT_STALL, kShowGrayAndPot, COMMAND_DOZERO, COMMAND_SET_REBOOT};

float floatAt(const QByteArray &bytes, int offset)
{
    float v = 0;
    if (bytes.size() >= offset + 4)
        std::memcpy(&v, bytes.constData() + offset, 4);
    return v;
}

QByteArray payload(const QJsonObject &r) { return QByteArray::fromHex(r.value("payload").toString().toLatin1()); }

class AdminCameras : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!privateNetwork)
            GTEST_SKIP() << "no network namespace (needs root)";
        language = s_LanguageType;
        UseLast = false;
        const LiveViewServices services = LiveviewTest::programServices();
        page = std::make_unique<WidgetOnlinePreview>(nullptr, &services);
        control = page->wopControl();
        page->mainLayout()->videoGrid()->ChangeGridLayout(1); // two by two
        LiveViewToolOpeners::install(control);
        WOP_control::DeviceMap devices;
        for (int i = 0; i < 4; ++i) {
            const QString ip = QString("127.0.0.%1").arg(11 + i);
            records << dir.filePath(QString("cam%1.jsonl").arg(i));
            sims.push_back(std::make_unique<CamSim>());
            QDir(dir.path()).mkpath(QString::number(i));
            const int port = sims.back()->startCommand(LiveviewTest::camsimArgs(records.last())
                                                       + QStringList{"--host", ip, "--collect-firmware", dir.filePath(QString::number(i))});
            ASSERT_GT(port, 0);
            // Each camera its own address: a window closes any other window playing its address.
            peers.push_back(std::make_unique<RtspPeerProcess>());
            ASSERT_TRUE(peers.back()->start({"--auth", "digest", "--password", LiveviewTest::kPassword, "--no-audio",
                                             "--host", ip}))
                << peers.back()->error().toStdString();
            PtrDeviceData d = ControllerTest::device(ip, peers.back()->port());
            d->password = LiveviewTest::kPassword;
            d->setCommandPort(port);
            devices.insert(ip, d);
        }
        control->setManagedDevices(devices);
        for (int i = 0; i < 4; ++i)
            control->playDeviceToWnd(QString("127.0.0.%1").arg(11 + i), i);
        ASSERT_TRUE(waitFor([&] {
            for (int i = 0; i < 4; ++i)
                if (!controller(i) || !controller(i)->isCommandChannelCamera() || !controller(i)->isStreamStarted())
                    return false;
            return true;
        }, 120000));
        // The fourth window stops: its camera must hear nothing from the panel.
        controller(3)->StopVideo();
        ASSERT_TRUE(waitFor([&] { return !controller(3)->isSessionRunning(); }));
        // Counted per command: the stopped window's closing session may still send its own
        // requests for a while, none of them the panel's.
        for (uint32_t code : kAdminCommands)
            stoppedCounts << got(3, code).size();

        s_LanguageType = Lan_Chinese;
        control->showWidget_Administrator();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *a = qobject_cast<WidgetAdministrator *>(w); a && a->isVisible())
                panel = a;
        ASSERT_NE(panel.data(), nullptr);
    }
    void TearDown() override
    {
        s_LanguageType = language;
        if (panel)
            panel->close();
        if (page)
            control->CloseAlllVideo_AndRememberHistory();
        page.reset();
    }
    WOP_Control_videoPlayerContainer *controller(int i) const
    {
        auto *w = page->mainLayout()->videoGrid()->GetVideo(i);
        return w ? dynamic_cast<WOP_Control_videoPlayerContainer *>(w->controller()) : nullptr;
    }
    QList<QJsonObject> got(int camera, uint32_t code) const { return CamSim::commandRequests(records[camera], code); }
    // Every running camera gets `code` once more than it had; the stopped one nothing.
    void expectAtRunningCameras(uint32_t code, const std::function<void()> &act, const QByteArray &body = QByteArray())
    {
        QList<int> before;
        for (int i = 0; i < 3; ++i)
            before << got(i, code).size();
        act();
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(waitFor([&] { return got(i, code).size() > before[i]; }, 30000)) << std::hex << code << " camera " << i;
            if (!body.isNull() && got(i, code).size() > before[i]) {
                EXPECT_EQ(payload(got(i, code).last()).toHex(), body.toHex()) << std::hex << code;
            }
        }
    }
    // The firmware file camsim collected on camera i's newest command connection.
    QString latestCollected(int camera) const
    {
        const QDir folder(dir.filePath(QString::number(camera)));
        QString newest;
        int newestNumber = 0;
        for (const QString &name : folder.entryList({"firmware-*.bin"}, QDir::Files)) {
            const int n = name.mid(9, name.size() - 13).toInt();
            if (n > newestNumber) {
                newestNumber = n;
                newest = folder.filePath(name);
            }
        }
        return newest;
    }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(panel, name), Qt::LeftButton); }

    int32_t language = 0;
    std::vector<std::unique_ptr<RtspPeerProcess>> peers;
    QTemporaryDir dir;
    QStringList records;
    std::vector<std::unique_ptr<CamSim>> sims;
    std::unique_ptr<WidgetOnlinePreview> page;
    WOP_control *control = nullptr;
    QPointer<WidgetAdministrator> panel;
    QList<int> stoppedCounts; // per command of kAdminCommands, when the fourth window stopped
};

} // namespace

TEST_F(AdminCameras, EveryButtonReachesTheRunningCamerasOnly)
{
    // Set all: emissivity, reflected temperature and distance one by one, then all three.
    expectAtRunningCameras(COMMAND_SET_MT_ALL_PARAMETER, [&] { click("_btnOnClickSet"); });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QList<qint64> order;
        for (const QJsonObject &r : CamSim::commandRequests(records[i]))
            if (const qint64 c = qint64(r.value("code").toDouble());
                c == COMMAND_EMISSIVITY || c == COMMAND_BK_TEMPER || c == COMMAND_DISTANT || c == COMMAND_SET_MT_ALL_PARAMETER)
                order << c;
        ASSERT_GE(order.size(), 4);
        EXPECT_EQ(order.mid(order.size() - 4), (QList<qint64>{COMMAND_EMISSIVITY, COMMAND_BK_TEMPER, COMMAND_DISTANT,
                                                             COMMAND_SET_MT_ALL_PARAMETER}));
        EXPECT_FLOAT_EQ(floatAt(payload(got(i, COMMAND_EMISSIVITY).last()), 0), 0.97f);
        EXPECT_FLOAT_EQ(floatAt(payload(got(i, COMMAND_BK_TEMPER).last()), 0), 30.0f);
    }
    // A decimal comma sends nothing.
    QList<int> counts;
    for (int i = 0; i < 3; ++i)
        counts << got(i, COMMAND_SET_MT_ALL_PARAMETER).size();
    child<QLineEdit>(panel, "lineEditEmissivity")->setText("0,97");
    click("_btnOnClickSet");
    LiveviewTest::spin(500); // negative check: nothing is sent meanwhile
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got(i, COMMAND_SET_MT_ALL_PARAMETER).size(), counts[i]);

    child<QComboBox>(panel, "comboBoxStall")->setCurrentIndex(1);
    expectAtRunningCameras(COMMAND_SET_MT_STALL, [&] { click("_btnOnClickSetStall"); }, QByteArray("\x01", 1));
    expectAtRunningCameras(kShowGrayAndPot, [&] { click("_btnShowGrayAndPot"); });
    expectAtRunningCameras(COMMAND_DOZERO, [&] { click("_btnOnClickDoZero"); });
    expectAtRunningCameras(COMMAND_SET_REBOOT, [&] { click("_btnOnClickReboot"); });
    LiveviewTest::spin(300); // negative check: the stopped camera gets none of them meanwhile
    for (size_t k = 0; k < std::size(kAdminCommands); ++k)
        EXPECT_EQ(got(3, kAdminCommands[k]).size(), stoppedCounts[int(k)]) << std::hex << kAdminCommands[k];
}

// The firmware goes through the page's fan-out: every running window's command channel.
TEST_F(AdminCameras, FirmwareReachesTheRunningCamerasWhole)
{
    AdministratorTiming fast;
    fast.rawChunkPauseMs = fast.rawMegabytePauseMs = 0;
    panel->setTiming(fast);
    const QByteArray image = ToolsTest::rawFirmware(1600000);
    const QString path = dir.filePath("camera.img");
    ASSERT_TRUE(ToolsTest::writeFile(path, image));
    QSignalSpy ended(panel.data(), &WidgetAdministrator::upgradeEnded);
    panel->upgradeFile(path);
    ASSERT_TRUE(waitFor([&] { return ended.size() == 1; }));
    const QByteArray want = QCryptographicHash::hash(image, QCryptographicHash::Sha256);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The channel's latest connection carries the image (a loaded machine may have made
        // the channel reconnect before the upgrade started).
        QString collected;
        ASSERT_TRUE(waitFor([&] {
            collected = latestCollected(i);
            return !collected.isEmpty() && QFileInfo(collected).size() >= image.size();
        }, 30000));
        QFile f(collected);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), want);
    }
    EXPECT_TRUE(QDir(dir.filePath("3")).entryList(QDir::Files).isEmpty());
}

TEST_F(AdminCameras, DebugTextFollowsTheCheckBoxInEveryWindow)
{
    auto *box = child<QCheckBox>(panel, "checkBoxShowDebugOSD");
    for (bool on : {true, false}) {
        QTest::mouseClick(box, Qt::LeftButton);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(controller(i)->overlayDialog()->isPrivateOsdHidden(), !on) << i;
    }
}
