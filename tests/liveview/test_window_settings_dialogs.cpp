// The settings dialogs a window opens on its session: what the installed factories are
// given, how the dialog is shown, and that it goes when it is closed or the window goes.
#include "PyranoThread.h"
#include "SessionDialogPeers.h"
#include "WindowSettingsDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// What the factories report back to a test. The QPointer turns null when the dialog is destroyed,
// so a test can check for deletion without touching freed memory.
struct Made
{
    int calls = 0;
    CameraSession *session = nullptr;
    QPointer<QDialog> dialog;
};

// Stands in for a real dialog factory. The dialog gets no parent, so nothing but the code under
// test deletes it, and its object name tells which factory ran.
QDialog *make(Made &made, CameraSession &session, const char *name)
{
    ++made.calls;
    made.session = &session;
    made.dialog = new QDialog;
    made.dialog->setObjectName(QString::fromLatin1(name));
    return made.dialog;
}

// The lambdas keep a reference to `made`, so it has to outlive the peers; the tests declare it
// before the dialogs object for that reason.
SessionDialogPeers recordingPeers(Made &made)
{
    SessionDialogPeers peers;
    peers.infraredImageSetting = [&made](CameraSession &s, bool) { return make(made, s, "measurement"); };
    peers.irImageConfig = [&made](CameraSession &s) { return make(made, s, "image"); };
    peers.infraredVideoSetting = [&made](CameraSession &s) { return make(made, s, "video"); };
    return peers;
}

// Delivers pending deleteLater() calls at once for all objects of this thread, as no event loop
// runs here to do it.
void deferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

const struct
{
    const char *name;
    void (WindowSettingsDialogs::*show)();
    // The measurement parameters come from the running session's records only.
    bool opensWhileStopped;
} kDialogs[] = {
    {"measurement", &WindowSettingsDialogs::showMeasurementParameters, false},
    {"image", &WindowSettingsDialogs::showImageConfig, true},
    {"video", &WindowSettingsDialogs::showVideoSetting, true},
};

} // namespace

TEST(WindowSettingsDialogs, OpensEachDialogOfTheSessionWithoutParentAndDeletesItOnceClosed)
{
    PyranoThread session;
    for (const auto &c : kDialogs) {
        SCOPED_TRACE(c.name);
        Made made;
        WindowSettingsDialogs dialogs(session);
        dialogs.setPeers(recordingPeers(made));
        (dialogs.*c.show)();
        // The session is never started, so the measurement row must not even reach its factory:
        // the count stays 0.
        if (!c.opensWhileStopped) {
            EXPECT_EQ(made.calls, 0);
            continue;
        }
        ASSERT_EQ(made.calls, 1);
        ASSERT_TRUE(made.dialog);
        EXPECT_EQ(made.session, static_cast<CameraSession *>(&session));
        EXPECT_EQ(made.dialog->objectName(), QString::fromLatin1(c.name));
        EXPECT_EQ(made.dialog->parent(), nullptr);
        EXPECT_TRUE(made.dialog->isVisible());
        EXPECT_EQ(made.dialog->windowModality(), Qt::WindowModal); // open(), no event loop of its own
        made.dialog->close();
        deferredDeletes();
        EXPECT_FALSE(made.dialog);
    }
}

TEST(WindowSettingsDialogs, AnOpenDialogGoesWithTheWindowsDialogs)
{
    PyranoThread session;
    for (const auto &c : kDialogs) {
        if (!c.opensWhileStopped)
            continue;
        SCOPED_TRACE(c.name);
        Made made;
        auto dialogs = std::make_unique<WindowSettingsDialogs>(session);
        dialogs->setPeers(recordingPeers(made));
        (dialogs.get()->*c.show)();
        ASSERT_TRUE(made.dialog);
        // No deferredDeletes() follows: the dialog has to be gone by the time the destructor
        // returns.
        dialogs.reset();
        EXPECT_FALSE(made.dialog);
    }
}

TEST(WindowSettingsDialogs, NoFactoryOpensNothing)
{
    PyranoThread session;
    WindowSettingsDialogs dialogs(session);
    for (const auto &c : kDialogs)
        (dialogs.*c.show)();
    // Dialogs without a parent are top-level widgets, so this scan finds them. It covers the whole
    // process, so a dialog left over from an earlier test would fail here too.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<QDialog *>(w)) << w->objectName().toStdString();
}
