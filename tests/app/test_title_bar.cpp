// The title bar: menus, check states, signals, menu widths, the strip's mouse handling.
#include "DebugExeParams.h"
#include "GuiSettingsFile.h"
#include "ProgramSettings.h"
#include "TempAppDir.h"
#include "ViewSwitches.h"
#include "WidgetTitle.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenuBar>
#include <QMetaMethod>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Records every signal the title bar emits, in order, by name.
class SignalLog : public QObject
{
public:
    // Spies on the signals that WidgetTitle declares itself: starting at methodOffset() skips
    // those inherited from QWidget and QObject. The title must already exist, so signals sent from
    // its constructor are not recorded.
    explicit SignalLog(WidgetTitle *title)
    {
        const QMetaObject *mo = title->metaObject();
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() != QMetaMethod::Signal)
                continue;
            // QSignalSpy expects the text the SIGNAL() macro makes, which is the signature with a
            // "2" in front, for example "2SignalbtnLock()".
            auto spy = std::make_unique<QSignalSpy>(title, ("2" + m.methodSignature()).constData());
            names.push_back(QString::fromLatin1(m.name()));
            // Pushed together with the name, so names[i] always belongs to spies[i]; spy() relies
            // on the shared index.
            spies.push_back(std::move(spy));
        }
    }
    // Compared before and after an action, the sum shows whether any signal other than the
    // expected one went out.
    int total() const
    {
        int n = 0;
        for (const auto &s : spies)
            n += s->count();
        return n;
    }
    // Throws for an unknown name, so a misspelt table entry stops the test instead of passing as a
    // signal that was not sent. The reference stays valid as long as the log does, since the spies
    // are held on the heap.
    QSignalSpy &spy(const QString &name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return *spies[i];
        throw std::runtime_error("no signal");
    }
    std::vector<QString> names;
    std::vector<std::unique_ptr<QSignalSpy>> spies;
};

// The title bar's settings are globals shared by every test in the process, so they are reset both
// before and after. Declare the guard first in a test: it is then destroyed last, after the titles
// that use the settings, and also when an assertion returns early.
struct SettingsGuard
{
    SettingsGuard() { resetProgramSettings(); DebugExeParams::reset(); }
    // The scale is static as well and would otherwise widen the titles that later tests build.
    ~SettingsGuard() { resetProgramSettings(); DebugExeParams::reset(); WidgetTitle::setHorizontalScale(1.0); }
};
}

TEST(TitleBar, HasTwentySixSignals)
{
    WidgetTitle title;
    SignalLog log(&title);
    // The names come in declaration order, so adding or removing a signal, or moving the first or
    // last one, means updating these three checks.
    EXPECT_EQ(log.names.size(), 26u);
    EXPECT_EQ(log.names.front(), QStringLiteral("MainDialogMove"));
    EXPECT_EQ(log.names.back(), QStringLiteral("signalZoomAdaptive"));
}

TEST(TitleBar, BuildingEmitsNothingWhateverTheSettings)
{
    SettingsGuard guard;
    for (int style : {0, 1})
        for (int zoom : {0, 1})
            for (bool useLast : {false, true})
                for (bool ai : {false, true}) {
                    // Set before the title is built, because building is when the check marks take
                    // their state from the settings. The loops cover all 16 combinations.
                    maxStyle = style;
                    videoZoom = zoom;
                    UseLast = useLast;
                    AiMt = ai;
                    // Set to true on every round so that the false expected below can only come
                    // from building the title.
                    crossCursorEnabled = true;
                    // Signals sent while building cannot be watched from outside; what
                    // would follow them can: the switches keep their values and every check
                    // mark matches its setting.
                    WidgetTitle title;
                    WidgetTitle *t = &title;
                    EXPECT_EQ(t->actionByText("Maximize window")->isChecked(), style == 0);
                    EXPECT_EQ(t->actionByText("Maximize to fullscreen")->isChecked(), style == 1);
                    EXPECT_EQ(t->actionByText("Original")->isChecked(), zoom == 0);
                    EXPECT_EQ(t->actionByText("Adaptive")->isChecked(), zoom == 1);
                    EXPECT_EQ(t->actionByText("Interface Layout Memorizing")->isChecked(), useLast);
                    EXPECT_EQ(t->actionByText("AI Detect")->isChecked(), ai);
                    EXPECT_FALSE(t->actionByText("Cross Cursor")->isChecked());
                    EXPECT_FALSE(crossCursorEnabled);
                    EXPECT_EQ(AiMt, ai);
                    EXPECT_EQ(maxStyle, style);
                }
}

