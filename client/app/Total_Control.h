#pragma once

#include "CDeviceData.h"
#include "DeviceRegistry.h"
#include "PlayerSettingsPanel.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>

class DeviceManagementControl;
class Dialog;
class LibraryFilesControl;
class LiveViewControl;
class MtLogWriter;
class WLS_Control;
class WTR_Control;
class QDialog;
class ReportControl;
class WCP_Control;

// The shell's hub: connects title bar, control panel and pages, switches pages and window
// sizes, keeps the registry of managed devices (edited by device management, followed by
// every page) and its file "config", runs the live view's once-a-second work and replays the
// last session's devices one video window after another.
class Total_Control : public QObject
{
    Q_OBJECT
public:
    // Work the hub hands to other parts of the program, so tests (and parts that arrive
    // later) can put their own in. Unset entries use the defaults named.
    struct Hooks
    {
        // Runs the screen lock modally over the main window (default: nothing).
        std::function<void(QWidget *mainWindow)> runScreenLock;
        // Opens a radiometric file in the image analysis editor (default: nothing).
        std::function<void(const QString &path)> openMeasureFile;
        // Runs a modal dialog (default: exec()).
        std::function<int(QDialog *dialog)> runModal;
        // Asks for a file to open (default: QFileDialog::getOpenFileName).
        std::function<QString(QWidget *parent, const QString &title, const QString &dir, const QString &filter)>
            askOpenFile;
        // Opens a local file with the system's handler (default: QDesktopServices).
        std::function<void(const QString &path)> openLocalFile;
        // Makes a video window's play-settings panel for the system configuration (default:
        // none).
        PlayerSettingsPanel::Maker playerSettingsPanel;
        // Calls `work` once after `ms` milliseconds (default: a single-shot timer).
        std::function<void(int ms, QObject *context, std::function<void()> work)> singleShot;
    };
    explicit Total_Control(QObject *parent = nullptr);
    Total_Control(const Hooks &hooks, QObject *parent);
    ~Total_Control() override;

    void setMainWindow(Dialog *window) { m_mainWindow = window; }
    void setControlPanelControl(WCP_Control *control) { m_wcp = control; }
    void setLibraryFilesControl(LibraryFilesControl *control) { m_wlf = control; }
    void setOnlinePreviewControl(LiveViewControl *control);
    // Device management shows and edits the registry itself.
    void setDeviceManagementControl(DeviceManagementControl *control);
    void setReportControl(ReportControl *control) { m_wr = control; }
    void setLogSearchControl(WLS_Control *control);
    // The measurement-log writer fed once a second with the playing cameras' new samples.
    void setMtLogWriter(MtLogWriter *writer);
    // The thermal radar page's controller (none while the page is switched off); from then
    // on it follows the registry.
    void setThermalRadarControl(WTR_Control *control);
    void setSpareControl(QObject *control) { m_spare = control; }
    LiveViewControl *onlinePreviewControl() const { return m_wop; }
    // Makes the connections between title bar, pages and hub.
    void init();

    // Keys and timer of the main window.
    void showVirtualKeyboard();
    void showAdministrator();
    void showCorrectMt();
    void addSelectedOnlineDevices();
    void timerTick();

    // The device-list file.
    void loadManagedDevices(const QString &path);
    void saveManagedDevices(const QString &path) const;
    const QMap<QString, PtrDeviceData> &managedDevices() const { return m_registry.devices(); }
    DeviceRegistry *deviceRegistry() { return &m_registry; }
    static QString configFilePath();

    // Program-wide window state kept with the hub.
    static QRect normalGeometry();
    static void setNormalGeometry(const QRect &rect);
    int tickCounter() const { return m_tick; }

public slots:
    void MainDialogMove();
    void MainDialogLock();
    void MainDialogMin();
    void MainDialogMax();
    void MainDialogClose();
    void slot_OpenFile();
    void CloseGraphicView();
    void TopMostAllGraphicsView(bool on);
    void applicationStateChanged(Qt::ApplicationState state);
    void tabCloseSlot(int index);
    void slot_OpenHelpFile();
    void ShowDlgAbout();
    void showWidget_ControlPan();
    void showWidget_OnlinePreview();
    void showWidget_DeviceManagement();
    void showWidget_SystemConfiguration();
    void showWidget_LibraryFiles();
    void showWidget_Report();
    void showWidget_UserManagement();
    void showWidget_DataBase();
    void showWidget_LogsSearching();
    void SetGUISize1024_768();
    void SetGUISize1440_900();
    void SetGUISize1280_1024();
    void SetGUISize1680_1050();
    void SetWndMax();
    void SetFullScreenMax();
    void slot_ZoomOriginal();
    void slot_ZoomAdaptive();
    void slotOpenReport(const QString &file);
    void slotCreateReport();
    void slot_EnterFullScreen(bool on);
    void slotSaveConfigFile();
    void Total_To_WLS_MtThread();
    void playHistoryDevice();
    void slot_playNextHistoryDevice();
    void CloseAlllVideo_AndRememberHistory(bool unused);
    void CloseAlllVideo_AndRememberHistory();
    void CloseOtherThread();
    void EnableAllMTRecv(bool on);
    void BeginLog();
    void EndLog();
    void ExitFullScreen();
    void RefreshZoomVideo();

private:
    void setGuiSize(int width, int height);
    void later(int ms, std::function<void()> work);

    Dialog *m_mainWindow = nullptr;
    QString m_lastOpenDir;
    WCP_Control *m_wcp = nullptr;
    LibraryFilesControl *m_wlf = nullptr;
    LiveViewControl *m_wop = nullptr;
    DeviceManagementControl *m_wdm = nullptr;
    ReportControl *m_wr = nullptr;
    QPointer<WLS_Control> m_wls;
    QPointer<MtLogWriter> m_logWriter;
    QPointer<WTR_Control> m_wtr;
    QObject *m_spare = nullptr;
    Hooks m_hooks;
    DeviceRegistry m_registry;
    int m_replayPosition = 0;
    int m_tick = 0;
};
