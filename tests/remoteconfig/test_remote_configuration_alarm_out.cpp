// The remote configuration dialog's alarm-output page: the camera's entry of the alarm-output
// map loaded, created by "保存" and read back from "AlarmOut.bin", and the manual switches
// reaching another maker's device (Debian's lighttpd with Digest login, in a network
// namespace of the test's own) in the order pressed while the dialog stays responsive.

#include "AlarmOutParams.h"
#include "AlarmOutputDispatcher.h"
#include "HttpAlarmOutCmd.h"
#include "LighttpdDevice.h"
#include "TempAppDir.h"
#include "TipDialogRef.h"
#include "TipTarget.h"
#include "WidgetRemoteConfiguration.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <mutex>

namespace {

template <typename T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

template <typename F> TestWait::Outcome spinUntil(F done, int capMs = 60000)
{
    return TestWait::withEventLoop(done, capMs);
}

// The tips shown, from whichever thread showed them.
class TipSink : public QObject, public TipTarget
{
public:
    TipSink() { setTipDialog(this); }
    ~TipSink() override { setTipDialog(nullptr); }
    QObject *TipObject() override { return this; }
    void EmitShowTip(const QString &text) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_tips << text;
    }
    QStringList tips() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_tips;
    }

private:
    mutable std::mutex m_lock;
    QStringList m_tips;
};

} // namespace

TEST(RemoteConfigurationAlarmOut, EntryLoadsEmptyWithoutCreatingOneAndSaveCreatesIt)
{
    TempAppDir app;
    AlarmOutMap().clear();
    AlarmOutMap()["10.0.0.9"] = AlarmOutEntry{true, "10.0.0.200", "other", "secret"};

    const struct
    {
        const char *camera;
        bool known;
    } cases[] = {{"10.0.0.5", false}, {"10.0.0.9", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.camera);
        WidgetRemoteConfiguration dialog;
        QWidget *d = &dialog;
        // Something typed before the load is replaced by it.
        child<QLineEdit>(d, "_lineEditIpAddr_AlarmOut")->setText("stale");
        child<QCheckBox>(d, "_checkBoxAlarmOut")->setChecked(true);
        dialog.SetDeviceIp(c.camera);
        dialog.LoadAlarmOutParams(c.camera);
        EXPECT_EQ(child<QCheckBox>(d, "_checkBoxAlarmOut")->isChecked(), c.known);
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditIpAddr_AlarmOut")->text(), c.known ? "10.0.0.200" : "");
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditUserName_AlarmOut")->text(), c.known ? "other" : "");
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->text(), c.known ? "secret" : "");
        EXPECT_EQ(child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->echoMode(), QLineEdit::Password);
        EXPECT_EQ(AlarmOutMap().size(), 1); // loading never creates an entry
    }

    {
        WidgetRemoteConfiguration dialog;
        QWidget *d = &dialog;
        dialog.SetDeviceIp("10.0.0.5");
        dialog.LoadAlarmOutParams("10.0.0.5");
        child<QCheckBox>(d, "_checkBoxAlarmOut")->setChecked(true);
        child<QLineEdit>(d, "_lineEditIpAddr_AlarmOut")->setText("192.168.7.20");
        child<QLineEdit>(d, "_lineEditUserName_AlarmOut")->setText("admin");
        child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->setText(QString::fromUtf8("密码pw"));
        TipSink tips;
        child<QPushButton>(d, "_btnSaveConfig_AlarmOut")->click();
        EXPECT_EQ(tips.tips(), QStringList{"Saved successfully"});
    }
    writeAlarmOutParams();
    QFile file(alarmOutFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << alarmOutFilePath().toStdString();
    QMap<QString, AlarmOutEntry> back;
    ASSERT_EQ(readAlarmOutBytes(file.readAll(), back), AlarmOutReadResult::Whole);
    ASSERT_EQ(back.size(), 2);
    ASSERT_TRUE(back.contains("10.0.0.5"));
    EXPECT_TRUE(back["10.0.0.5"].enabled);
    EXPECT_EQ(back["10.0.0.5"].deviceIp, "192.168.7.20");
    EXPECT_EQ(back["10.0.0.5"].userName, "admin");
    EXPECT_EQ(back["10.0.0.5"].password, QString::fromUtf8("密码pw"));
    EXPECT_EQ(back["10.0.0.9"].deviceIp, "10.0.0.200");
    AlarmOutMap().clear();
}