TEST(TitleBar, MaximizeToFullscreenEmitsWindowThenFullScreen)
{
    SettingsGuard guard;
    // Starts with the window entry checked. With 1 the full-screen entry would already be the
    // checked one, and the first trigger would emit nothing.
    maxStyle = 0;
    WidgetTitle title;
    std::vector<QString> order;
    QObject::connect(&title, &WidgetTitle::signalWndMax, [&] { order.push_back("wnd"); });
    QObject::connect(&title, &WidgetTitle::signalFullScreenMax, [&] { order.push_back("full"); });
    title.actionByText("Maximize to fullscreen")->trigger();
    // The order matters to whoever listens: the window is told to maximize first and to go full
    // screen second.
    EXPECT_EQ(order, (std::vector<QString>{"wnd", "full"}));
    // Choosing the checked entry again emits nothing.
    title.actionByText("Maximize to fullscreen")->trigger();
    EXPECT_EQ(order.size(), 2u);
    // A size entry emits on every trigger, also when already checked.
    QSignalSpy size(&title, &WidgetTitle::signalSetGUISize1280_1024);
    title.actionByText("1280*1024")->trigger();
    title.actionByText("1280*1024")->trigger();
    EXPECT_EQ(size.count(), 2);
}

TEST(TitleBar, MenuEntriesEmitTheirSignals)
{
    SettingsGuard guard;
    WidgetTitle title;
    SignalLog log(&title);
    const std::vector<std::pair<QString, QString>> table = {
        {"Open Temperature Measure File", "signal_OpenFile"}, {"Exit", "signalExeExit"},
        {"Lock", "SignalbtnLock"}, {"1024*768", "signalSetGUISize1024_768"},
        {"1440*900", "signalSetGUISize1440_900"}, {"1680*1050", "signalSetGUISize1680_1050"},
        {"Control Pannel", "signalShowControlPan"}, {"System Config", "signalShowSystemConfig"},
        {"About", "signalShowDlgAbout"},
    };
    for (const auto &row : table) {
        QSignalSpy &spy = log.spy(row.second);
        // The total must grow by exactly one, which rules out a second signal from the same entry.
        // The count of 1 on the signal's own spy works because no signal occurs twice in the
        // table.
        const int before = log.total();
        title.actionByText(row.first)->trigger();
        EXPECT_EQ(spy.count(), 1) << row.first.toStdString();
        EXPECT_EQ(log.total(), before + 1) << row.first.toStdString();
    }
    const std::vector<std::pair<QToolButton *, QString>> buttons = {
        {title.lockButton(), "SignalbtnLock"}, {title.minButton(), "SignalbtnMin"},
        {title.maxButton(), "SignalbtnMax"}, {title.closeButton(), "SignalbtnClose"}};
    for (const auto &b : buttons) {
        // Counted from the present value, not from zero: the menu's Lock entry has already sent
        // SignalbtnLock, so the lock button takes that count from 1 to 2.
        const int before = log.spy(b.second).count();
        b.first->click();
        EXPECT_EQ(log.spy(b.second).count(), before + 1) << b.second.toStdString();
    }
    QSignalSpy zoom(&title, &WidgetTitle::signalZoomAdaptive);
    title.actionByText("Adaptive")->trigger();
    EXPECT_EQ(zoom.count(), 1);
}

