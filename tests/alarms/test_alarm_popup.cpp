// The alarm pop-up: what each button emits, and the real dialog opened by a session: the
// mute on the session's clock and the cruise it resumes in the camera simulator.
#include "CommandCodes.h"
#include "DialogWarningCruise.h"
#include "FakeSessionDecoder.h"
#include "Kind1Session.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "SessionAlarmPeers.h"
#include "SessionClock.h"
#include "TempAppDir.h"
#include "WarningCruiseDialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

using SessionTest::Kind1Session;
using SessionTest::waitFor;

// Records the dialog's signals in the order they come.
struct Emitted
{
    // One list for all signals, so their order relative to each other is visible; separate spies
    // would only give counts.
    QStringList order;
    // The lambdas capture this and have no receiver object, so the recorder must not be moved or
    // copied, and the dialog must not emit once it is gone. A bool is formatted as 0 or 1, which
    // gives texts such as "cruise 1".
    explicit Emitted(DialogWarningCruise &d)
    {
        QObject::connect(&d, &DialogWarningCruise::signal_EnableCruise,
                         [this](bool on) { order << QString("cruise %1").arg(on); });
        QObject::connect(&d, &DialogWarningCruise::signal_EnableAlarmOut,
                         [this](bool on) { order << QString("alarm out %1").arg(on); });
        QObject::connect(&d, &DialogWarningCruise::signal_StopPopUp,
                         [this](int s) { order << QString("stop pop-up %1").arg(s); });
        QObject::connect(&d, &DialogWarningCruise::signal_StopAll_GuiDao, [this] { order << "stop all"; });
    }
};

// The real pop-up, handed to a session as its owner hands it.
struct RealPopUp
{
    // Hands over a factory, not a dialog, so the session can make a new pop-up for each alarm and
    // own it.
    void handTo(PyranoThread &session)
    {
        SessionAlarmPeers peers;
        peers.warningDialog = [] { return std::make_unique<WarningCruiseDialog>(); };
        session.setAlarmPeers(peers);
    }
};

// Looks through all top-level widgets, because the session does not hand out its dialog. Hidden
// ones are skipped, since a closed pop-up may still await deletion.
QList<DialogWarningCruise *> shownPopUps()
{
    QList<DialogWarningCruise *> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<DialogWarningCruise *>(w); d && d->isVisible())
            shown << d;
    return shown;
}

// Several passes let events posted by one handler be handled in the next. Deferred deletes come
// last and need their own call, as processEvents() does not run them here.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A failed ASSERT leaves only this helper; the calling test goes on and fails at its own checks.
void press(DialogWarningCruise *d, const char *button)
{
    auto *b = d->findChild<QPushButton *>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

} // namespace

TEST(AlarmPopUp, ButtonsEmitInOrderAndClose)
{
    struct Row
    {
        const char *button;
        QStringList emitted;
        bool staysOpen;
    };
    // Continue switches the alarm output off, mutes for 30 and resumes the cruise; Cancel mutes
    // and keeps the cruise stopped. The title close emits nothing, so it neither mutes nor touches
    // the cruise.
    const Row rows[] = {
        {"_btnOk", {"alarm out 0", "stop pop-up 30", "cruise 1"}, false},
        {"_btnCancel", {"stop pop-up 30", "cruise 0"}, false},
        {"_btnClose", {}, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.button);
        DialogWarningCruise d;
        Emitted e(d);
        QSignalSpy cruise(&d, &DialogWarningCruise::signal_EnableCruise);
        QSignalSpy finished(&d, &QDialog::finished);
        d.SetIpAddr("127.0.0.1");
        d.open();
        // Must hold before the spare buttons are checked: children of a hidden dialog count as not
        // visible, which would make those checks pass for the wrong reason.
        ASSERT_TRUE(d.isVisible());
        EXPECT_EQ(d.findChild<QLabel *>("_labelIPAddr")->text(), "127.0.0.1");
        EXPECT_EQ(d.findChild<QLabel *>("_labelTitle")->text(), "Alarm notification");
        EXPECT_EQ(d.findChild<QPushButton *>("_btnOk")->text(), "Continue partrol");
        // The two spare buttons are never offered.
        EXPECT_FALSE(d.findChild<QPushButton *>("_btnAlarmOutClose")->isVisible());
        EXPECT_FALSE(d.findChild<QPushButton *>("_btnPopUpStop")->isVisible());
        press(&d, r.button);
        EXPECT_EQ(e.order, r.emitted);
        // Cross-checks the recorder with an independent spy: one cruise signal for each of the
        // first two buttons, none for the title close.
        EXPECT_EQ(cruise.count(), r.emitted.filter("cruise").size());
        EXPECT_EQ(d.isVisible(), r.staysOpen);
        ASSERT_EQ(finished.count(), 1);
        // Continue ends with Rejected as well, so the dialog's result does not tell the answers
        // apart; only the signals do.
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        EXPECT_FALSE(d.findChild<QPushButton *>("_btnAlarmOutClose")->isVisible());
        EXPECT_FALSE(d.findChild<QPushButton *>("_btnPopUpStop")->isVisible());
    }
}

