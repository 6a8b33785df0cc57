#pragma once

#include "CDeviceData.h"

#include <QDialog>
#include <QVector>

#include <atomic>
#include <functional>

class QListWidgetItem;
class QTreeWidgetItem;

namespace Ui {
class WidgetOnlinePreview_OnvifConfig;
}

// The ONVIF configuration panel of one managed camera: identification, clock and reboot;
// focus mode and focus; pan/tilt/zoom moves, home, presets and auxiliary commands; and the
// device's weekly recording plan. Camera operations are jobs (OnvifConfigWorker) posted in
// order to the camera's ONVIF worker; each job writes the request fields it needs into the
// record itself, so nothing the GUI thread does can change a request a queued job has yet to
// send. The worker hands the GUI thread a copy of what it read (the view) and the two queued
// signals; the GUI thread never reads the ONVIF record. Closing the panel never waits: a job
// holds its request by value and reports through a guarded pointer, so jobs still queued go
// out in order after the panel has gone.
class WidgetOnlinePreview_OnvifConfig : public QDialog
{
    Q_OBJECT
public:
    // What the panel shows of the record, copied on the worker after a read.
    struct View
    {
        struct Preset
        {
            bool used = false;
            QString name;
            QByteArray token;
        };
        QString name, location, hardware, firmware, serialNumber, ip, uri;
        QString mac;
        int focusMode = 0;
        QVector<Preset> presets{DUZ_ONVIF_PRESET_COUNT};
    };

    explicit WidgetOnlinePreview_OnvifConfig(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_OnvifConfig() override;

    void SetOnvifDevice(OnvifDeviceRecord *record) { onvifDevice.store(record); }
    OnvifDeviceRecord *GetOnvifDevice() const { return onvifDevice.load(); }
    void SetDeviceData(const PtrDeviceData &device);
    void StartReadAll();
    void StartGetPresets();
    void InitStyle();

    // What the panel shows of `record`; made on the worker after a read.
    static View viewOf(const OnvifDeviceRecord *record);
    // The view as the last read left it.
    View view() const { return viewData; }

    // Waits until every job on the camera's worker has run (tests; false on time-out).
    bool waitForJobs(int msecs = -1);

signals:
    void signalData2Gui();
    void signalUpdatePtzProgress(int minimum, int maximum, int value);

private slots:
    void on__btnClose_clicked();
    void on__treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *previous);
    void on__btnRefreshOnvif_clicked();
    void on__btnSyncTime_clicked();
    void on__btnReboot_clicked();
    void on__comboBoxFocusMode_currentIndexChanged(int index);
    void on__btnApplyImageSettins_clicked();
    void on__btnFocusIn_pressed();
    void on__btnFocusOut_pressed();
    void on__btnFocusIn_released();
    void on__btnFocusOut_released();
    void on__btnPtzUp_pressed();
    void on__btnPtzDown_pressed();
    void on__btnPtzLeft_pressed();
    void on__btnPtzRight_pressed();
    void on__btnZoomIn_pressed();
    void on__btnZoomOut_pressed();
    void on__btnPtzUp_released();
    void on__btnPtzDown_released();
    void on__btnPtzLeft_released();
    void on__btnPtzRight_released();
    void on__btnZoomIn_released();
    void on__btnZoomOut_released();
    void on__btnPtzHome_clicked();
    void on__btnSetPtzHome_clicked();
    void on__btnRefreshPtz_clicked();
    void on__listWidgetPresets_itemDoubleClicked(QListWidgetItem *item);
    void on__btnGotoPreset_clicked();
    void on__btnDeletePreset_clicked();
    void on__btnSavePreset_clicked();
    void on__btnSetPreset_clicked();
    void on__btnDeleteAll_clicked();
    void on__btnForceEnableAll_clicked();
    void on__btnSendAuxiliaryCommand_clicked();
    void on__checkBoxEnableRecordingPlan_clicked(bool checked);
    void on__radioButtonDraw_clicked(bool checked);
    void on__radioButtonErase_clicked(bool checked);
    void on__checkBoxNormal_clicked(bool checked);
    void on__checkBoxEvent_clicked(bool checked);
    void on__checkBoxAlarm_clicked(bool checked);
    void on__btnOccupy_clicked();
    void on__btnClear_clicked();
    void on__btnSelectScheduledRecordingDir_clicked();
    void on__btnSaveTimeTable_clicked();
    void slotData2Gui();
    void slotUpdatePtzProgress(int minimum, int maximum, int value);

private:
    using Prepare = std::function<void(OnvifDeviceRecord *)>;

    void InitUi();
    void InitText();
    // Posts job `command` to the camera's ONVIF worker; `prepare` writes its request fields.
    void startJob(int command, Prepare prepare = {});
    void jobEnded(OnvifDeviceHandle::End end);
    void startMove(int moveMode, float pan, float tilt, float zoom);
    void startStop(int moveMode);
    // The preset of the current list row, or -1 without a record or a valid row.
    int currentPresetSlot() const;
    void startPresetJob(int command, bool withName);
    float sliderSpeed() const;

    Ui::WidgetOnlinePreview_OnvifConfig *ui;
    QTreeWidgetItem *itemDeviceInfo = nullptr;
    QTreeWidgetItem *itemImageSettings = nullptr;
    QTreeWidgetItem *itemPtzConfig = nullptr;
    QTreeWidgetItem *itemScheduledRecording = nullptr;
    std::atomic<OnvifDeviceRecord *> onvifDevice{nullptr};
    PtrDeviceData deviceData;
    PtrOnvifDeviceHandle onvifHandle;
    int baseWidth = 700;
    int baseHeight = 526;

    View viewData;
    View guiView; // the view as last shown, read by the preset buttons
};
