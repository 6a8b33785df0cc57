// The alarm-output task dialog: what it shows for a camera with and without an entry, what
// Confirm, Cancel and the title close store, and that it writes no file.

#include "AlarmOutParams.h"
#include "DialogAdditionTask.h"
#include "TempAppDir.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Gives the tests typed access to the dialog's widgets by object name, so they can act as a user
// would and then look at the shared map. Each test loads a camera address, edits fields, presses a
// button and compares the map. Loading fills the form from the map, Confirm copies the form back
// under the loaded address, and the other two buttons leave the map alone. The map outlives the
// dialogs, which lets one dialog store an entry and the next one show it.
struct Form
{
    explicit Form(DialogAdditionTask &d)
        : check(d.findChild<QCheckBox *>("_checkBoxAlarmOut")),
          ip(d.findChild<QLineEdit *>("_lineEditIpAddr_AlarmOut")),
          user(d.findChild<QLineEdit *>("_lineEditUserName_AlarmOut")),
          password(d.findChild<QLineEdit *>("_lineEditPassword_AlarmOut")),
          confirm(d.findChild<QPushButton *>("_btnSaveConfig_AlarmOut")),
          cancel(d.findChild<QPushButton *>("_btnCancel")),
          close(d.findChild<QPushButton *>("_btnClose"))
    {
    }
    // findChild returns null for an unknown name, so tests assert this before the first use of a
    // pointer.
    bool complete() const { return check && ip && user && password && confirm && cancel && close; }
    // The widgets belong to the dialog; a Form must not be used after its dialog is gone.
    QCheckBox *check;
    QLineEdit *ip, *user, *password;
    QPushButton *confirm, *cancel, *close;
};

} // namespace

TEST(DialogAdditionTask, CameraWithoutEntryOpensEmptyAndCancelOrCloseStoreNothing)
{
    AlarmOutMap().clear();
    AlarmOutMap().insert("192.0.2.1", AlarmOutEntry{true, "198.51.100.1", "admin", "pw"});
    // Both ways of leaving must behave alike, so each gets a fresh dialog and the same edits.
    for (const char *button : {"_btnCancel", "_btnClose"}) {
        DialogAdditionTask dialog;
        Form f(dialog);
        ASSERT_TRUE(f.complete());
        EXPECT_EQ(dialog.size(), QSize(428, 325));
        EXPECT_EQ(f.password->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(dialog.windowFlags() & Qt::FramelessWindowHint);
        // Load a camera that has an entry first: loading one without must clear the form.
        dialog.LoadAlarmOutParams("192.0.2.1");
        EXPECT_TRUE(f.check->isChecked());
        EXPECT_EQ(f.password->text(), QString("pw"));
        dialog.LoadAlarmOutParams("192.0.2.7");
        EXPECT_FALSE(f.check->isChecked());
        EXPECT_TRUE(f.ip->text().isEmpty() && f.user->text().isEmpty() && f.password->text().isEmpty());
        EXPECT_FALSE(AlarmOutMap().contains("192.0.2.7")); // loading creates nothing

        // Counts the callback given to open(): it must run once per closing, neither twice nor not
        // at all.
        int finished = 0;
        dialog.open([&finished] { ++finished; });
        // These edits give the dialog something to lose; with an untouched form a wrongly stored
        // entry would be harder to tell.
        f.ip->setText("198.51.100.9");
        f.check->setChecked(true);
        dialog.findChild<QPushButton *>(button)->click();
        EXPECT_EQ(finished, 1) << button;
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(AlarmOutMap().keys(), QStringList{"192.0.2.1"}) << button;
    }
}

TEST(DialogAdditionTask, ConfirmStoresTheFormEvenEmptyAndWritesNoFile)
{
    TempAppDir app;
    AlarmOutMap().clear();
    {
        DialogAdditionTask dialog;
        Form f(dialog);
        ASSERT_TRUE(f.complete());
        dialog.LoadAlarmOutParams("192.0.2.5");
        dialog.open([] {});
        // Nothing was typed, so this stores a disabled entry with empty texts. An empty form is a
        // valid answer, not a reason to skip storing.
        f.confirm->click();
        EXPECT_FALSE(dialog.isVisible());
    }
    ASSERT_TRUE(AlarmOutMap().contains("192.0.2.5"));
    // Copied after the ASSERT, because operator[] on a missing key would itself create the empty
    // entry being tested.
    const AlarmOutEntry empty = AlarmOutMap()["192.0.2.5"];
    EXPECT_FALSE(empty.enabled);
    EXPECT_TRUE(empty.deviceIp.isEmpty() && empty.userName.isEmpty() && empty.password.isEmpty());

    {
        DialogAdditionTask dialog;
        Form f(dialog);
        dialog.LoadAlarmOutParams("192.0.2.5");
        QTest::keyClicks(f.ip, "198.51.100.3");
        // The quotes and the space must come back exactly as typed.
        QTest::keyClicks(f.user, "op \"1\"");
        QTest::keyClicks(f.password, "s3cret");
        // The flag stays off while the texts are filled in, showing that a disabled entry still
        // keeps its device and login.
        f.check->setChecked(false);
        f.confirm->click();
    }
    const AlarmOutEntry typed = AlarmOutMap()["192.0.2.5"];
    EXPECT_FALSE(typed.enabled);
    EXPECT_EQ(typed.deviceIp, QString("198.51.100.3"));
    EXPECT_EQ(typed.userName, QString("op \"1\""));
    EXPECT_EQ(typed.password, QString("s3cret"));

    {
        DialogAdditionTask dialog;
        Form f(dialog);
        dialog.LoadAlarmOutParams("192.0.2.5");
        EXPECT_EQ(f.ip->text(), QString("198.51.100.3"));
        // Only the flag changes here; the texts come from the entry loaded above.
        f.check->setChecked(true);
        f.confirm->click();
        // Without a camera address Confirm stores nothing.
        DialogAdditionTask unbound;
        Form u(unbound);
        u.ip->setText("x");
        u.confirm->click();
    }
    EXPECT_TRUE(AlarmOutMap()["192.0.2.5"].enabled);
    // A size of 1 also rules out that the unbound dialog stored its "x" under an empty address.
    EXPECT_EQ(AlarmOutMap().size(), 1);
    EXPECT_TRUE(QDir(app.path()).entryList(QDir::Files).isEmpty()); // the file waits for the next save

    // Runs only when the environment names a folder, so normal runs need no window to become
    // exposed.
    const QString shot = qEnvironmentVariable("MORAVEL_SCREENSHOT_DIR");
    if (!shot.isEmpty()) {
        AlarmOutMap()["192.0.2.5"].password = "s3cret";
        DialogAdditionTask dialog;
        dialog.LoadAlarmOutParams("192.0.2.5");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog)) << "not within 5 s";
        dialog.grab().save(shot + "/DialogAdditionTask.png");
    }
}
