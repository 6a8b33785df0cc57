#pragma once

#include "ClientServices.h"

#include <QDialog>

class QLabel;
class QTabWidget;
class QTimer;
class QVBoxLayout;
class Total_Control;
class WidgetControlPanel;
class WidgetTitle;
namespace Ui {
class Dialog;
}

// The client's one main window: a frameless dialog with the title bar on top and the tab
// widget of the pages below. It owns the hub, hands it the pages' controllers, drives it
// once a second and forwards shortcut keys; destroyed, it has the hub write "config".
class Dialog : public QDialog
{
    Q_OBJECT
public:
    // Without services: no pages of other subsystems, the hub's defaults.
    explicit Dialog(QWidget *parent = nullptr);
    // The pages other subsystems provide, the hub's hooks and the title bar's actions come
    // from `services`.
    explicit Dialog(const ClientServices &services, QWidget *parent = nullptr);
    ~Dialog() override;

    // Keys of the graphics views over the video windows: Ctrl+M, Escape; true for those two.
    bool handleShortcutKey(QKeyEvent *event);
    void exitVideoFullScreen();
    void refreshZoomVideo();
    bool isLivePageVisible() const;
    void setVideoOverlaysTopMost(bool on);
    void closeAllVideoKeepHistory();
    void closeOtherThreads();
    void enableAllMeasurementReception(bool on);
    // The web pages, made on first opening while "Pages"/"WebPages" is on.
    void showWebPage();

    void showControlPanelPage();
    void showLibraryFilesPage();
    void showOnlinePreviewPage();
    void showDeviceManagementPage();
    void showReportPage();
    // The intelligent-monitoring page, made on first opening while "Pages"/"IntelligentMonitoring" is on.
    void showIntelligentMonitoringPage();
    // The log search, when gui.json turns it on ("Pages" / "LogSearch").
    void showLogSearchPage();
    // The temperature-log page, made on first opening while "Pages"/"TemperatureLog" is on.
    void showDataBasePage();
    // The thermal radar page, while "Pages"/"ThermalRadar" is on.
    void showThermalRadarPage();

    WidgetTitle *titleWidget() const { return m_title; }
    QTabWidget *tabWidget() const { return m_tabWidget; }
    Total_Control *hub() const { return m_hub; }
    QTimer *refreshTimer() const { return m_timer; }
    WidgetControlPanel *controlPanelPage() const { return m_controlPanel; }
    QWidget *libraryFilesPage() const { return m_libraryPage; }
    QWidget *onlinePreviewPage() const { return m_livePage; }
    QWidget *deviceManagementPage() const { return m_deviceManagementPage; }
    QWidget *reportPage() const { return m_reportPage; }
    QWidget *logSearchPage() const { return m_logSearchPage; }

public slots:
    void EnterDeviceModel(bool on);
    void slot_playHistoryDevice();
    void timerDone_Data2Gui();
    void on_mainTabWidget_currentChanged(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setupForm();
    void showPage(QWidget *page, bool makeCurrent = true);
    void applyFonts();
    QWidget *pageStack() const;

    Ui::Dialog *m_ui = nullptr;
    QWidget *m_layoutWidget = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    WidgetTitle *m_title = nullptr;
    QTabWidget *m_tabWidget = nullptr;
    QLabel *m_labelTabBtnBottom = nullptr;
    QLabel *m_labelTabBtnTop = nullptr;

    WidgetControlPanel *m_controlPanel = nullptr;
    QWidget *m_libraryPage = nullptr;
    QWidget *m_livePage = nullptr;
    QWidget *m_deviceManagementPage = nullptr;
    QWidget *m_reportPage = nullptr;
    QWidget *m_intelligentMonitoringPage = nullptr;
    QWidget *m_logSearchPage = nullptr;
    QWidget *m_dataBasePage = nullptr;
    QWidget *m_thermalRadarPage = nullptr;
    ImageFileOpener::Opener m_logPictureEditor; // handed to the temperature-log page when it is made
    AlarmSound *m_alarmSound = nullptr; // handed to the monitoring page when it is made
    LibraryFilesControl *m_libraryControl = nullptr;
    LiveViewControl *m_liveControl = nullptr;
    DeviceManagementControl *m_deviceManagementControl = nullptr;
    ReportControl *m_reportControl = nullptr;
    QWidget *m_webPage = nullptr;

    Total_Control *m_hub = nullptr;
    QTimer *m_timer = nullptr;
};