TEST(TitleBar, AiDetectInvertsAndGuiJsonFollows)
{
    SettingsGuard guard;
    // Made before anything is saved, so that the settings file is written in a temporary
    // application folder.
    TempAppDir app;
    AiMt = true;
    WidgetTitle title;
    QSignalSpy spy(&title, &WidgetTitle::sigEnableAiMt);
    QAction *ai = title.actionByText("AI Detect");
    // Saves the settings and reads the value back with the external `jq` program, so the check
    // does not depend on the program's own reader. `jq` must be on the path; if it cannot start,
    // waitForFinished() returns false and the expectation fails.
    auto savedAiMt = [&] {
        saveGuiSettings();
        QProcess jq;
        jq.start("jq", {"-c", ".BodyTemper.AiMt", guiSettingsFilePath()});
        EXPECT_TRUE(jq.waitForFinished(30000)) << "not within 30 s";
        return QString::fromUtf8(jq.readAllStandardOutput()).trimmed();
    };
    ai->trigger();
    EXPECT_FALSE(AiMt);
    EXPECT_EQ(savedAiMt(), QStringLiteral("false"));
    ai->trigger();
    EXPECT_TRUE(AiMt);
    EXPECT_EQ(savedAiMt(), QStringLiteral("true"));
    ASSERT_EQ(spy.count(), 2);
    // The signal carries the new value, not the old one: from true, the first trigger sends false
    // and the second sends true.
    EXPECT_FALSE(spy.at(0).at(0).toBool());
    EXPECT_TRUE(spy.at(1).at(0).toBool());
}

TEST(TitleBar, CrossCursorAndLayoutMemorizingSetTheirSwitches)
{
    SettingsGuard guard;
    UseLast = false;
    WidgetTitle title;
    title.actionByText("Cross Cursor")->trigger();
    EXPECT_TRUE(crossCursorEnabled);
    title.actionByText("Interface Layout Memorizing")->trigger();
    EXPECT_TRUE(UseLast);
    title.actionByText("Interface Layout Memorizing")->trigger();
    EXPECT_FALSE(UseLast);
    // Built while the cross cursor is on: a new title switches it off, whereas the layout switch
    // keeps its value through building.
    WidgetTitle again;
    EXPECT_FALSE(crossCursorEnabled);
}

TEST(TitleBar, LanguagesWidenTheMenuArea)
{
    SettingsGuard guard;
    // Pairs of language number and the menu area's least width. The language is set before each
    // title is built, as the width is settled by then.
    const std::vector<std::pair<int, int>> cases = {{1, 240}, {2, 240}, {3, 385}, {4, 355}, {5, 240}, {6, 385}};
    for (const auto &c : cases) {
        s_LanguageType = c.first;
        WidgetTitle title;
        EXPECT_EQ(title.menuBarContainer()->minimumWidth(), c.second) << "language " << c.first;
    }
    s_LanguageType = 2;
    // Applies to titles built afterwards; language 2 has a width of 240, and 240 * 1.5 = 360.
    WidgetTitle::setHorizontalScale(1.5);
    WidgetTitle scaled;
    EXPECT_EQ(scaled.menuBarContainer()->minimumWidth(), 360);
    EXPECT_EQ(scaled.findChild<QWidget *>("_toolbarContainer")->width(), 187);
}

TEST(TitleBar, PressOnTheStripOfAnEnlargedWindowEmitsNoMove)
{
    SettingsGuard guard;
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *title = new WidgetTitle(&window);
    layout->addWidget(title);
    window.resize(1024, 100);
    QSignalSpy move(title, &WidgetTitle::MainDialogMove);
    for (int state : {0, 1, 2}) {
        if (state == 0)
            window.showMaximized();
        else if (state == 1)
            window.showFullScreen();
        else
            window.showNormal(); // no window manager to drag it: no move either
        // Delivers the pending window-state events first, so the press meets the window in its new
        // state.
        QCoreApplication::processEvents();
        QTest::mousePress(title, Qt::LeftButton, Qt::NoModifier, QPoint(600, 10));
        // Releases the button so that the next round starts with a new press.
        QTest::mouseRelease(title, Qt::LeftButton, Qt::NoModifier, QPoint(600, 10));
    }
    EXPECT_EQ(move.count(), 0);
}

