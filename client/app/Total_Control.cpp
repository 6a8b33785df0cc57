/*
 * Joins the main window, the page controllers and the device registry, owning only the registry.
 * The setters come first, then init, which wires the title bar, tab bar and control panel to slots
 * here; most slots test their target for null and pass the request on. timerTick drives the
 * periodic work, while the history replay runs on its own chain of delayed calls. Window state
 * lies outside the object, in g_normalGeometry and the program-wide g_fullScreen, maxStyle and
 * videoZoom, so the sizing slots have to keep these in step.
 */
#include "Total_Control.h"

#include "AppPaths.h"
#include "CameraSession.h"
#include "DebugExeParams.h"
#include "DeviceManagementControl.h"
#include "Dialog.h"
#include "DialogAboutExe.h"
#include "FileHelpers.h"
#include "LibraryFilesControl.h"
#include "LiveViewControl.h"
#include "MtLogWriter.h"
#include "WLS_Control.h"
#include "WTR_Control.h"
#include "ProgramSettings.h"
#include "ReportControl.h"
#include "SecretProtector.h"
#include "UiTextTable.h"
#include "WCP_Control.h"
#include "WidgetControlPanel.h"
#include "WidgetSystemConfiguration.h"
#include "WidgetTitle.h"

#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>

namespace {
// The geometry MainDialogMax restores. It is process-wide, so the static accessors work without a
// hub; setGuiSize and the switches to full screen overwrite it.
QRect g_normalGeometry(0, 0, 1024, 768);

}

QRect Total_Control::normalGeometry()
{
    return g_normalGeometry;
}

void Total_Control::setNormalGeometry(const QRect &rect)
{
    g_normalGeometry = rect;
}

QString Total_Control::configFilePath()
{
    return AppPaths::appDir() + QStringLiteral("/config");
}

Total_Control::Total_Control(QObject *parent)
    : QObject(parent)
{
}

Total_Control::Total_Control(const Hooks &hooks, QObject *parent)
    : QObject(parent),
      m_hooks(hooks)
{
}

Total_Control::~Total_Control() = default;

// The registry is lent by address and dies with the hub, so a controller that keeps the pointer
// must stop using it before then. m_wop is a plain pointer tested only for null: pass null here
// before the controller is destroyed.
void Total_Control::setOnlinePreviewControl(LiveViewControl *control)
{
    m_wop = control;
    if (control)
        control->followDevices(&m_registry, this);
}

void Total_Control::setDeviceManagementControl(DeviceManagementControl *control)
{
    m_wdm = control;
    if (control)
        control->useRegistry(&m_registry);
}

void Total_Control::setLogSearchControl(WLS_Control *control)
{
    m_wls = control;
    if (control)
        control->followDevices(&m_registry);
}

// Held in a QPointer, which turns null by itself when the writer is destroyed, so the null checks
// before its use still hold.
void Total_Control::setMtLogWriter(MtLogWriter *writer)
{
    m_logWriter = writer;
}

// The hub is passed as context, so the timer drops a pending call if the hub is destroyed first,
// and the captured this cannot dangle. A singleShot hook gets the same context and has to honour
// it.
void Total_Control::later(int ms, std::function<void()> work)
{
    if (m_hooks.singleShot)
        m_hooks.singleShot(ms, this, std::move(work));
    else
        QTimer::singleShot(ms, this, std::move(work));
}

