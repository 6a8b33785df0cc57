// In the program's own file store: an entry confirmed in the task dialog reaches
// "AlarmOut.bin" at the periodic save and at exit, not at Confirm; and the sessions get the
// dialog and the switch from the start-up call.

#include "AlarmFileStore.h"
#include "AlarmOutParams.h"
#include "AlarmOutputPeers.h"
#include "AdditionTaskDialogApi.h"
#include "AlarmOutputSender.h"
#include "DialogAdditionTask.h"
#include "FakeSessionDecoder.h"
#include "PeriodicSaver.h"
#include "PyranoThread.h"
#include "SessionAlarmFileStore.h"
#include "SessionAlarmPeers.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Drives the task dialog, the periodic saver and a session against one process-wide alarm-output
// map and reads the result back from disk. Confirm changes the map alone; bytes reach the file
// when the saver finds a change or the store is told to write. Since the map and the installed
// store outlive a test, the tests clear the one and uninstall the other themselves. The last two
// tests follow the peers from the start-up call into a session that opens the dialog.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works on a dialog that is never shown, since click() needs no visible window. User name and
// password keep whatever LoadAlarmOutParams put there. The object names must match the form, or
// findChild returns null and the next call crashes.
void confirmEntry(const QString &camera, const QString &device)
{
    DialogAdditionTask dialog;
    dialog.LoadAlarmOutParams(camera);
    dialog.findChild<QLineEdit *>("_lineEditIpAddr_AlarmOut")->setText(device);
    dialog.findChild<QCheckBox *>("_checkBoxAlarmOut")->setChecked(true);
    dialog.findChild<QPushButton *>("_btnSaveConfig_AlarmOut")->click();
}

} // namespace

TEST(AlarmOutSaves, ConfirmedEntryReachesTheFileAtTheNextSaveNotAtConfirm)
{
    TempAppDir app;
    AlarmOutMap().clear();
    SessionAlarmFileStore store;
    AlarmFileStore::set(&store);
    const QString path = app.file("AlarmOut.bin");

    // The interval is an hour in milliseconds, so the timer stays out of the way and each save
    // below is an explicit call.
    PeriodicSaver saver(3600 * 1000);
    saver.saveChanged(); // the first save writes everything
    const QByteArray empty = fileBytes(path);
    EXPECT_EQ(empty, alarmOutBytes({}));

    confirmEntry("192.0.2.4", "198.51.100.4");
    EXPECT_EQ(fileBytes(path), empty); // Confirm writes nothing
    // Counted relative to this point, so the check holds however many saves came before.
    const int saves = saver.saveCount();
    saver.saveChanged();
    EXPECT_EQ(saver.saveCount(), saves + 1);
    QMap<QString, AlarmOutEntry> back;
    EXPECT_EQ(readAlarmOutBytes(fileBytes(path), back), AlarmOutReadResult::Whole);
    EXPECT_EQ(back.value("192.0.2.4").deviceIp, QString("198.51.100.4"));
    EXPECT_TRUE(back.value("192.0.2.4").enabled);

    saver.saveChanged(); // nothing changed since
    EXPECT_EQ(saver.saveCount(), saves + 1);

    // At exit the shell writes through the store.
    confirmEntry("192.0.2.4", "198.51.100.5");
    AlarmFileStore::instance().writeAlarmOutParams();
    // Emptied so that the address checked next can only come from the file.
    back.clear();
    readAlarmOutBytes(fileBytes(path), back);
    EXPECT_EQ(back.value("192.0.2.4").deviceIp, QString("198.51.100.5"));
    // The store is a local object; leaving it installed would leave a dangling pointer for later
    // tests.
    AlarmFileStore::set(nullptr);
    AlarmOutMap().clear();
}

TEST(AlarmOutSaves, SessionsGetTheDialogAndTheSwitch)
{
    SessionAlarmPeers peers;
    addAlarmOutputPeers(peers);
    ASSERT_TRUE(peers.additionTaskDialog);
    ASSERT_TRUE(peers.alarmOutput);
    std::unique_ptr<AdditionTaskDialogApi> dialog = peers.additionTaskDialog();
    EXPECT_NE(dynamic_cast<DialogAdditionTask *>(dialog.get()), nullptr);
    EXPECT_NE(peers.alarmOutput(), nullptr);
}

TEST(AlarmOutSaves, WindowSessionOpensTheDialogForItsCamera)
{
    TempAppDir app;
    SessionAlarmPeers peers;
    addAlarmOutputPeers(peers);
    AlarmOutMap().clear();
    // The key equals the address given to SetDeviceAddress below, which is how the session's
    // dialog finds this entry.
    AlarmOutMap().insert("192.0.2.10", AlarmOutEntry{true, "198.51.100.10", "admin", "pw"});
    FakeSessionDecoder decoder;
    decoder.kind = 0;
    PyranoThread session;
    session.setAlarmPeers(peers);
    session.SetDecoder(&decoder);
    session.SetDeviceAddress("192.0.2.10", 4321);
    // Visibility matters: a closed dialog can still be a top-level widget until its deferred
    // delete has run.
    auto openDialog = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<DialogAdditionTask *>(w); d && d->isVisible())
                return d;
        return static_cast<DialogAdditionTask *>(nullptr);
    };
    // Round 0 shows .10 and confirms .11; round 1 must then show .11, so a reopened dialog reads
    // the map afresh.
    for (int round = 0; round < 2; ++round) {
        session.slot_Do_AdditionalTasks();
        DialogAdditionTask *dialog = openDialog();
        ASSERT_NE(dialog, nullptr) << round;
        EXPECT_EQ(dialog->findChild<QLineEdit *>("_lineEditIpAddr_AlarmOut")->text(),
                  QString(round == 0 ? "198.51.100.10" : "198.51.100.11"));
        dialog->findChild<QLineEdit *>("_lineEditIpAddr_AlarmOut")->setText("198.51.100.11");
        dialog->findChild<QPushButton *>("_btnSaveConfig_AlarmOut")->click();
        // processEvents() alone does not carry out deferred deletes here, so they are sent
        // explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        EXPECT_EQ(openDialog(), nullptr) << round;
    }
    EXPECT_EQ(AlarmOutMap().value("192.0.2.10").deviceIp, QString("198.51.100.11"));
    EXPECT_FALSE(QFile::exists(app.file("AlarmOut.bin")));
    AlarmOutMap().clear();
}
