#pragma once
// The remote configuration dialog of one camera: a page tree over the 28 pages of its
// form, bound to the video window's camera session and command channel, filled by the
// replies to the seven requests sent on binding, with the window's live picture behind
// the OSD preview. The DSP pages are handled by RemoteConfigDspPages, the maintenance page
// (reboot, resets, configuration files, firmware upgrade) by RemoteConfigMaintenance.
#include "RemoteConfigAlarmPlanPages.h"
#include "RemoteConfigDspPages.h"
#include "RemoteConfigMaintenance.h"
#include "RemoteConfigNetPages.h"
#include "RemoteConfigOsdPage.h"
#include "RemoteConfigPeripheralPages.h"
#include "RemoteConfigurationView.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class EventAreaSource;
class HaiSiTcpThead;
class QTreeWidgetItem;
class RtpDecodeh264;

namespace Ui {
class WidgetRemoteConfiguration;
}

class WidgetRemoteConfiguration : public QDialog, public RemoteConfigurationView
{
    Q_OBJECT
public:
    // The "Event settings" page: without a factory an empty page. The factory is called once
    // the dialog has its session; it gets the page container, the
    // session and the window's decoder (or null), and returns the widget it placed inside the
    // container (or null) and the area source the decoder reads (or null). A page that came
    // back asks the camera for its event settings itself.
    struct EventPage
    {
        QWidget *widget = nullptr;
        EventAreaSource *areas = nullptr;
    };
    using EventPageFactory =
        std::function<EventPage(QWidget *container, CameraSession *session, RtpDecodeh264 *decoder)>;

    explicit WidgetRemoteConfiguration(QWidget *parent = nullptr, EventPageFactory makeEventPage = {});
    // Whether the dialog was given its "Event settings" page.
    bool makesEventPage() const { return bool(m_makeEventPage); }
    ~WidgetRemoteConfiguration() override;

    void SetDeviceIp(const QString &ip) override;
    void SetVideoPlayerContainer(WOP_Control_videoPlayerContainer *container) override;
    void SetPyranoThread(CameraSession *session) override;
    void SetDeviceData(const PtrDeviceData &device) override;
    void LoadAlarmOutParams(const QString &ip) override;
    void PlayVideo(bool on) override;
    using QDialog::open;
    void open(std::function<void(int)> finished) override;
    void SavePtzSettings(const PtrDeviceData &device) override;


    const QImage &osdImage() const { return m_osdImage; }
    const RemoteConfigMaintenance &maintenance() const { return m_maintenance; }

public slots:
    void on__btnClose_clicked();
    void Data2Gui_ResDspConfig();
    void slot_EventIni();
    void slot_EventIniPlus();
    void slot_onvifAlarmArrive(int value);
    void timerDoneRefreshOSdVideo();
    void SetImage(const QImage &image);
    void timerDoneGuiHeartBreak() {}
    void on__treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void slot_treeItemChanged(QTreeWidgetItem *item, int column);
    void iniDspCtrls();

    // Replies that fill the pages.
    void Data2Gui_Osd();
    void Data2Gui_DeviceInfo();
    void slot_JsonNetConfigIni();
    void slot_runtimeInfoArrive();

    // Device information, network, account, time and debug.
    void on__btnSaveDevieInfo_clicked() {} // the button is hidden
    void on__btnSaveNetInfo_clicked();
    void on__btnSaveAccount_clicked();
    void on__btnSaveJsonNetSetings_clicked();
    void on__btnDebug_clicked();
    void on__btnSaveFirmwareInfo_clicked();
    void on__btnSetLocalDateTime_clicked();
    void on__btnCameraSendTimeout_clicked();

    // OSD page and the mirroring selector.
    void on__btnSaveOsd_clicked();
    void on__checkBoxShowOsdDateTime_clicked(bool checked);
    void on__checkBoxShowChannelTitle_clicked(bool checked);
    void on__checkBoxOsdShowSelf1_clicked(bool checked);
    void on__checkBoxShowOsdShowSelf2_clicked(bool checked);
    void on__checkBoxShowOsdDateTime_stateChanged(int state);
    void on__checkBoxChannelInfo_clicked(bool checked);
    void on__checkDrawMarkerInStream_clicked(bool checked);
    void on__cbMirroring_currentIndexChanged(int index);

    // Maintenance page.
    void on__btnReStart_clicked() { m_maintenance.reboot(); }
    void on__btnRecycleRestart_clicked() { m_maintenance.recycleRestart(); }
    void slotCycleRestart() {} // the repeated-reboot test has no step of its own
    void on__btnRestoreFactory_clicked() { m_maintenance.restoreFactory(false); }
    void on__btnFullyRestoreFactory_clicked() { m_maintenance.restoreFactory(true); }
    void slot_SimpleRestoreDefaultConfig() { m_maintenance.restoreDefaultConfig(false); }
    void slot_FullyRestoreDefaultConfig() { m_maintenance.restoreDefaultConfig(true); }
    void on__btnExportConfigFile_clicked() { m_maintenance.exportConfigFile(); }
    void on__btnImportConfigFile_clicked() { m_maintenance.importConfigFile(); }
    void on__btnRemoteUpgrade_clicked() { m_maintenance.remoteUpgrade(); }
    void Data2Gui_FirmwareInfo() { m_maintenance.firmwareInfo(); }
    void Slot_CurrentProgress(int blocks) { m_maintenance.currentProgress(blocks); }
    void slot_LockSoftware(bool lock) { m_maintenance.lockSoftware(lock); }
    void slot_upgradeTip(int status) { m_maintenance.upgradeTip(status); }
    void slot_CountDownProgress() { m_maintenance.countDownProgress(); }

