// Main's services record holds every factory and opener through which the lower layers open
// the real dialogs, pages and panels: walks each one as main makes it, makes what it makes and
// checks it is the real thing.
#include "AlarmOutputSender.h"
#include "ChannelMtDialogAdapter.h"
#include "ChannelMtDialogView.h"
#include "Dialog.h"
#include "DialogAdditionTask.h"
#include "DlgInfraredImageSetting.h"
#include "DlgInfraredVideoSetting.h"
#include "DlgIrImageConfig.h"
#include "DlgItemFlagPro.h"
#include "DlgItemFlagProInterface.h"
#include "HttpAlarmOutputSender.h"
#include "LogCapture.h"
#include "MainWindowFactory.h"
#include "MtAlarmDialog.h"
#include "PageSwitches.h"
#include "PyranoThread.h"
#include "QGraphicsSceneDraw.h"
#include "RemoteConfigurationView.h"
#include "SharedAlarmSoundEffect.h"
#include "Total_Control.h"
#include "WOP_Control_videoPlayerContainer.h"
#include "WarningCruiseDialog.h"
#include "WidgetEditImage.h"
#include "WidgetIntelligentMonitoring_PictureItem.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"
#include "WidgetKoreanDambira.h"
#include "WidgetLibraryFiles.h"
#include "WLF_Control.h"
#include "WidgetOnlinePreview_GraphicsView.h"
#include "WidgetOnlinePreview_OnvifControl.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_videoPlayerContainer.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetOnlinePreview_singleVideo.h"
#include "WidgetPlayerSettings.h"
#include "WidgetRemoteConfiguration.h"

#include <QDialog>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Accepts a raw or a smart pointer: `&*made` turns either into a plain pointer for the cast. The
// null test comes first and short-circuits, so an empty result gives false and is not
// dereferenced. A maker's result passed in directly is a temporary that lives until the end of the
// calling expression, so an owning pointer keeps its object through the check and deletes it
// afterwards.
template <class Real, class Made>
bool isReal(const Made &made)
{
    return made && dynamic_cast<Real *>(&*made) != nullptr;
}

// Each factory's and opener's state; `make` builds what it builds (when cheap) and checks the
// type, or only checks that it is installed.
struct Peer
{
    const char *name;
    // Has to be asked before `makesTheRealThing`: several makers call the std::function tested
    // here, and calling an empty one throws std::bad_function_call.
    std::function<bool()> installed;
    // Left empty (nullptr) in the rows that only check installation, so a caller must test it
    // before calling it.
    std::function<bool()> makesTheRealThing;
};

