#pragma once

#include "HaiSiTcpThead.h"
#include "LiveSessionPanel.h"
#include "SessionHandle.h"

#include <QPointer>
#include <QWidget>

struct PTZ_INFO_t;

namespace Ui {
class WidgetKoreanDambira;
}

// The control panel of one customer's pan-tilt housing: moves with two speeds, lens, presets,
// seven auxiliary outputs, fan and heater set-points, absolute position and zoom mode, each
// one request COMMAND_SET_KoreanDambira with the 64-byte PTZ_INFO_t; the housing's answers
// (PTZ_CLIENT_RES_t) show its temperatures, output states and positions. The panel owns no
// connection: it sends through the command channel of the camera session it is given.
class WidgetKoreanDambira : public QWidget, public LiveSessionPanel
{
    Q_OBJECT
public:
    explicit WidgetKoreanDambira(QWidget *parent = nullptr);
    ~WidgetKoreanDambira() override;

    // The live view's binding to the active window.
    void bindLiveSession(CameraSession *session, const QString &ip) override;

    // Binds the panel to a camera session (null detaches it). A different session checks
    // "Unknown", resets the zoom mode to it, clears the answers shown and cuts the previous
    // command channel off, so the old camera's answers no longer reach the panel.
    void SetPyranoThread(CameraSession *session);
    CameraSession *pyranoThread() const { return m_session.get(); }
    // Shows the address; an empty one disables every control. Rewrites the auxiliary texts.
    void SetCameraIp(const QString &ip);
    bool releaseStopMode() const { return m_releaseStop; }
    int zoomMode() const { return m_zoomMode; }

public slots:
    void slot_koreanCustomRet();
    void on__btnResetCamera_clicked();
    void on__btnStop_clicked();
    void on__btnPresetClr_clicked();
    void on__btnPresetSet_clicked();
    void on__btnPresetGo_clicked();
    void on__checkBoxAux1_clicked(bool checked);
    void on__checkBoxAux2_clicked(bool checked);
    void on__checkBoxAux3_clicked(bool checked);
    void on__checkBoxAux4_clicked(bool checked);
    void on__checkBoxAux5_clicked(bool checked);
    void on__checkBoxAux6_clicked(bool checked);
    void on__checkBoxAux7_clicked(bool checked);
    void on__btnTempSet_clicked();
    void on__btnInquirePos_clicked();
    void on__btnInquireMaxPos_clicked();
    void on__btnInquireMinPos_clicked();
    void on__btnManualOn_clicked();
    void on__btnAutoRun_clicked();
    void slot_PressZoomIn();
    void slot_ReleaseZoomIn();
    void slot_PressUp();
    void slot_ReleaseUp();
    void slot_PressFocusNear();
    void slot_ReleaseFocusNear();
    void slot_PressLeft();
    void slot_ReleaseLeft();
    void slot_PressRight();
    void slot_ReleaseRight();
    void slot_PressZoomOut();
    void slot_ReleaseZoomOut();
    void slot_PressDown();
    void slot_ReleaseDown();
    void slot_PressFocusFar();
    void slot_ReleaseFocusFar();
    void on__btnTempAuxView_clicked();
    void on__btnAbsolutePosition_clicked();
    void on__btnClearAbsolutePosition_clicked();
    void on__tableWidgetAbsolutePos_cellChanged(int row, int column);
    void on__radioButtonOptEZoom_clicked(bool checked);
    void on__radioButtonOptZoom_clicked(bool checked);
    void on__radioButtonEZoom_clicked(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    HaiSiTcpThead *channel() const;
    void clearAnswers();
    void send(const PTZ_INFO_t &record);
    void sendSubCommand(int subCommand);
    void sendMove(int direction);
    void SendZoomFocus(int subCommand, int action);
    void sendAux(int channel, bool on);
    void releaseMove(bool autoFocus);
    void setZoomModeAndSend(int mode, bool checked);

    Ui::WidgetKoreanDambira *ui;
    SessionHandle m_session;
    QPointer<HaiSiTcpThead> m_connectedChannel;
    bool m_releaseStop = true;
    int m_zoomMode = 3;
};
