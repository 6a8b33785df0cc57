// The main window and its hub, with recording stand-ins for the pages of other subsystems.
#include "BtnWidgetControlPanel.h"
#include "DebugExeParams.h"
#include "DeviceListFile.h"
#include "Dialog.h"
#include "FakeShellPages.h"
#include "FileHelpers.h"
#include "MtRecvPauseGuard.h"
#include "ProgramSettings.h"
#include "SecretProtector.h"
#include "TempAppDir.h"
#include "Total_Control.h"
#include "WCP_Control.h"
#include "WidgetControlPanel.h"
#include "WidgetTitle.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

namespace {
// A fresh application folder and key folder, default settings and no page factories.
class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before a test builds its window, so that whatever is looked up through this variable
        // lands in the temporary folder.
        qputenv("XDG_CONFIG_HOME", keys.path().toLocal8Bit());
        resetProgramSettings();
        DebugExeParams::reset();
        // The full-screen flag and the normal geometry belong to the whole program, not to a
        // window, so they would carry over from the previous test.
        g_fullScreen = false;
        Total_Control::setNormalGeometry(QRect(0, 0, 1024, 768));
    }
    void TearDown() override
    {
        // Tests change program-wide settings such as UseLast and PlayedDeviceHistory. They are put
        // back here so that the next test does not start with them.
        resetProgramSettings();
        DebugExeParams::reset();
    }
    // Titles from left to right, so a comparison checks the order of the tabs as well as which
    // ones are there.
    QStringList tabTitles(Dialog &d)
    {
        QStringList titles;
        for (int i = 0; i < d.tabWidget()->count(); ++i)
            titles << d.tabWidget()->tabText(i);
        return titles;
    }

    // A window writes its device list when it is destroyed. Tests hold their Dialog as a local
    // variable, which dies before the members of the fixture, so the application folder still
    // exists at that moment.
    TempAppDir app;
    QTemporaryDir keys;
    FakePages pages;
    // What the windows of a test are made with.
    ClientServices services;
};

PtrDeviceData device(const QString &ip)
{
    auto d = PtrDeviceData::create();
    d->ip = ip;
    d->deviceName = "cam " + ip;
    return d;
}

// Timers of the hub on a virtual clock.
struct VirtualClock
{
    qint64 now = 0;
    // Work by due time in milliseconds. A multimap keeps entries with the same time, in the order
    // in which they were added.
    std::multimap<qint64, std::function<void()>> due;
    // The hook holds a pointer to this clock, so the clock has to be declared before the Dialog
    // that uses it and outlive it.
    Total_Control::Hooks hooks()
    {
        Total_Control::Hooks h;
        // The context object is ignored: unlike with QTimer::singleShot, queued work is not
        // dropped when that object dies. Run the queue while the window still exists.
        h.singleShot = [this](int ms, QObject *, std::function<void()> work) { due.emplace(now + ms, work); };
        return h;
    }
    // Runs until nothing is queued, including work that is added on the way. Work that always
    // queues itself again would keep this loop going for ever.
    void runAll()
    {
        while (!due.empty()) {
            auto it = due.begin();
            // The clock moves before the work runs, so a follow-up counts from this due time: work
            // due at 3000 that asks for 1000 ms more lands at 4000.
            now = it->first;
            auto work = it->second;
            // Taken out before it is called, because the work may add entries to the same map.
            due.erase(it);
            work();
        }
    }
};
}

