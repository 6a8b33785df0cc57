#include "MainWindowFactory.h"

#include "AlarmDialogs.h"
#include "AlarmOutputPeers.h"
#include "CameraSettingsDialogs.h"
#include "ChannelMtDialogs.h"
#include "CustomerPanels.h"
#include "DeviceManagementPageControl.h"
#include "DialogEvent.h"
#include "RemoteConfigurationDialog.h"
#include "WidgetRemoteConfiguration.h"
#include "Dialog.h"
#include "LibraryFilesPageControl.h"
#include "ReportPageControl.h"
#include "LiveViewPageControl.h"
#include "LiveViewPtzPanels.h"
#include "MainDialogRef.h"
#include "RestorePoint.h"
#include "Total_Control.h"
#include "WidgetEditImage.h"
#include "WidgetPlayerSettings.h"
#include "WidgetLock.h"
#include "WidgetTitle.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QDebug>
#include <QGuiApplication>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>

#include <memory>

ClientServices MainWindowFactory::services()
{
    ClientServices services;
    // The camera settings dialogs every video window opens on its session.
    services.windowDialogs.settings = CameraSettingsDialogs::peers();
    // The remote configuration dialog the video windows open; its "Event settings" page is
    // the intelligent event dialog, embedded.
    services.windowDialogs.remoteConfiguration =
        RemoteConfigurationDialog::maker([](QWidget *stack, CameraSession *session, RtpDecodeh264 *decoder) {
            DialogEvent *page = DialogEvent::MakeEventSettingsPage(stack, session, decoder);
            return WidgetRemoteConfiguration::EventPage{page, page};
        });
    // Every window's decoder opens the intelligent event dialog for the window's session.
    services.windowDialogs.eventDialog = [](CameraSession *session) {
        auto dialog = std::make_unique<DialogEvent>();
        dialog->SetPyranoThread(session);
        return std::unique_ptr<EventDialogView>(std::move(dialog));
    };
    services.windowDialogs.channelMt = channelMtDialogMaker();
    // The properties dialog of the spots, lines and boxes over the windows and in the editor.
    const DlgItemFlagProFactory itemProperties = itemPropertiesDialogMaker();
    services.windowDialogs.itemProperties = itemProperties;
    // The alarm sound the items and the monitoring wall play, the one the sessions share.
    services.alarmSound = itemAlarmSound();
    services.windowDialogs.itemAlarmSound = services.alarmSound;
    // What every window's session opens and sends on an alarm.
    services.windowDialogs.alarms.warningDialog = alarmWarningDialogMaker();
    services.windowDialogs.alarms.mtAlarmDialog = CameraSettingsDialogs::mtAlarmDialogMaker();
    addAlarmOutputPeers(services.windowDialogs.alarms);
    // The live view's side panels include the PTZ page's ONVIF strip and PTZ panel, and its
    // drawing area the customer camera panels (shown by their "Pages" switches).
    LiveViewPtzPanels::addTo(services.liveView.sidePanels);
    CustomerPanels::addTo(services.liveView);
    // The windows' overlays ask the main window, once it exists, for the live page's
    // visibility, its shortcut keys and its activation.
    OverlayShell &overlay = services.liveView.overlayShell;
    overlay.livePageVisible = [] {
        auto *main = qobject_cast<Dialog *>(mainDialog());
        return main && main->isLivePageVisible();
    };
    overlay.shortcutKey = [](QKeyEvent *event) {
        auto *main = qobject_cast<Dialog *>(mainDialog());
        return main && main->handleShortcutKey(event);
    };
    overlay.activateMainWindow = [] {
        QWidget *main = mainDialog();
        if (main && !main->isActiveWindow())
            main->activateWindow();
    };
    services.pages.liveView = [dialogs = services.windowDialogs, liveView = services.liveView](QWidget *parent) {
        return LiveViewPageControl::makePage(parent, dialogs, liveView);
    };
    // The library and the report open pictures in the image analysis editor.
    const ImageEditor::Maker editor = WidgetEditImage::pageEditor(itemProperties);
    services.pages.libraryFiles = [editor](QWidget *parent) { return LibraryFilesPageControl::makePage(parent, editor); };
    services.pages.deviceManagement = &DeviceManagementPageControl::makePage;
    services.pages.report = [editor](QWidget *parent) { return ReportPageControl::makePage(parent, editor); };
    // The title bar's restore-point entries.
    services.snapshot.check = [](WidgetTitle *title) {
        if (QAction *restore = title->restoreSnapshotAction())
            restore->setVisible(RestorePoint::available());
    };
    services.snapshot.restore = [](WidgetTitle *title) {
        if (RestorePoint::request())
            emit title->signalExeExit();
    };
    services.snapshot.create = [](WidgetTitle *title) {
        RestorePoint::create([title] { emit title->sigSaveConfigFile(); });
    };
    // Open File: the image analysis editor, run from the event loop rather than inside the
    // title bar's slot, so the title bar may go while the editor is open.
    services.shell.openMeasureFile = [itemProperties](const QString &path) {
        QTimer::singleShot(0, qApp, [path, itemProperties] { WidgetEditImage::openFile(path, itemProperties); });
    };
    // The system configuration shows the PTZ page's play-settings panel for each window.
    services.shell.playerSettingsPanel = WidgetPlayerSettings::systemConfigurationPanel();
    // The temperature log opens its alarm pictures in the image analysis editor.
    services.logPictureEditor = [itemProperties](const QString &path) {
        WidgetEditImage::openFile(path, itemProperties);
    };
    services.shell.runScreenLock = [](QWidget *) {
        WidgetLock lock;
        lock.exec();
    };
    return services;
}

QWidget *MainWindowFactory::createMainWindow(const ClientServices &services)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        WidgetTitle::setHorizontalScale(screen->logicalDotsPerInchX() / 96.0);
    return new Dialog(services);
}
void MainWindowFactory::playHistoryDevice(QWidget *mainWindow)
{
    qDebug().noquote() << QStringLiteral("Reruvere-VID: slot_playHistoryDevice");
    if (auto *window = qobject_cast<Dialog *>(mainWindow))
        window->slot_playHistoryDevice();
}

void MainWindowFactory::stopHubForExit(QWidget *mainWindow)
{
    auto *window = qobject_cast<Dialog *>(mainWindow);
    if (!window || !window->hub())
        return;
    qDebug().noquote() << QStringLiteral("Reruvere-VID: CloseAlllVideo_AndRememberHistory false");
    window->hub()->CloseAlllVideo_AndRememberHistory(false);
    window->hub()->CloseOtherThread();
}
