// The maintenance page's firmware upgrade through the session's upgrade server against
// camsim with the upgrade capability: the image arrives byte-identical, the lock, the
// camera's result or the end of the count-down, the size limit, and a stop mid-transfer
// (also under ThreadSanitizer).
#include "MaintenanceTestSupport.h"
#include "UpgradePlan.h"
#include "UpgradeTcpThread.h"

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>

using namespace MaintenanceTest;

namespace {

constexpr uint32_t kBeginUpgrade = 0x8000001E, kStopUpgrade = 0x8000001F;
const char *const kLockedControls[] = {"_treeWidget", "_btnReStart", "_btnRestoreFactory", "_btnFullyRestoreFactory",
                                       "_btnImportConfigFile", "_btnExportConfigFile", "_btnRemoteUpgrade"};

// The seven controls as the lock leaves them: read in a slot queued right behind the dialog's.
struct LockProbe : QObject
{
    QList<bool> enabledWhenLocked;
    int locks = 0;
};

UpgradeTiming fastServer(int blockPauseMs)
{
    UpgradeTiming t;
    t.pollStepMs = 10;
    t.endPauseMs = 1;
    t.blockPauseMs = blockPauseMs;
    return t;
}

} // namespace

TEST(UpgradeServer, ImageArrivesWholeLocksAndEndsByTheCameraResult)
{
    struct Case
    {
        const char *status;
        int countDownTickMs;
        QString tip;
    };
    const Case cases[] = {
        {"0", 60000, "Upgrade success, please Reboot"},
        {"-3", 60000, "Upgrade failed, error code = -3"},
        {"none", 1, "Did not receive an upgrade response"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        MaintenanceCamera k;
        RemoteConfigMaintenance::timing().countDownTickMs = c.countDownTickMs;
        k.session.GetUpgradeTcpThread()->setTiming(fastServer(0));
        ASSERT_NO_FATAL_FAILURE(
            k.startMaintenance({"--device-info", "caps=0x01", "--upgrade-status", c.status}));
        ASSERT_TRUE(k.session.GetHaiSiTcpThead()->GetCap_Upgrade());
        LockProbe probe;
        QObject::connect(k.session.GetUpgradeTcpThread(), &UpgradeTcpThread::signal_LockSoftware, &probe,
                         [&](bool lock) {
                             if (!lock)
                                 return;
                             ++probe.locks;
                             for (const char *name : kLockedControls)
                                 probe.enabledWhenLocked << k.widget<QWidget>(name)->isEnabled();
                         },
                         Qt::QueuedConnection);
        const QByteArray image = ToolsTest::rawFirmware(2 * 1048576);
        k.answer = k.dir.filePath("camera.pkg");
        ASSERT_TRUE(ToolsTest::writeFile(k.answer, image));
        QProgressBar *bar = k.widget<QProgressBar>("_progressBarUpdate");
        k.click("_btnRemoteUpgrade");
        EXPECT_EQ(bar->maximum(), 2048);
        EXPECT_EQ(k.widget<QLabel>("_labelUpgradeSize")->text(), "2097152");
        EXPECT_FALSE(k.busy()); // the server runs on: the dialog may close
        ASSERT_TRUE(waitFor([&] { return k.records("upgrade", "received").size() == 1; }));
        const QJsonObject received = k.records("upgrade", "received").value(0);
        EXPECT_EQ(received["size"].toInt(), image.size());
        EXPECT_EQ(received["sha256"].toString(), sha256Hex(image));
        ASSERT_TRUE(waitFor([&] { return probe.locks == 1; }));
        EXPECT_EQ(probe.enabledWhenLocked, (QList<bool>{false, false, false, false, false, false, false}));
        EXPECT_EQ(bar->value(), 2048);
        // The camera's answer (or the count-down's end) unlocks the dialog.
        QLabel *tip = k.widget<QLabel>("_labelUpgradeTip");
        ASSERT_TRUE(waitFor([&] { return tip->text() == c.tip; })) << tip->text().toStdString();
        ASSERT_TRUE(waitFor([&] { return !k.dialog->maintenance().locked(); }));
        for (const char *name : kLockedControls)
            EXPECT_TRUE(k.widget<QWidget>(name)->isEnabled()) << name;
        EXPECT_TRUE(k.widget<QGroupBox>("_groupBoxUpgradeTip")->isVisible());
        QProgressBar *countDown = k.widget<QProgressBar>("_progressBarUpgradeCountdown");
        EXPECT_EQ(countDown->value(), countDown->maximum());
        EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
        EXPECT_TRUE(k.requests(kStopUpgrade).isEmpty());
    }
}

TEST(UpgradeServer, StopMidTransferSendsTheStopOnceAndLeavesTheBarAtZero)
{
    MaintenanceCamera k;
    k.session.GetUpgradeTcpThread()->setTiming(fastServer(2));
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance({"--device-info", "caps=0x01", "--upgrade-status", "0"}));
    const QByteArray image = ToolsTest::rawFirmware(2 * 1048576);
    k.answer = k.dir.filePath("camera.pkg");
    ASSERT_TRUE(ToolsTest::writeFile(k.answer, image));
    QProgressBar *bar = k.widget<QProgressBar>("_progressBarUpdate");
    k.click("_btnRemoteUpgrade");
    ASSERT_TRUE(waitFor([&] { return bar->value() >= 20; }));
    k.click("_btnRemoteUpgrade"); // "Stop upgrading"
    EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
    UpgradeTcpThread *server = k.session.GetUpgradeTcpThread();
    ASSERT_TRUE(waitFor([&] { return !server->isRunning(); }));
    ASSERT_TRUE(waitFor([&] { return k.records("upgrade", "received").size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    QCoreApplication::processEvents();
    EXPECT_EQ(k.requests(kBeginUpgrade).size(), 1);
    EXPECT_EQ(k.requests(kStopUpgrade).size(), 1);
    EXPECT_LT(k.records("upgrade", "received").value(0)["size"].toInt(), image.size());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_FALSE(k.dialog->maintenance().locked());
    EXPECT_TRUE(k.records("upgrade", "result").isEmpty());
}

TEST(UpgradeServer, TwentyMebibytesAreRefused)
{
    MaintenanceCamera k;
    ASSERT_NO_FATAL_FAILURE(k.startMaintenance({"--device-info", "caps=0x01"}));
    k.answer = k.dir.filePath("large.pkg");
    {
        QFile f(k.answer);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(UpgradePlan::kServerFileLimit));
    }
    k.click("_btnRemoteUpgrade");
    EXPECT_FALSE(k.busy());
    EXPECT_FALSE(k.session.GetUpgradeTcpThread()->isRunning());
    EXPECT_EQ(k.widget<QPushButton>("_btnRemoteUpgrade")->text(), "Remote upgrade");
    EXPECT_EQ(k.widget<QProgressBar>("_progressBarUpdate")->value(), 0);
    ASSERT_NO_FATAL_FAILURE(k.barrier());
    EXPECT_TRUE(k.requests(kBeginUpgrade).isEmpty());
}