// The rows' lambdas hold `services` by reference, so the record passed in must outlive the
// returned vector. Both loops below pass a named local; a temporary record would leave the rows
// with dangling references.
std::vector<Peer> peers(const ClientServices &services)
{
    return {
        {"measurement parameters dialog", [&services] { return bool(services.windowDialogs.settings.infraredImageSetting); },
         [&services] {
             // The session is declared before the dialog that is built on it. Locals are destroyed
             // in reverse order, so the dialog goes first and does not outlive the session whose
             // reference it was given. The next two rows keep the same order.
             PyranoThread session;
             std::unique_ptr<QDialog> d(services.windowDialogs.settings.infraredImageSetting(session, false));
             return qobject_cast<DlgInfraredImageSetting *>(d.get()) != nullptr;
         }},
        {"image configuration dialog", [&services] { return bool(services.windowDialogs.settings.irImageConfig); },
         [&services] {
             PyranoThread session;
             std::unique_ptr<QDialog> d(services.windowDialogs.settings.irImageConfig(session));
             return qobject_cast<DlgIrImageConfig *>(d.get()) != nullptr;
         }},
        {"video settings dialog", [&services] { return bool(services.windowDialogs.settings.infraredVideoSetting); },
         [&services] {
             PyranoThread session;
             std::unique_ptr<QDialog> d(services.windowDialogs.settings.infraredVideoSetting(session));
             return qobject_cast<DlgInfraredVideoSetting *>(d.get()) != nullptr;
         }},
        {"alarm warning pop-up", [&services] { return bool(services.windowDialogs.alarms.warningDialog); },
         [&services] { return isReal<WarningCruiseDialog>(services.windowDialogs.alarms.warningDialog()); }},
        {"measurement alarm dialog", [&services] { return bool(services.windowDialogs.alarms.mtAlarmDialog); },
         [&services] { return isReal<MtAlarmDialog>(services.windowDialogs.alarms.mtAlarmDialog()); }},
        {"additional task dialog", [&services] { return bool(services.windowDialogs.alarms.additionTaskDialog); },
         [&services] { return isReal<DialogAdditionTask>(services.windowDialogs.alarms.additionTaskDialog()); }},
        {"alarm output sender", [&services] { return bool(services.windowDialogs.alarms.alarmOutput); },
         [&services] { return isReal<HttpAlarmOutputSender>(services.windowDialogs.alarms.alarmOutput()); }},
        {"alarm sound of the items and the monitoring wall",
         [&services] { return services.alarmSound && services.windowDialogs.itemAlarmSound == services.alarmSound; },
         [&services] { return dynamic_cast<SharedAlarmSoundEffect *>(services.alarmSound) != nullptr; }},
        {"item properties dialog", [&services] { return bool(services.windowDialogs.itemProperties); },
         [&services] { return isReal<DlgItemFlagPro>(services.windowDialogs.itemProperties()); }},
        {"remote configuration dialog", [&services] { return bool(services.windowDialogs.remoteConfiguration); },
         [&services] { return isReal<WidgetRemoteConfiguration>(services.windowDialogs.remoteConfiguration()); }},
        {"measurement channel dialog", [&services] { return bool(services.windowDialogs.channelMt); },
         [&services] { return isReal<ChannelMtDialogAdapter>(services.windowDialogs.channelMt()); }},
        {"event dialog", [&services] { return bool(services.windowDialogs.eventDialog); }, nullptr},
        {"event settings page",
         [&services] {
             // This row calls a factory inside its `installed` check, so it has to rule out an
             // empty one itself. With a record that lacks the factory it returns false and counts
             // as missing instead of throwing.
             if (!services.windowDialogs.remoteConfiguration)
                 return false;
             // `made` holds the dialog while the raw pointer below is used; casting straight from
             // the factory's temporary result could leave that pointer dangling.
             const auto made = services.windowDialogs.remoteConfiguration();
             auto *dialog = dynamic_cast<WidgetRemoteConfiguration *>(made.get());
             // The page has no factory of its own in the record, so the finished dialog is asked
             // whether it can make one. A dialog of another type fails the row as well.
             return dialog && dialog->makesEventPage();
         },
         nullptr},
        {"customer panel", [&services] { return bool(services.liveView.makeCustomerPanel); },
         [&services] {
             QWidget parent;
             return qobject_cast<WidgetKoreanDambira *>(services.liveView.makeCustomerPanel(&parent)) != nullptr;
         }},
        {"customer area", [&services] { return bool(services.liveView.fillCustomArea); },
         [&services] {
             // The filler's effect is looked for in the area afterwards: findChildren searches the
             // whole tree below it, so one widget at any depth is enough. The row does not say
             // which widget it has to be.
             QWidget area;
             services.liveView.fillCustomArea(&area);
             return !area.findChildren<QWidget *>().isEmpty();
         }},
        {"live view PTZ panel and ONVIF strip",
         [&services] {
             // The four functions count as one peer, so a single missing one fails the row. The
             // two connecting functions are checked for presence only; the maker below calls just
             // the two panel factories.
             const SidePanelFactories &f = services.liveView.sidePanels;
             return f.makePtzPanel && f.makeOnvifPanel && f.connectThermalToPtz && f.connectPtzToController;
         },
         [&services] {
             QWidget parent;
             QWidget *ptz = services.liveView.sidePanels.makePtzPanel(&parent);
             QWidget *onvif = services.liveView.sidePanels.makeOnvifPanel(&parent);
             return qobject_cast<WidgetOnlinePreview_PTZcontrol *>(ptz) != nullptr &&
                    qobject_cast<WidgetOnlinePreview_OnvifControl *>(onvif) != nullptr;
         }},
        {"video window controller", [&services] { return bool(services.liveView.makeWindowController); },
         [&services] {
             // The controller is read back from a frame built on the live view's services instead
             // of calling `makeWindowController` directly. The row therefore also covers the
             // frame's use of what it is handed.
             WidgetOnlinePreview_videoPlayerContainer frame(nullptr, &services.liveView);
             return dynamic_cast<WOP_Control_videoPlayerContainer *>(frame.controller()) != nullptr;
         }},
        {"file library page", [&services] { return bool(services.pages.libraryFiles); }, nullptr},
        {"live view page", [&services] { return bool(services.pages.liveView); }, nullptr},
        {"device management page", [&services] { return bool(services.pages.deviceManagement); }, nullptr},
        {"report page", [&services] { return bool(services.pages.report); }, nullptr},
        {"Open File: the image analysis editor", [&services] { return bool(services.shell.openMeasureFile); }, nullptr},
        {"screen lock", [&services] { return bool(services.shell.runScreenLock); }, nullptr},
        {"temperature-log pictures: the image analysis editor", [&services] { return bool(services.logPictureEditor); },
         nullptr},
        {"system configuration: the play-settings panels",
         [&services] { return bool(services.shell.playerSettingsPanel); },
         [&services] {
             QWidget parent;
             return dynamic_cast<WidgetPlayerSettings *>(services.shell.playerSettingsPanel(&parent)) != nullptr;
         }},
        {"restore-point entries",
         [&services] { return services.snapshot.check && services.snapshot.restore && services.snapshot.create; },
         nullptr},
    };
}

} // namespace

