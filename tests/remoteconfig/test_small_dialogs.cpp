// The address and name dialogs' records, the timed task and the device-state thread.
#include "DeviceThread.h"
#include "DialogDeviceNameSettings.h"
#include "DialogIpAddrSettings.h"
#include "DialogTimingTask.h"
#include "DlgWarning.h"
#include "LocalCodePage.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <atomic>
#include <cstring>
#include <thread>

namespace {

template <typename T>
T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QByteArray hex(const uint8_t *bytes, int n) { return QByteArray(reinterpret_cast<const char *>(bytes), n).toHex(' ').toUpper(); }

DlgWarning *openWarning()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DlgWarning *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

TEST(AddressDialog, RecordsOfTheTypedSettings)
{
    struct Row { const char *ip, *mask, *gateway; bool valid; const char *record; };
    const Row rows[] = {
        {"192.168.1.64", "255.255.255.0", "192.168.1.1", true, "C0 A8 01 40 FF FF FF 00 C0 A8 01 01 00"},
        {" 192.168.1.64xyz", "255.255.255.0", "192.168.1.1", true, "C0 A8 01 40 FF FF FF 00 C0 A8 01 01 00"},
        {"10.0.0.255", "255.0.0.0", "0.0.0.0", true, "0A 00 00 FF FF 00 00 00 00 00 00 00 00"},
        {"192.168.1.1", "255.255.255.0", "192.168.1.1", false, nullptr},   // the address may not end in .1
        {"192.168.1", "255.255.255.0", "192.168.1.1", false, nullptr},
        {"192.168.1.64", "255.255.255", "192.168.1.1", false, nullptr},
        {"192.168.1.64", "255.255.255.0", "192.168.1", false, nullptr},
        {"192.168.1.300", "255.255.255.0", "192.168.1.1", false, nullptr},  // octets stay 0..255
        {"192.168.1.64", "255.255.256.0", "192.168.1.1", false, nullptr},
        {"192.168.-1.64", "255.255.255.0", "192.168.1.1", false, nullptr},
        {"", "255.255.255.0", "192.168.1.1", false, nullptr},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.ip);
        DialogIpAddrSettings d;
        d.SetIpAddr(r.ip);
        d.SetSubnetMask(r.mask);
        d.SetGateway(r.gateway);
        std::array<uint8_t, 13> record;
        record.fill(0xEE);
        EXPECT_EQ(d.GetIpConfig(record.data()), r.valid);
        if (r.valid) {
            EXPECT_EQ(hex(record.data(), 13), QByteArray(r.record));
        } else {
            // Bytes 0..11 stay as they were; the flag says fixed settings.
            EXPECT_EQ(hex(record.data(), 12), QByteArray("EE EE EE EE EE EE EE EE EE EE EE EE"));
            EXPECT_EQ(record[12], 0);
        }
    }
}

TEST(AddressDialog, DhcpGivesZerosAndTheFlagAndGreysTheFixedSettings)
{
    for (uint16_t flag : {uint16_t(1), uint16_t(2)}) {
        DialogIpAddrSettings d;
        d.SetIpAddr("garbage");
        d.SetDhcp(flag);
        auto *group = child<QGroupBox>(&d, "_groupBoxIpInfo");
        EXPECT_FALSE(group->isEnabled());
        EXPECT_TRUE(child<QRadioButton>(&d, "_radioButtonAutoGetIp")->isChecked());
        std::array<uint8_t, 13> record;
        record.fill(0xEE);
        EXPECT_TRUE(d.GetIpConfig(record.data()));
        EXPECT_EQ(hex(record.data(), 13), QByteArray("00 00 00 00 00 00 00 00 00 00 00 00 01"));
        // Back to the fixed address: the texts are as they were.
        d.show();
        QTest::mouseClick(child<QRadioButton>(&d, "_radioButtonUseFollowingIP"), Qt::LeftButton);
        EXPECT_TRUE(group->isEnabled());
        EXPECT_EQ(child<QLineEdit>(&d, "_lineEditIpAddr")->text(), "garbage");
    }
    DialogIpAddrSettings fixed;
    fixed.SetDhcp(0);
    EXPECT_TRUE(child<QGroupBox>(&fixed, "_groupBoxIpInfo")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>(&fixed, "_radioButtonUseFollowingIP")->isChecked());
}