TEST(RemoteConfigurationAlarmOut, ManualSwitchesReachTheDeviceInOrderWhileTheDialogStaysResponsive)
{
    ASSERT_FALSE(QStandardPaths::findExecutable("lighttpd").isEmpty()) << "lighttpd is not installed";
    QString why;
    ASSERT_TRUE(LighttpdDevice::enterOwnNetwork(&why)) << why.toStdString();
    LighttpdDevice device; // Digest on 127.0.0.1:80, the port the devices use
    ASSERT_TRUE(device.ready);
    device.setCgiDelayMs(2000); // each switch takes a while on the device

    TipSink tips;
    auto dialog = std::make_unique<WidgetRemoteConfiguration>();
    QWidget *d = dialog.get();
    dialog->SetDeviceIp("127.0.0.1");
    dialog->LoadAlarmOutParams("127.0.0.1");
    child<QLineEdit>(d, "_lineEditIpAddr_AlarmOut")->setText("127.0.0.1");
    child<QLineEdit>(d, "_lineEditUserName_AlarmOut")->setText("admin");
    child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->setText("pw");

    int ticks = 0;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    child<QPushButton>(d, "_btnSaveConfig_AlarmOutOpen")->click();
    child<QPushButton>(d, "_btnSaveConfig_AlarmOutClose")->click();
    // The switches run on their own worker: the texts may change and the dialog may go at once.
    child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->setText("wrong");
    dialog.reset();
    // The GUI keeps turning while the device is still on its first switch.
    ASSERT_TRUE(spinUntil([&] { return ticks >= 5; }));
    EXPECT_LT(device.records().size(), 2);
    ASSERT_TRUE(spinUntil([&] { return device.records().size() >= 2; }));
    ASSERT_TRUE(AlarmOutputDispatcher::instance().waitForIdle(60000));
    const QList<QJsonObject> got = device.records();
    ASSERT_EQ(got.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i]["AUTH_TYPE"].toString(), QString("Digest"));
        EXPECT_EQ(got[i]["REMOTE_USER"].toString(), QString("admin"));
        EXPECT_EQ(got[i]["body"].toString().toLatin1(), HttpAlarmOutCmd::triggerBody(i == 0)); // on, then off
    }
    // The first was done before the second began.
    EXPECT_EQ(device.spans(), (QStringList{"begin", "end", "begin", "end"}));
    // Each press says how it ended, also after the dialog went.
    EXPECT_EQ(tips.tips(), (QStringList{"Alarm output switched on", "Alarm output switched off"}));

    // A login the device refuses is named as such.
    device.setCgiDelayMs(0);
    dialog = std::make_unique<WidgetRemoteConfiguration>();
    d = dialog.get();
    child<QLineEdit>(d, "_lineEditIpAddr_AlarmOut")->setText("127.0.0.1");
    child<QLineEdit>(d, "_lineEditUserName_AlarmOut")->setText("admin");
    child<QLineEdit>(d, "_lineEditPassword_AlarmOut")->setText("wrong");
    child<QPushButton>(d, "_btnSaveConfig_AlarmOutOpen")->click();
    ASSERT_TRUE(AlarmOutputDispatcher::instance().waitForIdle(60000));
    EXPECT_EQ(device.records().size(), 2);
    EXPECT_EQ(tips.tips().value(2), "The alarm-output device did not accept the switch");
    EXPECT_EQ(tips.tips().size(), 3);
}