// Call once, after the setters. Without a main window nothing is connected, and device management,
// control panel and library are wired only if already set. A second call would connect the signals
// again, so one click would run its slot twice.
void Total_Control::init()
{
    if (!m_mainWindow)
        return;
    if (m_wdm)
        m_wdm->onFindQjDevice(m_mainWindow, [window = m_mainWindow](bool on) { window->EnterDeviceModel(on); });
    WidgetTitle *title = m_mainWindow->titleWidget();
    connect(title, &WidgetTitle::MainDialogMove, this, &Total_Control::MainDialogMove);
    connect(title, &WidgetTitle::SignalbtnLock, this, &Total_Control::MainDialogLock);
    connect(title, &WidgetTitle::SignalbtnMin, this, &Total_Control::MainDialogMin);
    connect(title, &WidgetTitle::SignalbtnMax, this, &Total_Control::MainDialogMax);
    connect(title, &WidgetTitle::SignalbtnClose, this, &Total_Control::MainDialogClose);
    connect(title, &WidgetTitle::signal_OpenFile, this, &Total_Control::slot_OpenFile);
    connect(title, &WidgetTitle::signalExeExit, this, &Total_Control::MainDialogClose);
    connect(title, &WidgetTitle::sigSaveConfigFile, this, &Total_Control::slotSaveConfigFile);
    connect(title, &WidgetTitle::signalSetGUISize1024_768, this, &Total_Control::SetGUISize1024_768);
    connect(title, &WidgetTitle::signalSetGUISize1440_900, this, &Total_Control::SetGUISize1440_900);
    connect(title, &WidgetTitle::signalSetGUISize1280_1024, this, &Total_Control::SetGUISize1280_1024);
    connect(title, &WidgetTitle::signalSetGUISize1680_1050, this, &Total_Control::SetGUISize1680_1050);
    connect(title, &WidgetTitle::signalShowControlPan, this, &Total_Control::showWidget_ControlPan);
    connect(title, &WidgetTitle::signalShowSystemConfig, this, &Total_Control::showWidget_SystemConfiguration);
    // The live view's own slots; its controller may come and go, so it is looked up per call.
    connect(title, &WidgetTitle::signalShowvirtualKeyboard, this, [this] {
        if (m_wop)
            m_wop->showWidget_virtualKeyboard();
    });
    connect(title, &WidgetTitle::signalShowTimingTask, this, [this] {
        if (m_wop)
            m_wop->showWidget_TimingTask();
    });
    connect(title, &WidgetTitle::sigEnableAiMt, this, [this](bool on) {
        if (m_wop)
            m_wop->slot_EnableAiMt(on);
    });
    connect(title, &WidgetTitle::signalOpenHelpFile, this, &Total_Control::slot_OpenHelpFile);
    connect(title, &WidgetTitle::signalShowDlgAbout, this, &Total_Control::ShowDlgAbout);
    connect(title, &WidgetTitle::signalWndMax, this, &Total_Control::SetWndMax);
    connect(title, &WidgetTitle::signalFullScreenMax, this, &Total_Control::SetFullScreenMax);
    connect(title, &WidgetTitle::signalZoomOriginal, this, &Total_Control::slot_ZoomOriginal);
    connect(title, &WidgetTitle::signalZoomAdaptive, this, &Total_Control::slot_ZoomAdaptive);
    // Registered with the controller held now, not looked up per call, so a controller set after
    // init gets no lock callback from here.
    if (m_wop)
        m_wop->onLockRequested(this, [this] { MainDialogLock(); });
    connect(m_mainWindow->tabWidget()->tabBar(), &QTabBar::tabCloseRequested, this, &Total_Control::tabCloseSlot);
    // The panel can be absent even when its controller is set, so both are tested.
    if (WidgetControlPanel *panel = m_wcp ? m_wcp->panel() : nullptr) {
        connect(panel, &WidgetControlPanel::showWidget_DeviceManagement, this,
                &Total_Control::showWidget_DeviceManagement);
        connect(panel, &WidgetControlPanel::showWidget_OnlinePreview, this, &Total_Control::showWidget_OnlinePreview);
        connect(panel, &WidgetControlPanel::showWidget_SystemConfiguration, this,
                &Total_Control::showWidget_SystemConfiguration);
        connect(panel, &WidgetControlPanel::showWidget_LibraryFiles, this, &Total_Control::showWidget_LibraryFiles);
        connect(panel, &WidgetControlPanel::showWidget_Report, this, &Total_Control::showWidget_Report);
        connect(panel, &WidgetControlPanel::showWidget_UserManagement, this, &Total_Control::showWidget_UserManagement);
        connect(panel, &WidgetControlPanel::showWidget_DataBase, this, &Total_Control::showWidget_DataBase);
        connect(panel, &WidgetControlPanel::showWidget_LogsSearching, this, &Total_Control::showWidget_LogsSearching);
    }
    if (m_wlf) {
        m_wlf->onOpenReport(this, [this](const QString &file) { slotOpenReport(file); });
        m_wlf->onCreateReport(this, [this] { slotCreateReport(); });
    }
}

void Total_Control::showVirtualKeyboard()
{
    if (m_wop)
        m_wop->showWidget_virtualKeyboard();
}

void Total_Control::showAdministrator()
{
    if (m_wop)
        m_wop->showWidget_Administrator();
}

void Total_Control::showCorrectMt()
{
    if (m_wop)
        m_wop->showWidget_DialogCorrectMt();
}

void Total_Control::addSelectedOnlineDevices()
{
    if (m_wdm)
        m_wdm->addSelectedOnlineDevices();
}

