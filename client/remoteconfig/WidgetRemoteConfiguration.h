#pragma once
// The remote configuration dialog of one camera: a page tree over the 28 pages of its
// form, bound to the video window's camera session and command channel, filled by the
// replies to the seven requests sent on binding, with the window's live picture behind
// the OSD preview. The DSP pages are handled by RemoteConfigDspPages.
#include "RemoteConfigDspPages.h"
#include "RemoteConfigNetPages.h"
#include "RemoteConfigOsdPage.h"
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
    explicit WidgetRemoteConfiguration(QWidget *parent = nullptr);
    ~WidgetRemoteConfiguration() override;

    void SetDeviceIp(const QString &ip) override;
    void SetVideoPlayerContainer(WOP_Control_videoPlayerContainer *container) override;
    void SetPyranoThread(PyranoThread *session) override;
    void SetDeviceData(const PtrDeviceData &device) override;
    void LoadAlarmOutParams(const QString &ip) override;
    void PlayVideo(bool on) override;
    using QDialog::open;
    void open(std::function<void(int)> finished) override;
    void SavePtzSettings(const PtrDeviceData &device) override;

    // The event page until the intelligent-event dialog is installed: an empty page. The
    // factory is called once the dialog has its session; it gets the page container, the
    // session and the window's decoder (or null), and returns the widget it placed inside the
    // container (or null) and the area source the decoder reads (or null). A page that came
    // back asks the camera for its event settings itself.
    struct EventPage
    {
        QWidget *widget = nullptr;
        EventAreaSource *areas = nullptr;
    };
    using EventPageFactory =
        std::function<EventPage(QWidget *container, PyranoThread *session, RtpDecodeh264 *decoder)>;
    static EventPageFactory &eventPageFactory();

    const QImage &osdImage() const { return m_osdImage; }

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

    // Replies whose pages come later: connected now, filled by those pages.
    void Data2Gui_Osd();
    void Data2Gui_DeviceInfo();
    void slot_JsonNetConfigIni();
    void slot_runtimeInfoArrive();
    // Replies whose pages come later: connected now, filled by those pages.
    void Data2Gui_FirmwareInfo() {}
    void Slot_CurrentProgress(int) {}
    void slot_LockSoftware(bool) {}
    void slot_upgradeTip(int) {}

    // Device information, network, account, time and debug.
    void on__btnSaveDevieInfo_clicked() {} // the button is hidden
    void on__btnSaveNetInfo_clicked();
    void on__btnSaveAccount_clicked();
    void on__btnSaveJsonNetSetings_clicked();
    void on__btnDebug_clicked();
    void on__btnSaveFirmwareInfo_clicked();
    void on__btnSetLocalDateTime_clicked();
    void on__btnCameraSendTimeout_clicked();
    void on__btnReStart_clicked();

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

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildPageTree();
    void keepOnScreen();
    void setEventAlarmOut(const QByteArray &record, const char *slotName);
    RtpDecodeh264 *sessionDecoder() const;
    HaiSiTcpThead *channel() const;
    void fillDeviceInfoPages();

    std::unique_ptr<Ui::WidgetRemoteConfiguration> ui;
    RemoteConfigDspPages m_dsp;
    RemoteConfigNetPages m_net;
    RemoteConfigOsdPage m_osd;
    QString m_cameraIp;
    PyranoThread *m_session = nullptr;
    WOP_Control_videoPlayerContainer *m_playerContainer = nullptr;
    PtrDeviceData m_deviceData;
    bool m_upgradeBusy = false;
    QImage m_osdImage;
    QTimer *m_osdRefreshTimer = nullptr;
    EventPage m_eventPage;
    std::function<void(int)> m_finished;
};
