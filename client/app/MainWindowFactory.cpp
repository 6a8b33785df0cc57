#include "MainWindowFactory.h"

#include "DeviceManagementPageControl.h"
#include "Dialog.h"
#include "LibraryFilesPageControl.h"
#include "ReportPageControl.h"
#include "LiveViewPageControl.h"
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

namespace {

// The title bar's restore-point entries and the hub's screen lock.
void installShellActions()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        WidgetTitle::setHorizontalScale(screen->logicalDotsPerInchX() / 96.0);
    WidgetTitle::SnapshotActions snapshot;
    snapshot.check = [](WidgetTitle *title) {
        if (QAction *restore = title->restoreSnapshotAction())
            restore->setVisible(RestorePoint::available());
    };
    snapshot.restore = [](WidgetTitle *title) {
        if (RestorePoint::request())
            emit title->signalExeExit();
    };
    snapshot.create = [](WidgetTitle *title) {
        RestorePoint::create([title] { emit title->sigSaveConfigFile(); });
    };
    WidgetTitle::setSnapshotActions(snapshot);
    // The library and the report open pictures in the image analysis editor.
    WidgetEditImage::installInPages();
    // The system configuration shows the PTZ page's play-settings panel for each window.
    WidgetPlayerSettings::installInSystemConfiguration();
    // Open File: the image analysis editor, run from the event loop rather than inside the
    // title bar's slot, so the title bar may go while the editor is open.
    Total_Control::hooks().openMeasureFile = [](const QString &path) {
        QTimer::singleShot(0, qApp, [path] { WidgetEditImage::openFile(path); });
    };
    Total_Control::hooks().runScreenLock = [](QWidget *) {
        WidgetLock lock;
        lock.exec();
    };
}

} // namespace

void MainWindowFactory::installFactories()
{
    installShellActions();
    if (!Dialog::pageFactories().liveView)
        Dialog::pageFactories().liveView = &LiveViewPageControl::makePage;
    if (!Dialog::pageFactories().libraryFiles)
        Dialog::pageFactories().libraryFiles = &LibraryFilesPageControl::makePage;
    if (!Dialog::pageFactories().deviceManagement)
        Dialog::pageFactories().deviceManagement = &DeviceManagementPageControl::makePage;
    if (!Dialog::pageFactories().report)
        Dialog::pageFactories().report = &ReportPageControl::makePage;
}

QWidget *MainWindowFactory::createMainWindow()
{
    installFactories();
    return new Dialog();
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