TEST(AddressDialog, OkRefusesInputThatMakesNoRecord)
{
    DialogIpAddrSettings d;
    EXPECT_EQ(child<QLineEdit>(&d, "_lineEditIpAddr")->text(), "192.168.1.117");
    d.SetIpAddr("192.168.1.300");
    d.show();
    QTest::mouseClick(child<QPushButton>(&d, "_btnOk"), Qt::LeftButton);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    DlgWarning *warning = openWarning();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->findChild<QLabel *>() != nullptr);
    bool shown = false;
    for (QLabel *l : warning->findChildren<QLabel *>())
        shown = shown || l->text() == QStringLiteral("Illegal network configuration！");
    EXPECT_TRUE(shown);
    warning->close();
    QApplication::processEvents();

    d.SetIpAddr("192.168.1.64");
    QTest::mouseClick(child<QPushButton>(&d, "_btnOk"), Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(openWarning(), nullptr);
}

TEST(AddressDialog, CancelAndCloseReject)
{
    for (const char *button : {"_btnCancel", "_btnClose"}) {
        DialogIpAddrSettings d;
        d.show();
        QTest::mouseClick(child<QPushButton>(&d, button), Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST(NameDialog, FieldsOfTypedNames)
{
    const QString han = QString::fromUtf8("红外热像仪");       // 2 bytes each in the cameras' code page
    const QString rare = QString::fromUtf8("\xF0\xA0\x80\x80"); // 4 bytes in GB18030
    struct Row { QString name; QByteArray bytes; };
    const Row rows[] = {
        {QString(40, QLatin1Char('a')), QByteArray(31, 'a')},
        {QString(31, QLatin1Char('b')), QByteArray(31, 'b')},
        {QString(), QByteArray()},
        // 30 ASCII bytes, then a two-byte character that would straddle byte 31.
        {QString(30, QLatin1Char('c')) + han, QByteArray(30, 'c')},
        {QString(29, QLatin1Char('d')) + han, QByteArray(29, 'd') + LocalCodePage::fromUnicode(han.left(1))},
        {QString(28, QLatin1Char('e')) + rare, QByteArray(28, 'e')},
        {QString(27, QLatin1Char('f')) + rare, QByteArray(27, 'f') + LocalCodePage::fromUnicode(rare)},
        {han + han + han + han, LocalCodePage::fromUnicode((han + han + han + han).left(15))},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name.toStdString());
        DialogDeviceNameSettings d;
        child<QLineEdit>(&d, "_lineEditDeviceName")->setText(r.name);
        std::array<uint8_t, 32> field{};
        d.GetDeviceName(field.data());
        ASSERT_LE(r.bytes.size(), 31);
        EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(field.data()), r.bytes.size()), r.bytes);
        for (int i = r.bytes.size(); i < 32; ++i)
            EXPECT_EQ(field[i], 0) << i;
    }
    DialogDeviceNameSettings d;
    d.GetDeviceName(nullptr);
    EXPECT_TRUE(child<QLineEdit>(&d, "_lineEditIPAddr")->isHidden());
}

TEST(NameDialog, OkAcceptsAndCloseRejects)
{
    DialogDeviceNameSettings ok;
    ok.show();
    QTest::mouseClick(child<QPushButton>(&ok, "_btnOk"), Qt::LeftButton);
    EXPECT_EQ(ok.result(), QDialog::Accepted);
    EXPECT_FALSE(ok.isVisible());
    DialogDeviceNameSettings closed;
    closed.show();
    QTest::mouseClick(child<QPushButton>(&closed, "_btnClose"), Qt::LeftButton);
    EXPECT_EQ(closed.result(), QDialog::Rejected);
}

