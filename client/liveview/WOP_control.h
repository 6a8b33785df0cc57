#pragma once

#include "CDeviceData.h"
#include "DummyDeleteOldPic.h"
#include "MtRecords.h"
#include "MtStallLensInfo.h"
#include "ObjectDeleteOldPic.h"
#include "PtzMove.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QThread>
#include <QVector>

#include <functional>

class DeviceRegistry;
class QTimer;
class WidgetOnlinePreview;
class WidgetOnlinePreview_Main;
class WidgetOnlinePreview_ControlArea;
class WidgetOnlinePreview_Center;
class WidgetOnlinePreview_multiVideo;
class WidgetOnlinePreview_ProArea;
class WidgetOnlinePreview_singleVideo;
class WOP_Control_videoPlayerContainer;
struct VideoWindowDialogs;

// The logic of the live-view page: wires the page's panels to the four video windows, plays
// managed cameras in them, routes palettes, tools, parameters and pan-tilt moves, and keeps
// the panels in step with the active window once a second. Runs on the GUI thread; folder
// deletion has its own thread and ONVIF moves run on the device's ONVIF worker.
class WOP_control : public QObject
{
    Q_OBJECT
public:
    using DeviceMap = QMap<QString, PtrDeviceData>;

    // Dialogs of remote configuration that open from the live view; the remote-configuration
    // tools install them above this page (a page without them only checks the conditions).
    struct PanelOpeners
    {
        std::function<void(WOP_Control_videoPlayerContainer *, const QString &ip)> virtualKeyboard;
        std::function<void(WOP_control *)> administrator;
    };

    explicit WOP_control(QObject *parent = nullptr);
    ~WOP_control() override;

    // Binding by the page, then the wiring of every panel.
    void setPage(WidgetOnlinePreview *page) { m_page = page; }
    void setMainArea(WidgetOnlinePreview_Main *main) { m_main = main; }
    void setControlArea(WidgetOnlinePreview_ControlArea *area) { m_controlArea = area; }
    void setToolBar(WidgetOnlinePreview_Center *toolBar) { m_toolBar = toolBar; }
    void setVideoGrid(WidgetOnlinePreview_multiVideo *grid) { m_grid = grid; }
    void setAnalysisPanel(WidgetOnlinePreview_ProArea *panel) { m_proArea = panel; }
    void initConnections();
    void setPanelOpeners(const PanelOpeners &openers) { m_openers = openers; }
    // Hands every video window the dialogs it opens on its session (after setVideoGrid).
    void setWindowDialogs(const VideoWindowDialogs &dialogs);

    // What the hub calls.
    void setManagedDevices(const DeviceMap &devices);
    const DeviceMap &managedDevices() const { return m_devices; }
    void fillDeviceList();
    // From now on the managed devices and the device list follow every change of the registry.
    void followDevices(const DeviceRegistry *registry);
    void timerTick();
    void refreshVideoGrid();
    bool isHistoryReplayActive() const { return m_historyReplay; }
    void playDeviceHistory(int window, const QString &ip);
    void EnableAllMTRecv(bool on);
    void moveGraphicViews();
    void closeGraphicViews();
    void setGraphicViewsTopMost(bool top);
    void exitFullScreen();
    void resetAllVideoScales();
    void applyChartSettings();
    void sendToAllCommandChannels(const char *data, int length);
    float ptzSpeed() const { return m_ptzSpeed; }

signals:
    void SignalbtnLock();
    void signal_EnterFullScreen(bool);
    void signal_updateMtcCount(int);

public slots:
    // Play requests and replay of the previous run.
    void playDevice(const QString &ip);
    void playDeviceToWnd(const QString &ip, int window);
    void playDeviceHistory();
    void playDeviceHistory_timer(int delayMs, int window, const QString &ip);
    void CloseAllVideo();
    void CloseAlllVideo_AndRememberHistory();
    void slot_CloseTheSameDeviceWithout(int window, const QString &ip);
    void refreshDeviceList();
    void GetAllMtThread(QVector<QThread *> &threads);

    // PTZ routing.
    void MovePTZ(PTZ_Move move);
    void Do_MovePTZ(PTZ_Move move);
    void MovePTZ(PTZ_Move move, int address, int speed);
    void Do_Preset_PD(PTZ_Move move, int address, int preset);
    void Do_Preset_Onvif(PTZ_Move move, int address, int preset);
    void slot_Preset_Tarvik(PTZ_Move move, int address, int preset);
    void slot_PtzMove_Tarvik(PTZ_Move move, int address, int speed);
    void SetBaud(int baud);
    void SetPTZSpeed(int step);
    void slot_UpdateCruise2Device();
    void slot_DoCrusiePath(int path);
    void slot_EnableCruisePath(int path, bool on);