TEST(StartupPeers, EveryFactoryAndOpenerIsInstalledAtStartUp)
{
    // A fresh process: what start-up has to install is not there yet.
    const ClientServices none;
    // Shows that the rows are able to fail. If they all reported "installed" for a default-made
    // record too, the second loop would prove nothing about start-up.
    int missingBefore = 0;
    // Only `installed` is asked here, since a maker could run into an empty function. The count
    // need not equal the number of rows: one missing peer is enough, so adding a row does not
    // change this check.
    for (const Peer &p : peers(none))
        missingBefore += p.installed() ? 0 : 1;
    EXPECT_GT(missingBefore, 0);

    // What main does.
    const ClientServices services = MainWindowFactory::services();

    // `services` is a named local that outlives the loop, as the rows refer to it by reference.
    for (const Peer &p : peers(services)) {
        SCOPED_TRACE(p.name);
        // An assertion, not an expectation: it leaves the test at the first missing peer, before
        // the maker below could call it. A peer of the wrong type only marks the test as failed,
        // and the remaining rows are still checked.
        ASSERT_TRUE(p.installed());
        if (p.makesTheRealThing) {
            EXPECT_TRUE(p.makesTheRealThing());
        }
    }
}

namespace {

// The real main window, as main makes it, with `app` as its application folder.
std::unique_ptr<QWidget> realMainWindow(const QTemporaryDir &app)
{
    // Set before the services and the window are made, so that code reading the variable while
    // they are built finds the temporary folder. The environment belongs to the whole process, so
    // every test that builds a window through this helper sets its own folder.
    qputenv("MORAVEL_APP_DIR", app.path().toLocal8Bit());
    return std::unique_ptr<QWidget>(MainWindowFactory::createMainWindow(MainWindowFactory::services()));
}

} // namespace

