#pragma once

#include "CDeviceData.h"
#include "PtzIrisClient.h"
#include "PtzPanelView.h"
#include "PtzMove.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DlgTimedTour;
class HaiSiTcpThead;
class CameraSession;
class WidgetOnlinePreview_Cruise;
class WidgetOnlinePreview_PresetPoints;

namespace Ui {
class WidgetOnlinePreview_PTZcontrol;
}

// The live view's PTZ and lens side panel. It steers the active window's camera: its commands
// leave as signals carrying a PTZ_Move value (the live-view controller routes them over ONVIF
// or as Pelco-D frames through the camera's serial tunnel); lens keys, auto focus and the wiper
// go straight to the camera's command channel, iris on the ONVIF route over HTTP.
//
// Route: ONVIF while the protocol is 0 or the camera's link is down, else serial.
class WidgetOnlinePreview_PTZcontrol : public QWidget, public PtzPanelView
{
    Q_OBJECT
public:
    using DeviceMap = QMap<QString, PtrDeviceData>;
    using IrisClientFactory = std::function<std::unique_ptr<PtzIrisClient>()>;

    // Makes the iris client of every panel built afterwards; without one, iris requests of
    // the ONVIF route are logged and dropped.
    static void setIrisClientFactory(IrisClientFactory factory);

    explicit WidgetOnlinePreview_PTZcontrol(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_PTZcontrol() override;

    int protocolInUse() const { return protocol; }
    bool isDeviceConnected() const { return deviceConnected; }
    QString currentDeviceIp() const { return currentIp; }
    PtrDeviceData currentDeviceData() const { return currentDevice; }
    WidgetOnlinePreview_PresetPoints *presetPage() const;
    WidgetOnlinePreview_Cruise *cruisePage() const;

signals:
    void signalPTZMove_Onvif(PTZ_Move move);
    void signalPTZMove_PD(PTZ_Move move, int address, int speed);
    void signalPtzSpeedChanged(int speed);
    void signal_Preset_Onvif(PTZ_Move move, int address, int preset);
    void signal_Preset_PD(PTZ_Move move, int address, int preset);
    void signal_PtzMove_Tarvik(PTZ_Move move, int address, int speed);
    void signal_Preset_Tarvik(PTZ_Move move, int address, int preset);
    void signalSetBaud(int baud);
    void signal_FocusAuto();
    void signal_EnableCruisePath(int path, bool on);
    void signalUpdateCruise2Device();
    void signal_DoCrusiePath(int path);

public slots:
    // PtzPanelView: driven by the live-view controller.
    void SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map) override;
    void UpdatePtzInfo(QString ip, QObject *thread) override;
    void UpdatePtzInfo(QString ip);
    void SetDeviceConnected(int connected) override;
    void ClearPresetPoints();

    void slot_PlayPreset(int index);
    void slot_EditPreset(int index);
    void slot_DeletePreset(int index);
    void slot_DoCruise(int path, bool on);
    void slot_StopAll_GuiDao();

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void on__btnPtzLeftTop_pressed();
    void on__btnPtzLeftTop_released();
    void on__btnPtzTop_pressed();
    void on__btnPtzTop_released();
    void on__btnPtzRightTop_pressed();
    void on__btnPtzRightTop_released();
    void on__btnPtzLeft_pressed();
    void on__btnPtzLeft_released();
    void on__btnPtzRight_pressed();
    void on__btnPtzRight_released();
    void on__btnPtzLeftBottom_pressed();
    void on__btnPtzLeftBottom_released();
    void on__btnPtzBottom_pressed();
    void on__btnPtzBottom_released();
    void on__btnPtzRightBottom_pressed();
    void on__btnPtzRightBottom_released();
    void on__btnZoomIn_pressed();
    void on__btnZoomIn_released();
    void on__btnZoomOut_pressed();
    void on__btnZoomOut_released();
    void on__btnFocusIn_pressed();
    void on__btnFocusIn_released();
    void on__btnFocusOut_pressed();
    void on__btnFocusOut_released();
    void on__btnApertureIn_pressed();
    void on__btnApertureIn_released();
    void on__btnApertureOut_pressed();
    void on__btnApertureOut_released();
    void on__btnPtzScan_clicked();
    void on__btnSpeedIncrease_clicked();
    void on__btnSpeedDecrease_clicked();
    void on__btnSetBaud_clicked();
    void on__btnRailMoveUp_clicked();
    void on__btnRailMoveDown_clicked();
    void on__btnRailMoveForward_clicked();
    void on__btnRailMoveBackward_clicked();
    void on__btnHorizontalSpeedChange_clicked();
    void on__btnRailLight_clicked();
    void on__pushButtonAutoAdjustFocus_clicked();
    void on__btnTimedTour_clicked();
    void on__btnDoAuxiliaryCommand_clicked();
    void on__horizontalSlider_valueChanged(int value);
    void on__comboBoxProtocol_currentIndexChanged(int index);
    void on__tabWidgetPresetPoints_currentChanged(int index);
    void on__cbAuxiliaryCommand_currentIndexChanged(int index);

private:
    // One lens button's press or release: its ONVIF value, Pelco-D value and virtual key.
    struct LensStep
    {
        PTZ_Move onvif;
        PTZ_Move pelcoD;
        int virtualKey;
    };

    bool onvifRoute() const { return protocol == 0 || !deviceConnected; }
    int ptzAddress() const { return currentDevice ? currentDevice->ptzAddress : 1; }
    int speed() const;
    CameraSession *measurementThread() const;
    HaiSiTcpThead *commandChannel() const;

    void direction(PTZ_Move move);
    void lens(const LensStep &step, bool serialAfterOnvif = false);
    void lensSerial(const LensStep &step);
    void iris(int level);
    void railToggle(bool checked, PTZ_Move on, PTZ_Move off);
    void auxiliaryCommand(int index);
    void InitStyle();
    void InitText();

    int protocol = 1;
    Ui::WidgetOnlinePreview_PTZcontrol *ui;
    DeviceMap deviceMap;
    QString currentIp;
    PtrDeviceData currentDevice;
    bool deviceConnected = true;
    std::unique_ptr<PtzIrisClient> irisClient;
    QPointer<DlgTimedTour> timedTour; // the open timed-tour dialog
};