    // Palettes and drawing tools.
    void SetRulerBlackHot();
    void SetRulerWhiteHot();
    void SetRulerIron();
    void SetRulerRainbow();
    void SetRulerLava();
    void SetRulerRainbowHC();
    void SetRulerMoltenMetal();
    void SetRulerBlueRed();
    void SetRulerAmber();
    void SetRulerAmberReversal();
    void SetRulerArctic();
    void SetRulerHighContrast();
    void SetRulerGrayReversal();
    void SetRulerHTRed();
    void SetRulerLTBlue();
    void SetRulerSave();
    void SelectHand();
    void SelectPoint();
    void SelectLine();
    void SelectRect();
    void SelectCircle();
    void setDrawModeAll(int tool);
    void setWindowPortsAll(int basePort);

    // Commands to the active window.
    void slot_FocusNear();
    void slot_FocusFar();
    void slot_FocusStop();
    void slot_FocusAuto();
    void slot_FocusCalibrateCamera();
    void slot_sendVideoFps(int fps);
    void slot_sendBitRateStall(int stall);
    void slot_sendRawFps(float fps);
    void slot_RemoteConfiguration();
    void slot_GetRawFrame();
    void slot_SetEmissivity(float value);
    void slot_SetReflTemp(float value);
    void slot_SetDistance(float value);
    void slot_SetRelativeHumidity(float value);
    void slot_SetAtmosphericTemp(float value);
    void slot_SetExtOpticsTemp(float value);
    void slot_SetExtOpticsTrans(float value);
    void slot_ManualRuler(float max, float min);
    void slot_AutoRuler(float max, float min);
    void slot_EnableReferenceSource(bool on, double temp);
    void slot_ChannelTemperatureMeasurement();
    void slot_SetHeating(bool on);
    void slot_RecordVideo();
    void slot_InfraredImagingSettings();
    void slot_startSpecialDebug(bool on);
    void slot_debugSynchronize();
    void slot_SaveConfig();
    void slot_SetStallIndex(int index);
    void slot_SetImageMode(int mode);
    void slot_GuoLuDingzhi(uchar a, uchar b, uchar c, uchar d, uint e, float f, float g);
    void slot_ExportCSV(int kind);
    void slot_SaveExcel();

    // Commands to every window.
    void slot_RealTimeDaw(bool on);
    void slot_ShowDebugOSD(bool on);
    void slot_RebootAll();
    void slot_DoZeroAll();
    void slot_ShowGrayAndPot();
    void slot_SetStallAll(int index);
    void slot_OnClickSetAll(float emissivity, float reflected, float distance);
    void slot_EnableAiMt(bool on);
    void slot_SetBodyHighTemp(double temp);
    void slot_AutoSaveDataFlow(bool on);
    void slot_CaptureAllImage();
    void slot_CorrectPos();

    // Once a second.
    void SlotUpdateMt2Gui();
    void SlotSyncTime2All();
    void SlotLogTemperatures();

    // Page-level slots.
    void slot_activeVideoChanged();
    void slot_Add2FileHistory(const QString &path);
    void slot_EnterTVWall(bool on);
    void slot_EnterFakeFullScreen(bool on);
    void slot_CorrectShowDrawWidget();
    void showWidget_virtualKeyboard();
    void showWidget_Administrator();
    void ConfigPedestrianRecognition();
    void SetPedestrianRecognition(QWidget *widget);
    void MotionDetection();
    void showWidget_TimingTask();
    void showWidget_DialogCorrectMt();
    void slot_CollectTemper(bool on);
    void slot_UpgradeAll();
    void slot_RemoteReboot();
    void slot_SetStallRange(float max, float min);

private:
    WidgetOnlinePreview_singleVideo *activeWindow() const;
    WidgetOnlinePreview_singleVideo *window(int index) const;
    WOP_Control_videoPlayerContainer *controllerOf(WidgetOnlinePreview_singleVideo *w) const;
    WOP_Control_videoPlayerContainer *activeController() const;
    // The active window's controller when its stream session is started, else null.
    WOP_Control_videoPlayerContainer *startedActiveController() const;
    // Hands the shown customer panels the active window's session and address (null and ""
    // while it plays nothing).
    void bindSessionPanels();
    void playOn(WidgetOnlinePreview_singleVideo *w, const QString &ip);
    void stopWindow(WidgetOnlinePreview_singleVideo *w, bool clearHistory);
    void setPalette(int index);
    void correctPair(int first, int second, bool storePoints, bool sendToCamera);
    void refreshThermalPanel(WOP_Control_videoPlayerContainer *k, const MT_IMG_INFO &info,
                             const MT_STALL_LENS_INFO &stallLens, int unit);

    DeviceMap m_devices;
    float m_ptzSpeed = 0.5f;
    QTimer *m_overlayTimer = nullptr;
    WidgetOnlinePreview *m_page = nullptr;
    WidgetOnlinePreview_Main *m_main = nullptr;
    WidgetOnlinePreview_ControlArea *m_controlArea = nullptr;
    WidgetOnlinePreview_Center *m_toolBar = nullptr;
    WidgetOnlinePreview_multiVideo *m_grid = nullptr;
    WidgetOnlinePreview_ProArea *m_proArea = nullptr;
    int m_historyWindow = 0;
    QString m_historyIp;
    bool m_historyReplay = true;
    QThread m_deleteThread;
    ObjectDeleteOldPic m_deleteWorker;
    DummyDeleteOldPic m_deleteTrigger;
    PanelOpeners m_openers;
};