// The main window made with them shows the real pages as tabs, the live view current.
TEST(StartupPeers, TheMainWindowShowsTheRealPages)
{
    // Declared before the window, so the window is destroyed first and its folder still exists
    // while it closes down. The other tests that build a window keep this order.
    QTemporaryDir app;
    std::unique_ptr<QWidget> window = realMainWindow(app);
    auto *dialog = qobject_cast<Dialog *>(window.get());
    ASSERT_TRUE(dialog);
    QTabWidget *tabs = dialog->tabWidget();
    ASSERT_TRUE(tabs);
    // Listed in tab order, since entry i is compared with tab i; moving a tab means moving its
    // name here.
    const char *pages[] = {"WidgetControlPanel", "WidgetLibraryFiles", "WidgetOnlinePreview",
                           "WidgetDeviceManagement", "WidgetReport"};
    // Asserted before the loop because QTabWidget::widget() returns null for an index out of
    // range, and the loop dereferences the result.
    ASSERT_EQ(tabs->count(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(pages[i]);
        QWidget *page = tabs->widget(i);
        // inherits() compares class names from the meta-object, so the page headers are not needed
        // for this check. It accepts subclasses too, and a failure prints the class that was
        // found.
        EXPECT_TRUE(page->inherits(pages[i])) << page->metaObject()->className();
        EXPECT_FALSE(page->findChildren<QWidget *>().isEmpty()); // not a blank place-holder
    }
    EXPECT_TRUE(tabs->currentWidget()->inherits("WidgetOnlinePreview"));
}

// The overlays over the live view's windows reach the main window: a key there goes to the
// main window's shortcuts once (Escape leaves full-screen video), and they ask it whether the
// live page shows.
TEST(StartupPeers, TheVideoOverlaysReachTheMainWindow)
{
    QTemporaryDir app;
    std::unique_ptr<QWidget> window = realMainWindow(app);
    auto *dialog = qobject_cast<Dialog *>(window.get());
    ASSERT_TRUE(dialog);
    dialog->show();
    const QList<WidgetOnlinePreview_GraphicsView *> overlays = window->findChildren<WidgetOnlinePreview_GraphicsView *>();
    // Besides the number of windows, this protects `overlays.first()` below, which must not be
    // called on an empty list.
    ASSERT_EQ(overlays.size(), WidgetOnlinePreview_multiVideo::WindowCount);
    // Started only after the window is built and shown, so nothing logged before the key press can
    // be counted.
    LogCapture log;
    QTest::keyClick(overlays.first(), Qt::Key_Escape);
    // Exactly one line: none would mean that the key stayed in the overlay, two that it was
    // handled twice on its way up.
    EXPECT_EQ(log.count(QStringLiteral("Reruvere-VID: Qt::Key_Escape")), 1);

    // Taken from a newly made services record, not from the one that built the window. Its answers
    // must still follow the window that is open now.
    const OverlayShell shell = MainWindowFactory::services().liveView.overlayShell;
    ASSERT_TRUE(shell.livePageVisible);
    EXPECT_TRUE(shell.livePageVisible()); // the live view is the current page
    // Tab 0 is the control panel. Asking again after the switch shows that the answer follows the
    // current tab and is not simply always true.
    dialog->tabWidget()->setCurrentIndex(0);
    EXPECT_FALSE(shell.livePageVisible());
}

// The live view's page made from the services hands each of its video windows the dialogs it
// opens on its session.
TEST(StartupPeers, EveryVideoWindowOfTheLiveViewIsHandedItsDialogs)
{
    QTemporaryDir app;
    std::unique_ptr<QWidget> window = realMainWindow(app);
    const QList<WidgetOnlinePreview_singleVideo *> videos = window->findChildren<WidgetOnlinePreview_singleVideo *>();
    // Without the exact count, a window missing from the tree would go unnoticed, and an empty
    // list would pass the loop without one check.
    ASSERT_EQ(videos.size(), WidgetOnlinePreview_multiVideo::WindowCount);
    for (WidgetOnlinePreview_singleVideo *video : videos) {
        SCOPED_TRACE(video->objectName().toStdString());
        // The controller is reached through the video widget of the finished window, so the checks
        // below see what arrived at the end of the chain from the services record, not the record
        // itself.
        auto *controller = dynamic_cast<WOP_Control_videoPlayerContainer *>(video->controller());
        ASSERT_TRUE(controller);
        const VideoWindowDialogs &dialogs = controller->dialogs();
        EXPECT_TRUE(dialogs.settings.infraredImageSetting && dialogs.settings.irImageConfig
                    && dialogs.settings.infraredVideoSetting);
        EXPECT_TRUE(bool(dialogs.remoteConfiguration));
        EXPECT_TRUE(bool(dialogs.channelMt));
        EXPECT_TRUE(bool(dialogs.eventDialog));
        // The window's session opens and sends what main made for it.
        const SessionAlarmPeers &alarms = controller->pyranoThread()->alarmPeers();
        EXPECT_TRUE(alarms.warningDialog && alarms.mtAlarmDialog && alarms.additionTaskDialog && alarms.alarmOutput);
        // The spots, lines and boxes drawn over the window open the real properties dialog.
        QGraphicsSceneDraw *overlay = controller->overlayScene();
        ASSERT_TRUE(overlay);
        // The maker is tested before it is called, so an empty one becomes a null dialog and a
        // plain failed expectation instead of an exception that ends the test.
        EXPECT_TRUE(isReal<DlgItemFlagPro>(overlay->itemDialogMaker() ? overlay->itemDialogMaker()() : nullptr));
        // The cast gives null both for no sound at all and for one of another type, so this one
        // comparison covers both.
        EXPECT_NE(dynamic_cast<SharedAlarmSoundEffect *>(overlay->alarmSound()), nullptr);
    }
}

// The image analysis editor the library opens its pictures in is handed the real properties
// dialog for its spots, lines and boxes.
TEST(StartupPeers, TheLibrarysImageEditorIsHandedTheItemPropertiesDialog)
{
    QTemporaryDir app;
    std::unique_ptr<QWidget> window = realMainWindow(app);
    auto *library = window->findChild<WidgetLibraryFiles *>();
    ASSERT_TRUE(library);
    // Made from the factory that the library's control holds, so the check covers the path from
    // the services through the library to the editor. `made` must stay alive for the rest of the
    // test, because `editor` and `make` below point into it.
    std::unique_ptr<ImageEditor> made = ImageEditor::make(library->GetControl()->imageEditor());
    auto *editor = dynamic_cast<WidgetEditImage *>(made.get());
    ASSERT_TRUE(editor);
    const DlgItemFlagProFactory &make = editor->scene()->itemDialogMaker();
    // The same guard as for the video windows: an empty maker counts as no dialog.
    EXPECT_TRUE(isReal<DlgItemFlagPro>(make ? make() : nullptr));
}

// The monitoring page, made when its tile is first pressed, hands the shared alarm sound to
// every cell of its picture wall.
TEST(StartupPeers, TheMonitoringWallIsHandedTheAlarmSound)
{
    QTemporaryDir app;
    std::unique_ptr<QWidget> window = realMainWindow(app);
    auto *dialog = qobject_cast<Dialog *>(window.get());
    ASSERT_TRUE(dialog);
    // The page is asked for while its switch is on, since the page is made on demand and is not
    // among the five start-up tabs.
    PageSwitches::setEnabled("IntelligentMonitoring", true);
    dialog->showIntelligentMonitoringPage();
    // The switch is set through a static call and so outlasts this window. Turning it off before
    // the assertions keeps an early return from leaving it on for later tests.
    PageSwitches::setEnabled("IntelligentMonitoring", false);
    auto *wall = window->findChild<WidgetIntelligentMonitoring_PicturePreview *>();
    ASSERT_TRUE(wall);
    for (int i = 0; i < WidgetIntelligentMonitoring_PicturePreview::kCellCount; ++i) {
        SCOPED_TRACE(i);
        // A cell without a sound gives null here just like one with a different sound; the trace
        // names the cell.
        EXPECT_NE(dynamic_cast<SharedAlarmSoundEffect *>(wall->cell(i)->alarmSound()), nullptr);
    }
}