// m_tick runs 0, 1, 2, 3, 4 and back to 0, so the grid is refreshed on the first tick and then on
// every fifth. The counter advances even without a live view.
void Total_Control::timerTick()
{
    if (m_wop) {
        m_wop->timerTick();
        if (m_tick == 0)
            m_wop->refreshVideoGrid();
    }
    if (m_logWriter)
        Total_To_WLS_MtThread();
    m_tick = (m_tick + 1) % 5;
}

// Must use the same kind of protector as saveManagedDevices, since it reads back what that wrote.
void Total_Control::loadManagedDevices(const QString &path)
{
    m_registry.load(path, SecretProtector());
}

void Total_Control::saveManagedDevices(const QString &path) const
{
    m_registry.save(path, SecretProtector());
}

void Total_Control::MainDialogMove()
{
    if (m_wop)
        m_wop->moveGraphicViews();
}

void Total_Control::MainDialogLock()
{
    if (m_mainWindow && m_hooks.runScreenLock)
        m_hooks.runScreenLock(m_mainWindow);
}

void Total_Control::MainDialogMin()
{
    if (m_mainWindow && !m_mainWindow->isMinimized())
        m_mainWindow->showMinimized();
}

// A toggle: a window that is maximised, full screen or marked by g_fullScreen is restored;
// otherwise maxStyle selects how it grows, 0 for maximised and 1 for full screen. Another value
// changes nothing.
void Total_Control::MainDialogMax()
{
    if (!m_mainWindow)
        return;
    Dialog *w = m_mainWindow;
    if (w->isMaximized() || w->isFullScreen() || g_fullScreen) {
        w->showNormal();
        const QRect normal = g_normalGeometry;
        // False for an empty rectangle: a default QRect has left 0 and right -1, and the window
        // then keeps the geometry showNormal gave it.
        if (normal.left() <= normal.right() && normal.top() <= normal.bottom())
            w->setGeometry(normal);
        w->update();
        g_fullScreen = false;
        return;
    }
    if (maxStyle == 0) {
        w->showMaximized();
        w->update();
    } else if (maxStyle == 1) {
        // Taken before the switch, because afterwards geometry() would describe the full-screen
        // window and the old size would be lost.
        g_normalGeometry = w->geometry();
        const QRect screen = w->screen() ? w->screen()->geometry() : QRect();
        // The corner identifies the monitor: one standing to the right of a 1,920-pixel-wide first
        // screen passes 1920 and 0. Without a known screen the empty rectangle gives 0 and 0.
        showFullScreenOnScreen(w, screen.left(), screen.top());
        w->update();
    }
}

// Both the close button and signalExeExit arrive here, so either way the live view's graphic views
// are closed before the main window.
void Total_Control::MainDialogClose()
{
    if (m_wop)
        m_wop->closeGraphicViews();
    if (m_mainWindow)
        m_mainWindow->close();
}

void Total_Control::slot_OpenFile()
{
    const QString title = UiTextTable::text(345); // "Open Temperature Measure File"
    const QString filter = QStringLiteral("Mt File (*.jpg *.ir2 *.seq)");
    const QString file = m_hooks.askOpenFile
        ? m_hooks.askOpenFile(m_mainWindow, title, m_lastOpenDir, filter)
        : QFileDialog::getOpenFileName(m_mainWindow, title, m_lastOpenDir, filter);
    // Cancelling gives an empty name and leaves the remembered folder unchanged.
    if (file.isEmpty())
        return;
    const QFileInfo info(file);
    // Stored before the existence check, so the next dialog starts in this folder even if the file
    // is not there.
    m_lastOpenDir = info.absolutePath();
    if (info.exists() && m_hooks.openMeasureFile)
        m_hooks.openMeasureFile(info.absoluteFilePath());
}

void Total_Control::CloseGraphicView()
{
    if (m_wop)
        m_wop->closeGraphicViews();
}

void Total_Control::TopMostAllGraphicsView(bool on)
{
    if (m_wop)
        m_wop->setGraphicViewsTopMost(on);
}

void Total_Control::applicationStateChanged(Qt::ApplicationState) {}

void Total_Control::tabCloseSlot(int index)
{
    if (!m_mainWindow)
        return;
    QTabWidget *tabs = m_mainWindow->tabWidget();
    // The last remaining tab cannot be closed.
    if (tabs->count() < 2)
        return;
    QWidget *page = tabs->widget(index);
    if (!page)
        return;
    // The live view is recognised by its object name, so renaming that page would let its videos
    // go on after the tab is closed.
    if (page->objectName() == QLatin1String("WidgetOnlinePreview") && m_wop)
        m_wop->CloseAllVideo();
    page->hide();
    // removeTab takes the page out without deleting it, so the same page object can be added again
    // later.
    tabs->removeTab(index);
}