TEST_F(MainWindowTest, PagesInOrderLiveViewCurrentProductTitle)
{
    services.pages = pages.factories();
    Dialog d(services);
    EXPECT_EQ(tabTitles(d), (QStringList{"Control Pannel", "Lib. File", "Preview", "Device Management", "Report"}));
    // The live view is third in the bar yet current at start, so the current tab does not follow
    // from the order.
    EXPECT_EQ(d.tabWidget()->currentWidget(), d.onlinePreviewPage());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Moravel"));
    EXPECT_EQ(d.minimumSize(), QSize(1024, 768));
    // The window has no system frame; its 29-pixel title widget stands at the top instead.
    EXPECT_TRUE(d.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(d.refreshTimer()->interval(), 1000);
    EXPECT_TRUE(d.tabWidget()->tabsClosable());
    EXPECT_EQ(d.titleWidget()->height(), 29);
}

// The unit signs are drawn in the UI font: captions such as "Measurements ℃" and the
// spin boxes' suffixes carry them, and a stand-in font that draws them empty lost them all.
TEST_F(MainWindowTest, UnitSignsAreDrawnInTheUiFont)
{
    services.pages = pages.factories();
    Dialog d(services);
    for (const QChar sign : {QChar(0x2103), QChar(0x2109)}) {
        auto *label = new QLabel(QString(sign), &d);
        // Black on white, so that a dark pixel can only come from the glyph.
        label->setStyleSheet(QStringLiteral("QLabel{font-size:17px;color:black;background:white;}"));
        label->adjustSize();
        const QImage image = label->grab().toImage();
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += qGray(image.pixel(x, y)) < 128;
        EXPECT_GT(ink, 10) << "U+" << QString::number(sign.unicode(), 16).toStdString() << " drawn empty";
        delete label;
    }
}

// A tab widget on a page keeps its own look: the main bar's tab pictures and width belong
// to the main bar alone (they made the PTZ panel's dark "Preset" tab white on light).
TEST_F(MainWindowTest, TabBarsOnThePagesKeepTheirOwnStyle)
{
    services.pages = pages.factories();
    Dialog d(services);
    d.resize(1280, 800);
    auto *panel = new QWidget(d.onlinePreviewPage());
    // The style is set on the panel and reaches the tab bar inside it by inheritance, which is
    // where rules from the main window could override it.
    panel->setStyleSheet(QStringLiteral("QTabBar::tab{color:white;background:rgb(57,58,60);padding:4px 14px;}"));
    auto *tabs = new QTabWidget(panel);
    tabs->addTab(new QWidget, QStringLiteral("Preset"));
    tabs->addTab(new QWidget, QStringLiteral("Tour"));
    tabs->resize(300, 120);
    d.show();
    d.showOnlinePreviewPage();
    // Layout and styling are settled once the window is shown and its events have run; the tab
    // rectangles are measured only after that.
    QCoreApplication::processEvents();
    QTabBar *bar = tabs->tabBar();
    EXPECT_LT(bar->tabRect(0).width(), 150) << "the main bar's 189-pixel tabs";
    const QImage image = bar->grab().toImage();
    // Tab 1 is the one not selected, since the first tab added becomes current. Clipping to the
    // image keeps the pixel reads within it.
    const QRect tab = bar->tabRect(1).intersected(image.rect());
    long sum = 0;
    int n = 0;
    // Two pixels are left out at each side, so that borders do not count in the average.
    for (int y = tab.top() + 2; y < tab.bottom() - 2; ++y)
        for (int x = tab.left() + 2; x < tab.right() - 2; ++x, ++n)
            sum += qGray(image.pixel(x, y));
    // Guards the division below: a tab clipped away entirely would leave n at 0.
    ASSERT_GT(n, 0);
    // The ground rgb(57,58,60) has a grey value of 57. The limit of 110 leaves room for the white
    // letters, while a light ground would exceed it.
    EXPECT_LT(sum / n, 110) << "the tab's ground is light under its white text";
    // The main bar keeps its pictures.
    EXPECT_GE(d.tabWidget()->tabBar()->tabRect(0).width(), 189);
}

TEST_F(MainWindowTest, WithoutOtherPagesTheControlPanelAndALiveStandIn)
{
    // No factories are set, so there is no controller behind the live view and no report page at
    // all.
    Dialog d(services);
    EXPECT_EQ(tabTitles(d), (QStringList{"Control Pannel", "Preview"}));
    EXPECT_EQ(d.tabWidget()->currentWidget()->objectName(), QStringLiteral("WidgetOnlinePreview"));
    // Missing controllers: every forwarding does nothing.
    d.exitVideoFullScreen();
    d.enableAllMeasurementReception(false);
    d.hub()->timerTick();
    d.hub()->playHistoryDevice();
    d.showReportPage();
    // Asking for the missing report page has added no tab.
    EXPECT_EQ(d.tabWidget()->count(), 2);
}

TEST_F(MainWindowTest, KeysOfTheMainWindow)
{
    services.pages = pages.factories();
    Dialog d(services);
    d.show();
    struct Row { int key; Qt::KeyboardModifiers mods; QString call; };
    // The first two rows differ only in Shift, so the modifiers have to be told apart: a test for
    // Ctrl alone would answer Ctrl+Shift+M with the keyboard. An empty call means that the key
    // must do nothing.
    const Row rows[] = {
        {Qt::Key_M, Qt::ControlModifier | Qt::ShiftModifier, "showWidget_Administrator"},
        {Qt::Key_M, Qt::ControlModifier, "showWidget_virtualKeyboard"},
        {Qt::Key_1, Qt::ControlModifier, "addSelectedOnlineDevices"},
        {Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier, "showWidget_DialogCorrectMt"},
        {Qt::Key_Escape, Qt::NoModifier, "exitFullScreen"},
        {Qt::Key_D, Qt::ControlModifier, ""},
    };
    for (const Row &r : rows) {
        // Cleared for each row, because the whole log is compared: a key that sets off two actions
        // fails as well.
        pages.log.calls.clear();
        QTest::keyClick(&d, static_cast<Qt::Key>(r.key), r.mods);
        if (r.call.isEmpty())
            EXPECT_TRUE(pages.log.calls.isEmpty()) << r.key;
        else
            EXPECT_EQ(pages.log.calls, QStringList{r.call}) << r.call.toStdString();
        // QDialog closes on Escape by default. Here Escape has to leave full screen and keep the
        // window open.
        EXPECT_TRUE(d.isVisible()) << r.key;
    }
    // The graphics views' shortcuts: Ctrl+M and Escape; other keys nothing.
    pages.log.calls.clear();
    QKeyEvent ctrlM(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // These events go straight to the handler, the way in for views that receive the key
    // themselves, and not through the window's own key handling.
    d.handleShortcutKey(&ctrlM);
    d.handleShortcutKey(&esc);
    d.handleShortcutKey(&other);
    EXPECT_EQ(pages.log.calls, (QStringList{"showWidget_virtualKeyboard", "exitFullScreen"}));
    EXPECT_EQ(d.result(), 0);
}

TEST_F(MainWindowTest, EnterDeviceModelRemovesTheLiveTabOnceAndRestoresItLast)
{
    services.pages = pages.factories();
    Dialog d(services);
    // Makes another page current first, so the test can tell that bringing the live tab back does
    // not switch to it.
    d.showControlPanelPage();
    d.EnterDeviceModel(false);
    // Both directions are called twice: the second call must neither remove a further tab nor add
    // the live view again.
    d.EnterDeviceModel(false);
    EXPECT_EQ(tabTitles(d), (QStringList{"Control Pannel", "Lib. File", "Device Management", "Report"}));
    EXPECT_FALSE(d.controlPanelPage()->tile("_btnOnlinePreview")->isEnabled());
    d.EnterDeviceModel(true);
    d.EnterDeviceModel(true);
    // The live tab comes back at the end of the bar, not in its former third place.
    EXPECT_EQ(tabTitles(d), (QStringList{"Control Pannel", "Lib. File", "Device Management", "Report", "Preview"}));
    EXPECT_EQ(d.tabWidget()->currentWidget(), d.controlPanelPage());
    EXPECT_TRUE(d.controlPanelPage()->tile("_btnOnlinePreview")->isEnabled());
}

TEST_F(MainWindowTest, PauseGuardResumesReceptionAfterAnException)
{
    services.pages = pages.factories();
    Dialog d(services);
    // Building the window may have logged calls of its own; the comparisons below need an empty
    // log.
    pages.log.calls.clear();
    try {
        // The guard lives inside the try block, so unwinding runs its destructor before the
        // handler is entered. The log then shows 0 for paused followed by 1 for resumed.
        MtRecvPauseGuard guard(&d);
        EXPECT_EQ(pages.log.calls, QStringList{"EnableAllMTRecv 0"});
        throw std::runtime_error("upload failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(pages.log.calls, (QStringList{"EnableAllMTRecv 0", "EnableAllMTRecv 1"}));
}

TEST_F(MainWindowTest, EverySignalOfTheConnectionTableReachesItsSlot)
{
    services.pages = pages.factories();
    int lockRuns = 0, modalRuns = 0;
    QStringList opened;
    // The hooks replace what would wait for a user or start another program: the screen lock,
    // modal dialogs, the file dialog and the opening of files. The test would otherwise stand
    // still at the first dialog.
    Total_Control::Hooks hooks;
    hooks.runScreenLock = [&](QWidget *) { ++lockRuns; };
    hooks.runModal = [&](QDialog *) { ++modalRuns; return 0; };
    hooks.askOpenFile = [&](QWidget *, const QString &, const QString &, const QString &) {
        return QString(app.file("shot.jpg"));
    };
    hooks.openMeasureFile = [&](const QString &path) { opened << path; };
    QStringList helped;
    hooks.openLocalFile = [&](const QString &path) { helped << path; };
    services.shell = hooks;
    // Leaves an empty file behind, since the temporary QFile closes at the end of the statement.
    // It is the file that the replaced file dialog picks.
    QFile(app.file("shot.jpg")).open(QIODevice::WriteOnly);
    Dialog d(services);
    d.show();
    WidgetTitle *title = d.titleWidget();
    WidgetControlPanel *panel = d.controlPanelPage();
    CallLog &log = pages.log;
    // The selection that the signalCreateReport row hands on to the report page.
    pages.library->selected = QStringList{"a.jpg"};

    struct Row
    {
        // Shown when a row fails, since the rows share one expectation.
        QString name;
        std::function<void()> emitIt;
        // Asked after the signal and the pending events, so it can look at window states as well
        // as at the log.
        std::function<bool()> acted;
    };
    // The page pointer is taken when the table is built, not when the row runs, so the pages must
    // exist by then.
    auto current = [&](QWidget *page) { return [&d, page] { return d.tabWidget()->currentWidget() == page; }; };
    // The text is captured by value, because the parameter is gone by the time the row is checked.
    auto called = [&](const QString &call) { return [&log, call] { return log.calls.contains(call); }; };
    // The rows share one window and one log that is never cleared, so their order matters. Counts
    // add up: the lock rows expect 1 and then 2, the modal rows 1, 2 and 3. SignalbtnMax ends the
    // full screen that the row before it began, and the rows that close things come last.
    const std::vector<Row> rows = {
        {"wdm edits the registry", [&] { pages.wdm->registry->replaceAll({device("10.0.0.7"), device("10.0.0.5")}); },
         [&] { return d.hub()->managedDevices().keys() == QStringList{"10.0.0.5", "10.0.0.7"}
                   && log.calls.contains("setManagedDevices 2"); }},
        {"wdm signal_FindQjDevice", [&] { emit pages.wdm->signal_FindQjDevice(false); },
         [&] { return d.tabWidget()->indexOf(d.onlinePreviewPage()) < 0; }},
        {"title MainDialogMove", [&] { emit title->MainDialogMove(); }, called("moveGraphicViews")},
        {"title SignalbtnLock", [&] { emit title->SignalbtnLock(); }, [&] { return lockRuns == 1; }},
        {"live SignalbtnLock", [&] { emit pages.live->SignalbtnLock(); }, [&] { return lockRuns == 2; }},
        {"title SignalbtnMin", [&] { emit title->SignalbtnMin(); }, [&] { return d.isMinimized(); }},
        {"title signal_OpenFile", [&] { emit title->signal_OpenFile(); },
         [&] { return opened == QStringList{QFileInfo(app.file("shot.jpg")).absoluteFilePath()}; }},
        {"title sigSaveConfigFile", [&] { emit title->sigSaveConfigFile(); },
         [&] { return QFileInfo::exists(app.file("config")); }},
        {"title signalSetGUISize1024_768", [&] { emit title->signalSetGUISize1024_768(); },
         [&] { return d.size() == QSize(1024, 768); }},
        {"title signalSetGUISize1440_900", [&] { emit title->signalSetGUISize1440_900(); },
         [&] { return d.size() == QSize(1440, 900); }},
        {"title signalSetGUISize1280_1024", [&] { emit title->signalSetGUISize1280_1024(); },
         [&] { return d.size() == QSize(1280, 1024); }},
        {"title signalSetGUISize1680_1050", [&] { emit title->signalSetGUISize1680_1050(); },
         [&] { return d.size() == QSize(1680, 1050); }},
        {"title signalShowControlPan", [&] { emit title->signalShowControlPan(); }, current(panel)},
        {"title signalShowSystemConfig", [&] { emit title->signalShowSystemConfig(); }, [&] { return modalRuns == 1; }},
        {"title signalShowvirtualKeyboard", [&] { emit title->signalShowvirtualKeyboard(); },
         called("showWidget_virtualKeyboard")},
        {"title signalShowTimingTask", [&] { emit title->signalShowTimingTask(); }, called("showWidget_TimingTask")},
        {"title sigEnableAiMt", [&] { emit title->sigEnableAiMt(false); }, called("slot_EnableAiMt 0")},
        {"title signalOpenHelpFile (no help file)", [&] { emit title->signalOpenHelpFile(); },
         [&] { return helped.isEmpty(); }},
        {"title signalOpenHelpFile", [&] {
             // The help file is made only now, so that the row before could check that nothing
             // opens without it.
             QFile(app.file("help.pdf")).open(QIODevice::WriteOnly);
             emit title->signalOpenHelpFile();
         },
         [&] { return helped == QStringList{app.file("help.pdf")}; }},
        {"title signalShowDlgAbout", [&] { emit title->signalShowDlgAbout(); }, [&] { return modalRuns == 2; }},
        {"title signalWndMax", [&] { emit title->signalWndMax(); },
         [&] { return maxStyle == 0 && d.isMaximized(); }},
        {"title signalFullScreenMax", [&] { emit title->signalFullScreenMax(); },
         [&] { return maxStyle == 1 && g_fullScreen; }},
        {"title SignalbtnMax", [&] { emit title->SignalbtnMax(); }, [&] { return !g_fullScreen && !d.isFullScreen(); }},
        {"title signalZoomOriginal", [&] { emit title->signalZoomOriginal(); },
         [&] { return videoZoom == 0 && log.count("resetAllVideoScales") == 1; }},
        {"title signalZoomAdaptive", [&] { emit title->signalZoomAdaptive(); },
         [&] { return videoZoom == 1 && log.count("resetAllVideoScales") == 2; }},
        {"panel showWidget_DeviceManagement", [&] { emit panel->showWidget_DeviceManagement(); },
         current(d.deviceManagementPage())},
        {"panel showWidget_OnlinePreview", [&] { emit panel->showWidget_OnlinePreview(); },
         current(d.onlinePreviewPage())},
        {"panel showWidget_LibraryFiles", [&] { emit panel->showWidget_LibraryFiles(); },
         [&] { return d.tabWidget()->currentWidget() == d.libraryFilesPage() && called("rescanFolders")(); }},
        {"panel showWidget_Report", [&] { emit panel->showWidget_Report(); }, current(d.reportPage())},
        {"panel showWidget_SystemConfiguration", [&] { emit panel->showWidget_SystemConfiguration(); },
         [&] { return modalRuns == 3; }},
        {"panel showWidget_UserManagement", [&] { emit panel->showWidget_UserManagement(); }, [] { return true; }},
        {"panel showWidget_DataBase", [&] { emit panel->showWidget_DataBase(); }, [] { return true; }},
        {"panel showWidget_LogsSearching", [&] { emit panel->showWidget_LogsSearching(); }, [] { return true; }},
        {"library signalOpenReport", [&] { emit pages.library->signalOpenReport("r.rep"); },
         [&] { return called("OpenReport r.rep")() && d.tabWidget()->currentWidget() == d.reportPage(); }},
        {"library signalCreateReport", [&] { emit pages.library->signalCreateReport(); }, called("CreateReport a.jpg")},
        {"tab bar tabCloseRequested", [&] { emit d.tabWidget()->tabBar()->tabCloseRequested(0); },
         [&] { return d.tabWidget()->indexOf(panel) < 0 && !panel->isVisible(); }},
        {"title SignalbtnClose", [&] { emit title->SignalbtnClose(); },
         [&] { return !d.isVisible() && called("closeGraphicViews")(); }},
        {"title signalExeExit", [&] { d.show(); emit title->signalExeExit(); },
         [&] { return !d.isVisible() && log.count("closeGraphicViews") == 2; }},
    };
    for (const Row &r : rows) {
        r.emitIt();
        // Lets queued work and window state changes happen before the row is checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(r.acted()) << r.name.toStdString();
    }
}

TEST_F(MainWindowTest, TabClosing)
{
    // Two tabs only, so closing one leads straight to the case of the last tab.
    services.pages = pages.factories(false);
    Dialog d(services);
    Total_Control *hub = d.hub();
    // Closing the live tab stops every video window first, while the tab is still there.
    pages.log.calls.clear();
    int tabsWhenStopped = -1;
    // Counts the tabs at the moment the videos are stopped: 2 means that the live tab had not been
    // removed yet, 1 would mean the wrong order.
    pages.live->onCloseAll = [&] { tabsWhenStopped = d.tabWidget()->count(); };
    hub->tabCloseSlot(d.tabWidget()->indexOf(d.onlinePreviewPage()));
    EXPECT_EQ(pages.log.calls, QStringList{"CloseAllVideo"});
    EXPECT_EQ(tabsWhenStopped, 2);
    EXPECT_FALSE(d.onlinePreviewPage()->isVisible());
    EXPECT_EQ(d.tabWidget()->count(), 1);
    // The last tab cannot be closed.
    hub->tabCloseSlot(0);
    EXPECT_EQ(d.tabWidget()->count(), 1);
    // The page lives on and comes back.
    d.showOnlinePreviewPage();
    EXPECT_EQ(d.tabWidget()->count(), 2);
    // Closing removes the tab and hides the page but does not delete it, so the same widget can be
    // shown again.
    EXPECT_EQ(d.tabWidget()->currentWidget(), d.onlinePreviewPage());
}

TEST_F(MainWindowTest, SizeThenMaximiseAndFullScreenAndBack)
{
    Dialog d(services);
    // Starts maximised on purpose: choosing a fixed size has to leave that state first.
    d.showMaximized();
    d.hub()->SetGUISize1280_1024();
    EXPECT_FALSE(d.isMaximized());
    EXPECT_EQ(d.size(), QSize(1280, 1024));
    // maxStyle decides what MainDialogMax switches: 0 is maximised, 1 is full screen. The same
    // call goes in and out.
    maxStyle = 0;
    d.hub()->MainDialogMax();
    EXPECT_TRUE(d.isMaximized());
    d.hub()->MainDialogMax();
    EXPECT_FALSE(d.isMaximized());
    // Leaving the maximised state goes back to the program-wide normal geometry.
    EXPECT_EQ(d.geometry(), Total_Control::normalGeometry());

    maxStyle = 1;
    // A place and size unlike the normal geometry from SetUp, so a return to the wrong rectangle
    // would show.
    d.setGeometry(100, 80, 1100, 800);
    // Read back instead of repeating the numbers, so the comparison holds for what the window
    // really got.
    const QRect before = d.geometry();
    d.hub()->MainDialogMax();
    // Full screen: the whole screen and the program-wide flag (the window state itself is
    // the platform's business once the geometry is set).
    EXPECT_TRUE(g_fullScreen);
    EXPECT_EQ(d.geometry().topLeft(), QGuiApplication::primaryScreen()->geometry().topLeft());
    EXPECT_NE(d.geometry(), before);
    d.hub()->MainDialogMax();
    EXPECT_FALSE(d.isFullScreen());
    EXPECT_FALSE(g_fullScreen);
    EXPECT_EQ(d.geometry(), before);
    // A value that is neither of the two styles leaves the window as it is.
    maxStyle = 2;
    d.hub()->MainDialogMax();
    EXPECT_FALSE(d.isMaximized() || d.isFullScreen());
}

TEST_F(MainWindowTest, ConfigIsReadWhenBuiltAndWrittenWhenDestroyed)
{
    services.pages = pages.factories();
    QMap<QString, PtrDeviceData> saved{{"192.0.2.10", device("192.0.2.10")}, {"192.0.2.11", device("192.0.2.11")}};
    saved["192.0.2.10"]->password = "pw-10";
    // The list is written before the window exists, because the window reads it while it is being
    // built.
    ASSERT_EQ(DeviceListFile::save(app.file("config"), saved, SecretProtector()), 1);
    {
        // The inner block ends the window's life in the middle of the test, which is when the
        // device list is written.
        Dialog d(services);
        EXPECT_EQ(d.hub()->managedDevices().keys(), saved.keys());
        EXPECT_EQ(pages.live->devices.keys(), saved.keys());
        // The device page and the hub work on one registry, so an edit on the page needs no
        // copying back.
        ASSERT_EQ(pages.wdm->registry, d.hub()->deviceRegistry());
        EXPECT_EQ(pages.wdm->registry->count(), 2);
        EXPECT_TRUE(pages.log.calls.contains("refreshManagedTable"));
        // The records are shared, not copied.
        EXPECT_EQ(pages.live->devices["192.0.2.10"].data(), d.hub()->managedDevices()["192.0.2.10"].data());
        // Replaced by another address, so the file read later cannot be mistaken for the first
        // list.
        pages.wdm->registry->replaceAll({device("198.51.100.3")});
        // Removed after the edit: the file that is read back below can then only come from the
        // destruction of the window.
        QFile::remove(app.file("config"));
    }
    QMap<QString, PtrDeviceData> reread;
    // A newly made protector reads the list, so nothing depends on the one used for writing.
    DeviceListFile::load(app.file("config"), reread, SecretProtector());
    EXPECT_EQ(reread.keys(), QStringList{"198.51.100.3"});
    // The list can hold passwords, so neither the group nor others may have the read bit.
    EXPECT_EQ(QFileInfo(app.file("config")).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(MainWindowTest, ReplayPlaysRememberedWindowsOnTheirSchedule)
{
    struct Case { QMap<int, QString> history; bool useLast; QStringList plays; };
    // The request comes at 2000. The first remembered window plays 1000 ms later and the second
    // after another 1000; the third case has its third window 3000 ms after that. Blank windows in
    // front cost no time: with only window 2 remembered, it still plays at 3000. Without UseLast
    // nothing plays.
    const std::vector<Case> cases = {
        {{{0, "192.0.2.1"}, {1, "192.0.2.2"}, {2, ""}, {3, ""}}, true,
         {"3000 play 0 192.0.2.1", "4000 play 1 192.0.2.2"}},
        {{{0, ""}, {1, ""}, {2, "192.0.2.3"}, {3, ""}}, true, {"3000 play 2 192.0.2.3"}},
        {{{0, "192.0.2.1"}, {1, ""}, {2, "192.0.2.3"}, {3, "192.0.2.4"}}, true,
         {"3000 play 0 192.0.2.1", "4000 play 2 192.0.2.3", "7000 play 3 192.0.2.4"}},
        {{{0, "192.0.2.1"}, {1, "192.0.2.2"}}, false, {}},
    };
    for (const Case &c : cases) {
        VirtualClock clock;
        services.shell = clock.hooks();
        services.pages = pages.factories(false);
        // The history and the switch are program-wide and are set before the window is built.
        PlayedDeviceHistory = c.history;
        UseLast = c.useLast;
        Dialog d(services);
        // The real timer must not add its ticks to the log; time is moved by the virtual clock
        // alone.
        d.refreshTimer()->stop();
        QStringList plays;
        pages.log.calls.clear();
        // The event loop has run 2,000 ms when start-up asks for the replay.
        clock.now = 2000;
        d.slot_playHistoryDevice();
        // The same loop as runAll, written out because each new log entry has to be stamped with
        // the time of the work that caused it.
        while (!clock.due.empty()) {
            auto it = clock.due.begin();
            clock.now = it->first;
            auto work = it->second;
            clock.due.erase(it);
            // Entries from this index on were added by the work that runs next.
            const int before = pages.log.calls.size();
            work();
            for (int i = before; i < pages.log.calls.size(); ++i)
                plays << QString("%1 %2").arg(clock.now).arg(pages.log.calls[i]);
        }
        EXPECT_EQ(plays, c.plays);
    }
    // A live view without an active replay plays nothing.
    VirtualClock clock;
    services.shell = clock.hooks();
    PlayedDeviceHistory = {{0, "192.0.2.1"}};
    // A remembered window and UseLast would allow a replay, so the inactive live view is the one
    // thing that stops it.
    UseLast = true;
    Dialog d(services);
    // Set after the window is built, because building it makes the live page.
    pages.live->replayActive = false;
    pages.log.calls.clear();
    d.slot_playHistoryDevice();
    clock.runAll();
    EXPECT_TRUE(pages.log.calls.isEmpty());
}

TEST_F(MainWindowTest, FifthTickStepOnTicksOneSixEleven)
{
    services.pages = pages.factories(false);
    Dialog d(services);
    // Ticks are made by hand below, so the real timer must not slip one in between.
    d.refreshTimer()->stop();
    QList<int> gridTicks;
    for (int tick = 1; tick <= 12; ++tick) {
        pages.log.calls.clear();
        d.timerDone_Data2Gui();
        // The hub's own tick is logged first, ahead of a grid refresh.
        EXPECT_EQ(pages.log.calls.first(), QStringLiteral("timerTick"));
        if (pages.log.calls.contains("refreshVideoGrid"))
            gridTicks << tick;
    }
    // The grid is refreshed on the first tick and then on every fifth one after it. Twelve ticks
    // cover two full rounds and the start of a third.
    EXPECT_EQ(gridTicks, (QList<int>{1, 6, 11}));
}

TEST_F(MainWindowTest, Screenshot)
{
    services.pages = pages.factories();
    Dialog d(services);
    d.resize(1280, 800);
    d.show();
    d.showControlPanelPage();
    QCoreApplication::processEvents();
    // One picture per platform (offscreen, xcb under Xvfb).
    const QString base = QStringLiteral(MORAVEL_BINARY_DIR "/tests/app/main_window_") + QGuiApplication::platformName();
    // The picture is saved for looking at and not compared; the test fails only if it cannot be
    // written.
    ASSERT_TRUE(d.grab().save(base + ".png"));
    d.showOnlinePreviewPage();
    QCoreApplication::processEvents();
    ASSERT_TRUE(d.grab().save(base + "_live.png"));
}