TEST(TimingTask, StartRecordsTheEntriesAndStopOrCloseAnnounceTheEnd)
{
    DialogTimingTask d;
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("定时任务"));
    QSignalSpy spy(&d, &DialogTimingTask::singal_enableCollectTemp);
    const char *inputs[] = {"_lineEditAutoFocus", "_lineEditSaveBlackbodyTemperature", "_lineEditAutoScreenshots",
                            "_lineEditDirPath", "_lineEditAutoFocus_Page2", "_lineEditStartCollect_Page2",
                            "_lineEditSaveCollect_Page2", "_lineEditStopCollect_Page2"};
    child<QLineEdit>(&d, "_lineEditAutoFocus")->setText("abc");
    child<QLineEdit>(&d, "_lineEditAutoScreenshots")->setText("7");
    child<QLineEdit>(&d, "_lineEditStopCollect_Page2")->setText("12x");
    auto *type = child<QComboBox>(&d, "_cbTaskType");
    type->setCurrentIndex(1);
    auto *button = child<QPushButton>(&d, "_btnDoIt");
    QTest::mouseClick(button, Qt::LeftButton);

    ASSERT_EQ(spy.size(), 1);
    EXPECT_TRUE(spy.at(0).at(0).toBool());
    const TimingTaskParams p = d.params();
    EXPECT_EQ(p.autoFocusMs, 0);
    EXPECT_EQ(p.saveBlackbodyMs, 0);
    EXPECT_EQ(p.screenshotMs, 7000);
    EXPECT_EQ(p.collectAutoFocusMs, 60000);
    EXPECT_EQ(p.startCollectMs, 60000);
    EXPECT_EQ(p.saveCollectMs, 60000);
    EXPECT_EQ(p.stopCollectMs, 0);
    EXPECT_EQ(p.taskType, 1);
    EXPECT_EQ(p.folder, "F:/IrOutput/");
    EXPECT_EQ(button->text(), QStringLiteral("停止执行"));
    for (const char *name : inputs)
        EXPECT_FALSE(child<QLineEdit>(&d, name)->isEnabled()) << name;
    // The type changes the page, not the running task's record.
    type->setCurrentIndex(0);
    EXPECT_EQ(child<QStackedWidget>(&d, "stackedWidget")->currentIndex(), 0);
    EXPECT_EQ(d.params().taskType, 1);

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(spy.size(), 2);
    EXPECT_FALSE(spy.at(1).at(0).toBool());
    EXPECT_EQ(button->text(), QStringLiteral("执行"));
    for (const char *name : inputs)
        EXPECT_TRUE(child<QLineEdit>(&d, name)->isEnabled()) << name;

    // Closing while running says "not running" but leaves the running state.
    QTest::mouseClick(button, Qt::LeftButton);
    d.close();
    ASSERT_EQ(spy.size(), 4);
    EXPECT_FALSE(spy.at(3).at(0).toBool());
    EXPECT_TRUE(d.isRunning());
}

namespace {

// The busy thread's state lives outside it: its destruction runs while the thread still does.
std::atomic<bool> g_release{false};
std::atomic<bool> g_finished{false};
std::atomic<bool> g_started{false};

class BusyDeviceThread : public DeviceThread
{
protected:
    void run() override
    {
        g_started.store(true);
        while (!g_release.load())
            QThread::msleep(1);
        g_finished.store(true);
    }
};

} // namespace

TEST(DeviceThreadState, FlagsAndTheWaitOnDestruction)
{
    {
        DeviceThread t;
        EXPECT_FALSE(t.isRunFlag());
        EXPECT_FALSE(t.setOnce());
        EXPECT_TRUE(t.setOnce());
        t.startDevice(); // sets the flag and, the thread not running, clears the once flag
        EXPECT_TRUE(t.isRunFlag());
        EXPECT_FALSE(t.isOnce());
        EXPECT_FALSE(t.isRunning());
        t.slotPyranoDisconnected();
        EXPECT_FALSE(t.isRunFlag());
        t.setNumber(7);
        t.setDeviceText("192.0.2.7");
        EXPECT_EQ(t.number(), 7);
        EXPECT_EQ(t.deviceText(), "192.0.2.7");
        t.start();
        EXPECT_TRUE(t.wait(60000)) << "not ended within 60 s"; // its run returns at once
    }
    // Destroyed while flagged and running: the destructor waits for the thread (a running
    // QThread destroyed without the wait aborts the program).
    auto *t = new BusyDeviceThread;
    t->setRunFlag(true);
    t->start();
    const bool started = TestWait::withoutEventLoop([] { return g_started.load(); }, 30000);
    if (!started) {
        g_release.store(true);
        delete t;
    }
    ASSERT_TRUE(started) << "the device thread's run did not begin within 30 s";
    std::thread releaser([] {
        QThread::msleep(50);
        g_release.store(true);
    });
    delete t;
    EXPECT_TRUE(g_finished.load());
    releaser.join();
}