void Total_Control::slot_OpenHelpFile()
{
    const QString path = AppPaths::appDir() + QStringLiteral("/help.pdf");
    if (!QFileInfo::exists(path))
        return;
    if (m_hooks.openLocalFile)
        m_hooks.openLocalFile(path);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void Total_Control::ShowDlgAbout()
{
    // The dialog lives on the stack, so a runModal hook may return only when it has finished with
    // it.
    DialogAboutExe about(nullptr);
    if (m_hooks.runModal)
        m_hooks.runModal(&about);
    else
        about.exec();
}

void Total_Control::showWidget_ControlPan()
{
    if (m_mainWindow)
        m_mainWindow->showControlPanelPage();
}

void Total_Control::showWidget_OnlinePreview()
{
    if (m_mainWindow)
        m_mainWindow->showOnlinePreviewPage();
}

void Total_Control::showWidget_DeviceManagement()
{
    if (m_mainWindow)
        m_mainWindow->showDeviceManagementPage();
}

void Total_Control::showWidget_SystemConfiguration()
{
    WidgetSystemConfiguration config(nullptr, m_hooks.playerSettingsPanel);
    config.loadSettingsToUi();
    const int result = m_hooks.runModal ? m_hooks.runModal(&config) : config.exec();
    // 1 is QDialog::Accepted. With another result the edits vanish with the dialog, as nothing has
    // been applied yet.
    if (result != 1)
        return;
    // Applied before the controllers are told, because the calls below hand them no new values.
    config.applyUiToSettings();
    if (m_wlf)
        m_wlf->UpdateLibraryDirs();
    if (m_wop)
        m_wop->applyChartSettings();
}

void Total_Control::showWidget_LibraryFiles()
{
    if (m_mainWindow)
        m_mainWindow->showLibraryFilesPage();
}

void Total_Control::showWidget_Report()
{
    if (m_mainWindow)
        m_mainWindow->showReportPage();
}

void Total_Control::showWidget_UserManagement() {}
void Total_Control::showWidget_DataBase()
{
    if (m_mainWindow)
        m_mainWindow->showDataBasePage();
}
void Total_Control::showWidget_LogsSearching()
{
    if (m_mainWindow)
        m_mainWindow->showLogSearchPage();
}

// Leaves the maximised or full-screen state before resizing. The geometry to restore is read back
// from the window, not built from the arguments, because it includes the position and because
// resize respects the window's minimum and maximum size.
void Total_Control::setGuiSize(int width, int height)
{
    if (!m_mainWindow)
        return;
    m_mainWindow->showNormal();
    m_mainWindow->resize(width, height);
    m_mainWindow->update();
    g_fullScreen = false;
    g_normalGeometry = m_mainWindow->geometry();
}

void Total_Control::SetGUISize1024_768() { setGuiSize(1024, 768); }
void Total_Control::SetGUISize1440_900() { setGuiSize(1440, 900); }
void Total_Control::SetGUISize1280_1024() { setGuiSize(1280, 1024); }
void Total_Control::SetGUISize1680_1050() { setGuiSize(1680, 1050); }

// Sets what later MainDialogMax calls do and also applies it at once. The choice is kept even when
// there is no window yet.
void Total_Control::SetWndMax()
{
    maxStyle = 0;
    if (m_mainWindow)
        m_mainWindow->showMaximized();
}

void Total_Control::SetFullScreenMax()
{
    maxStyle = 1;
    if (!m_mainWindow)
        return;
    // Must precede the switch to full screen, as in MainDialogMax.
    g_normalGeometry = m_mainWindow->geometry();
    const QRect screen = m_mainWindow->screen() ? m_mainWindow->screen()->geometry() : QRect();
    showFullScreenOnScreen(m_mainWindow, screen.left(), screen.top());
}

void Total_Control::slot_ZoomOriginal()
{
    // Set before the refresh, which takes no argument and so cannot be told the new mode.
    videoZoom = 0;
    if (m_mainWindow)
        m_mainWindow->refreshZoomVideo();
}

void Total_Control::slot_ZoomAdaptive()
{
    videoZoom = 1;
    if (m_mainWindow)
        m_mainWindow->refreshZoomVideo();
}

void Total_Control::slotOpenReport(const QString &file)
{
    if (m_mainWindow)
        m_mainWindow->showReportPage();
    if (m_wr)
        m_wr->OpenReport(file);
}

void Total_Control::slotCreateReport()
{
    if (!m_wlf)
        return;
    // Checked before the page is switched, so with nothing selected the user stays on the current
    // page.
    const QStringList files = m_wlf->GetSelectedFiles();
    if (files.isEmpty())
        return;
    if (m_mainWindow)
        m_mainWindow->showReportPage();
    if (m_wr)
        m_wr->CreateReport(files);
}

void Total_Control::slot_EnterFullScreen(bool) {}

void Total_Control::slotSaveConfigFile()
{
    saveManagedDevices(configFilePath());
}

void Total_Control::setThermalRadarControl(WTR_Control *control)
{
    m_wtr = control;
    if (control)
        control->followDevices(&m_registry);
}

// Collects one batch per call. It repeats the null checks of timerTick because, as a public slot,
// it can also be called directly.
void Total_Control::Total_To_WLS_MtThread()
{
    // Once a second: each playing camera's image information, when a new one arrived.
    if (!m_logWriter || !m_wop)
        return;
    QVector<QThread *> threads;
    m_wop->GetAllMtThread(threads);
    // Read once, so all samples of a batch carry the same time.
    const QDateTime now = m_logWriter->now();
    QVector<MtLogSample> batch;
    for (QThread *thread : qAsConst(threads)) {
        // The list holds plain QThread pointers; one that yields no session, or a session that is
        // not running, is skipped.
        CameraSession *session = CameraSession::of(thread);
        if (!session || !session->sessionRunning())
            continue;
        MtLogSample sample;
        int port = 0;
        session->deviceAddress(sample.ip, port);
        // The address is tested first, so takeLogSample is not called for a session whose sample
        // could not be attributed to a camera.
        if (sample.ip.isEmpty() || !session->takeLogSample(&sample.info))
            continue;
        sample.time = now;
        batch.append(sample);
    }
    m_logWriter->append(batch);
}

// Starts again from the first entry, one second from now; slot_playNextHistoryDevice then
// reschedules itself until no entry is left.
void Total_Control::playHistoryDevice()
{
    m_replayPosition = 0;
    if (m_wop && m_wop->isHistoryReplayActive())
        later(1000, [this] { slot_playNextHistoryDevice(); });
}

// Plays one entry per call. m_replayPosition counts entries, empty ones included, and is not a
// window index. With entries "a", "" and "b", the first call plays "a", sets the position to 1 and
// waits 1,000 ms; the next skips the empty entry, plays "b", sets 3 and waits 3,000 ms; the last
// finds nothing and schedules no more.
void Total_Control::slot_playNextHistoryDevice()
{
    // Tested at every step, so a replay that is no longer active or wanted ends at the next call,
    // with no timer to cancel.
    if (!m_wop || !m_wop->isHistoryReplayActive() || !UseLast)
        return;
    int count = 0;
    for (auto it = PlayedDeviceHistory.constBegin(); it != PlayedDeviceHistory.constEnd(); ++it, ++count) {
        if (count < m_replayPosition || it.value().isEmpty())
            continue;
        m_wop->playDeviceHistory(it.key(), it.value());
        qDebug().noquote() << QStringLiteral("Reruvere-VID: Play History Device WndIndex  %1 Ip %2")
                                  .arg(it.key())
                                  .arg(it.value());
        m_replayPosition = count + 1;
        later((count + 1) * 1000, [this] { slot_playNextHistoryDevice(); });
        return;
    }
}

// Lets a signal or caller that supplies a bool reach the version below; the value is ignored.
void Total_Control::CloseAlllVideo_AndRememberHistory(bool)
{
    CloseAlllVideo_AndRememberHistory();
}

void Total_Control::CloseAlllVideo_AndRememberHistory()
{
    if (m_wop)
        m_wop->CloseAlllVideo_AndRememberHistory();
}

void Total_Control::CloseOtherThread()
{
    EndLog();
}

void Total_Control::EnableAllMTRecv(bool on)
{
    if (m_wop)
        m_wop->EnableAllMTRecv(on);
}

void Total_Control::BeginLog()
{
    if (m_wls)
        m_wls->StartLogThread();
    if (m_logWriter)
        m_logWriter->StartThread();
}

// Ends the two parts in the order BeginLog started them. Either may be unset or already destroyed,
// as both are held in QPointers.
void Total_Control::EndLog()
{
    if (m_wls)
        m_wls->WaitLogThread();
    if (m_logWriter)
        m_logWriter->StopThread();
}

void Total_Control::ExitFullScreen()
{
    if (m_wop)
        m_wop->exitFullScreen();
}

// Unlike slot_ZoomOriginal and slot_ZoomAdaptive, this leaves videoZoom alone and goes directly to
// the live view, not through the main window.
void Total_Control::RefreshZoomVideo()
{
    if (m_wop)
        m_wop->resetAllVideoScales();
}