TEST(TitleBar, DoubleClickEmitsMaxOnceAndTheButtonFollowsTheWindow)
{
    SettingsGuard guard;
    QDialog window;
    auto *layout = new QVBoxLayout(&window);
    auto *title = new WidgetTitle(&window);
    layout->addWidget(title);
    window.show();
    QSignalSpy max(title, &WidgetTitle::SignalbtnMax);
    // The title only asks for the change; this handler plays the main window's part and carries it
    // out. The tool tip checked below must therefore follow the window's state and not the click
    // itself.
    QObject::connect(title, &WidgetTitle::SignalbtnMax, &window, [&] {
        if (window.isMaximized())
            window.showNormal();
        else
            window.showMaximized();
    });
    QTest::mouseDClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(600, 10));
    EXPECT_EQ(max.count(), 1);
    // The button names what the next click does: "Restore" while maximized, "Maximize" once the
    // window is back to normal.
    EXPECT_EQ(title->maxButton()->toolTip(), QStringLiteral("Restore"));
    QTest::mouseDClick(title, Qt::LeftButton, Qt::NoModifier, QPoint(600, 10));
    EXPECT_EQ(max.count(), 2);
    EXPECT_EQ(title->maxButton()->toolTip(), QStringLiteral("Maximize"));
    EXPECT_TRUE(title->maxButton()->styleSheet().contains("Max_Button-normal.png"));
}

TEST(TitleBar, ClockStartsWithTheFormTextAndTicksEverySecond)
{
    WidgetTitle title;
    // No events are processed between building and this check, so the timer cannot have fired and
    // the form's text is still there.
    EXPECT_EQ(title.timeLabel()->text(), QStringLiteral("13:54:19"));
    EXPECT_EQ(title.clockTimer()->interval(), 1000);
    // Called directly instead of waiting a second for the timer. The time shown differs from run
    // to run, so only its format is checked.
    title.ShowCurDate();
    EXPECT_TRUE(QTime::fromString(title.timeLabel()->text(), "hh:mm:ss").isValid());
    EXPECT_EQ(title.findChild<QLabel *>("_labelSoftName")->text(), QStringLiteral("Vuved Idurirur Ururor"));
}

TEST(TitleBar, SnapshotEntriesRunTheInstalledWork)
{
    // Declared before the title, which holds lambdas that refer to it, so it outlives them.
    std::vector<QString> calls;
    WidgetTitle title;
    // The functions go by position: check, restore, create. They are run in a different order
    // below, so a mix-up between them would show in the recorded list.
    title.setSnapshotActions({[&](WidgetTitle *) { calls.push_back("check"); },
                              [&](WidgetTitle *) { calls.push_back("restore"); },
                              [&](WidgetTitle *) { calls.push_back("create"); }});
    title.restoreSnapshotAction()->trigger();
    title.saveSnapshotAction()->trigger();
    title.slot_CheckExeConfig();
    // With empty functions installed, the trigger that follows must neither throw nor add a fourth
    // call.
    title.setSnapshotActions({});
    title.restoreSnapshotAction()->trigger();
    EXPECT_EQ(calls, (std::vector<QString>{"restore", "create", "check"}));
}

TEST(TitleBar, EveryButtonPictureIsThere)
{
    WidgetTitle title; // registers the pictures
    const QString dir = QStringLiteral(":/Image/res/顶级导航条/");
    // Twelve names that carry the size suffix. The Max pictures lack it, which is why they have a
    // loop of their own.
    for (const char *name : {"Lock", "Min", "Restore", "Close"})
        for (const char *state : {"normal", "over", "down"})
            EXPECT_TRUE(QFile::exists(dir + name + "_Button-" + state + "28x24.png")) << name << state;
    for (const char *state : {"normal", "over", "down"})
        EXPECT_TRUE(QFile::exists(dir + QString("Max_Button-%1.png").arg(state))) << state;
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Image/res/顶部导航栏背景.png")));
}
