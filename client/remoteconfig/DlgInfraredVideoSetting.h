#pragma once

#include "SessionHandle.h"

#include <QDialog>
#include <QPointer>

class HaiSiTcpThead;
namespace Ui {
class DlgInfraredVideoSetting;
}

// The video-stream settings of one camera (encoding performance, frame rate, rate control,
// maximum bit rate) and its raw-stream frame rate, read from the command channel's device
// record; every change is sent at once. Only cameras with a command channel answer.
class DlgInfraredVideoSetting : public QDialog
{
    Q_OBJECT
public:
    explicit DlgInfraredVideoSetting(QWidget *parent = nullptr);
    ~DlgInfraredVideoSetting() override;

    void SetHaiSiTcpThead(HaiSiTcpThead *channel) { m_channel = channel; }
    void SetPyranoThread(CameraSession *session) { m_session = session; }
    // Binds to channel and session and asks the camera for its device record; does nothing
    // unless both are set.
    void ConnectSignals();
    void activateFramelessHelper();
    // Turns the dialog into a page of `parent`.
    void EmbedInto(QWidget *parent);

    static const QStringList &maxBitRateItems();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void on__btnClose_clicked();
    void on__btnNo_clicked();
    void on__btnSendVideoFps_clicked();
    void on__btnSendBitRateStall_clicked();
    void on__comboBoxVideoEncodePerformance_currentIndexChanged(int index);
    void on__comboBoxVideoFrameRate_currentIndexChanged(int index);
    void on__comboBoxVideoBitRateType_currentIndexChanged(int index);
    void on__comboBoxRawFrameRate_currentIndexChanged(int index);
    void on__comboBoxVideoEncodePerformance_activated(int index);
    void on__comboBoxMaxVideoBitRate_currentIndexChanged(const QString &text);
    void slot_UpdateVideoConfig();
    void slot_UpdateRawFrameConfig();

signals:
    void signal_sendVideoFps(int);
    void signal_sendBitRateStall(int);

private:
    bool canSend() const { return m_ready && m_channel; }
    void applyStyle();
    void applyTexts();

    Ui::DlgInfraredVideoSetting *ui;
    HaiSiTcpThead *m_channel = nullptr;
    SessionHandle m_session;
    // False until the first update and while one fills the controls: filling never sends.
    bool m_ready = false;
};