TEST(AlarmPopUp, AnswersMuteTheCameraForThirtySecondsOnTheSessionClock)
{
    resetProgramSettings();
    RealPopUp real;
    TempAppDir app;
    FakeSessionDecoder decoder;
    decoder.kind = 0;
    PyranoThread session;
    real.handTo(session);
    // Time moves only when the test sets it, so the half-minute mute is checked without waiting.
    auto clock = std::make_shared<ManualSessionClock>();
    session.SetDecoder(&decoder);
    session.SetClock(clock);
    session.SetDeviceAddress("127.0.0.1", 4321);

    struct Step
    {
        const char *name;
        qint64 atMs;     // the clock when the alarm comes
        bool shows;      // a pop-up appears
        const char *answer; // the button that answers it
    };
    // Cancel at 0 mutes until 30000, so 29000 shows nothing and 31000 does. The title close sets
    // no mute, so the same instant shows a pop-up again. Continue at 31000 then mutes until 61000:
    // 60000 is silent, 62000 is not.
    const Step steps[] = {
        {"first alarm", 0, true, "_btnCancel"},
        {"29 s after Stop patrol", 29000, false, nullptr},
        {"31 s after Stop patrol", 31000, true, "_btnClose"},
        {"at once after the title close", 31000, true, "_btnOk"},
        {"29 s after Continue", 60000, false, nullptr},
        {"31 s after Continue", 62000, true, "_btnClose"},
    };
    for (const Step &st : steps) {
        SCOPED_TRACE(st.name);
        clock->set(st.atMs);
        session.slot_timerDone_CruiseDialog();
        settle();
        const QList<DialogWarningCruise *> shown = shownPopUps();
        // An ASSERT, because shown[0] is used below and must exist.
        ASSERT_EQ(shown.size(), st.shows ? 1 : 0);
        if (!st.shows)
            continue;
        EXPECT_EQ(shown[0]->findChild<QLabel *>("_labelIPAddr")->text(), "127.0.0.1");
        // A further alarm while it is open opens no second one.
        session.slot_timerDone_CruiseDialog();
        settle();
        EXPECT_EQ(shownPopUps().size(), 1);
        press(shown[0], st.answer);
        settle();
        EXPECT_FALSE(session.isWarningDialogOpen());
        EXPECT_TRUE(shownPopUps().isEmpty());
    }
}

TEST(AlarmPopUp, ContinueResumesTheCruisePathInTheCamera)
{
    resetProgramSettings();
    RealPopUp real;
    Kind1Session k;
    real.handTo(k.session);
    // A failed ASSERT inside start() would only leave start(); this wrapper stops the test as
    // well.
    ASSERT_NO_FATAL_FAILURE(k.start());
    PyranoThread &s = k.session;
    // Index 2 here appears as "03" in the recorded payloads.
    s.slot_DoCrusiePath(2);
    for (const char *answer : {"_btnOk", "_btnCancel"}) {
        SCOPED_TRACE(answer);
        s.slot_TimerProcessPopUp(); // the mute of the previous answer is over
        emit s.signal_CruiseDialg(false);
        ASSERT_TRUE(waitFor([] { return shownPopUps().size() == 1; }));
        press(shownPopUps().at(0), answer);
        settle();
    }
    // Serves as an end marker: it is sent after the last answer, so once its command is on record
    // the cruise commands before it can be compared.
    s.SetStallIndex(9);
    // The camera counts paths from 1 and stops on 0: started, stopped by the alarm, resumed
    // by Continue, stopped by the alarm, left stopped by Stop patrol.
    QStringList seen;
    ASSERT_TRUE(waitFor([&] {
        // Each poll reads the whole record anew, so the list has to start empty or earlier
        // commands would be counted twice.
        seen.clear();
        bool stall = false;
        for (const QJsonObject &r : CamSim::commandRequests(k.rec)) {
            const uint32_t code = uint32_t(r.value("code").toVariant().toLongLong());
            if (code == COMMAND_DO_CRUISE_PATH)
                seen << r.value("payload").toString();
            stall |= code == COMMAND_SET_MT_STALL;
        }
        return stall;
    }));
    // The last two "00" have different causes: the second alarm stops the path, then Cancel sends
    // a stop of its own.
    EXPECT_EQ(seen, (QStringList{"03", "00", "03", "00", "00"}));
    s.stopSession();
}