    void on__btnApplyDspGeneral_clicked();
    void on__btnApplyDspImageSettings_clicked();
    void on__btnFocusSettins_clicked();
    void on__btnZoomSettins_clicked();
    void on__btnGotoDspPreset_clicked();
    void on__btnSetDspPreset_clicked();
    void on__btnRemoveDspPreset_clicked();
    void on__btnApplyGrayAlarm_clicked();
    void on__brnApplyDspProtect_clicked();
    void on__brnApplyCrossCursor_clicked();

    // PTZ, protection, protocol switch, serial ports, unit, heating, calibration, ONVIF alarm.
    void on__btnSavePtzInfo_clicked() { m_periph.savePtz(m_deviceData); }
    void on__comboBoxCurrentStall_currentIndexChanged(int index) { m_periph.currentStallChanged(index); }
    void on__btnHighTempretureFreset_clicked() { m_periph.highTempFreset(); }
    void on__btnSaveHighTempProtect_clicked() { m_periph.saveHighTempProtect(); }
    void on__btnGlintora2Zephar_clicked() { m_periph.glintorToZephar(); }
    void on__btnZephar2Glintor_clicked() { m_periph.zepharToGlintor(); }
    void on__pushButtonSaveRS232_clicked() { m_periph.saveRs232(); }
    void on__pushButtonSaveRS485_clicked() { m_periph.saveRs485(); }
    void on__pushButtonSaveUnit_clicked() { m_periph.saveUnit(this); }
    void on__btnApplyHeating_clicked() { m_periph.applyHeating(); }
    void on__btnApplyCalibrationSettings_clicked() { m_periph.applyCalibration(); }
    void on__checkBoxEnableOnvifAlarm_clicked(bool checked) { m_periph.enableOnvifAlarm(checked); }

    // Alarm page.
    void on__checkBoxManualAlarmOut_clicked() { m_alarmPlan.manualAlarmOut(); }
    void on__checkBoxManualAlarmOutEvent_clicked(bool checked) { m_alarmPlan.eventManualAlarmOut(checked); }
    void on__checkBoxSoundAlarm_clicked(bool checked) { m_alarmPlan.soundAlarm(checked); }
    void on__checkBoxAutoCapture_clicked(bool checked) { m_alarmPlan.autoCapture(checked); }
    void on__spinBoxCaptureIntervals_valueChanged(int value) { m_alarmPlan.captureInterval(value); }

    // Recording-plan page.
    void on__radioButtonDraw_clicked(bool checked) { m_alarmPlan.drawMode(checked); }
    void on__radioButtonErase_clicked(bool checked) { m_alarmPlan.eraseMode(checked); }
    void on__checkBoxNormal_clicked(bool checked) { m_alarmPlan.editNormal(checked); }
    void on__checkBoxEvent_clicked(bool checked) { m_alarmPlan.editEvent(checked); }
    void on__checkBoxAlarm_clicked(bool checked) { m_alarmPlan.editAlarm(checked); }
    void on__btnOccupy_clicked() { m_alarmPlan.fill(); }
    void on__btnClear_clicked() { m_alarmPlan.clear(); }
    void on__checkBoxEnableRecordingPlan_clicked(bool checked) { m_alarmPlan.enablePlan(checked); }
    void on__btnSelectScheduledRecordingDir_clicked() { m_alarmPlan.chooseFolder(); }
    void on__btnSaveTimeTable_clicked() { m_alarmPlan.savePlan(m_deviceData); }

    // Alarm-output page.
    void on__btnSaveConfig_AlarmOut_clicked() { m_alarmPlan.saveAlarmOut(m_cameraIp); }
    void on__btnSaveConfig_AlarmOutOpen_clicked() { m_alarmPlan.switchAlarmOut(true); }
    void on__btnSaveConfig_AlarmOutClose_clicked() { m_alarmPlan.switchAlarmOut(false); }

    // Escape: refused while a transfer runs, like the close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPageTree();
    void fillDeviceInfoPages();
    void keepOnScreen();
    void setEventAlarmOut(const QByteArray &record, const char *slotName);
    RtpDecodeh264 *sessionDecoder() const;
    // Makes the event page with the installed factory (once) and gives the decoder its areas.
    void bindEventPage(CameraSession *session);
    HaiSiTcpThead *channel() const;

    std::unique_ptr<Ui::WidgetRemoteConfiguration> ui;
    RemoteConfigDspPages m_dsp;
    RemoteConfigMaintenance m_maintenance;
    RemoteConfigNetPages m_net;
    RemoteConfigOsdPage m_osd;
    RemoteConfigPeripheralPages m_periph;
    RemoteConfigAlarmPlanPages m_alarmPlan;
    QString m_cameraIp;
    CameraSession *m_session = nullptr;
    WOP_Control_videoPlayerContainer *m_playerContainer = nullptr;
    PtrDeviceData m_deviceData;
    QImage m_osdImage;
    QTimer *m_osdRefreshTimer = nullptr;
    EventPageFactory m_makeEventPage;
    EventPage m_eventPage;
    std::function<void(int)> m_finished;
};
