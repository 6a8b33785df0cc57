#pragma once

#include "DrawGraphicsSceneLine.h"
#include "DrawGraphicsScenePolygon.h"
#include "EventAreaSource.h"
#include "EventDialogView.h"
#include "SessionHandle.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <opencv2/core.hpp>

#include <functional>

namespace Ui {
class DialogEvent;
}
class CameraSession;
class CommandChannelSource;
class HaiSiTcpThead;
class DrawMotionDetection;
class FramelessHelper;
class RtpDecodeh264;

// The camera's intelligent event settings over its live picture: motion and
// regional-invasion polygons, cross-border lines, full-screen motion detection, voice alarms,
// the event switch, markers and sensitivity. It sends only the refresh and names requests
// itself; everything else leaves it as a signal for the decoder's slots. GUI thread only.
class DialogEvent : public QDialog, public EventDialogView, public EventAreaSource
{
    Q_OBJECT
public:
    explicit DialogEvent(QWidget *parent = nullptr);
    ~DialogEvent() override;

    void SetPyranoThread(CameraSession *session);
    // The command channel the refresh and names requests go to; without one, the session's.
    void SetCommandChannel(CommandChannelSource *source) { m_channelSource = source; }
    // Event records: what the session read of the camera (its last 0x274C answer). Tests and
    // sessions without a camera session give their own.
    void SetEventIniSource(std::function<QByteArray()> source) { m_eventIniSource = std::move(source); }
    // The remote-configuration page: a child of `parent` without the title strip.
    void SetEmbedded(QWidget *parent);
    // Binds the page to a session and, when given, the window's decoder (the ten signals,
    // video size, drawn areas); asks the camera for its settings.
    void ConnectPyranoThread(CameraSession *session, RtpDecodeh264 *decoder = nullptr);
    // The remote configuration's "Event settings" page: embedded in `stack` (which owns it)
    // and bound to the session and the window's decoder.
    static DialogEvent *MakeEventSettingsPage(QWidget *stack, CameraSession *session, RtpDecodeh264 *decoder);

    // EventDialogView
    // A helper parented to the dialog drags it by its 30-pixel title strip; not resizable,
    // no rubber bands. Once only; the embedded page has no strip and gets none.
    void activateFramelessHelper() override;
    void SetVideoSize(int width, int height) override;
    void SetBackgroundImage(const cv::Mat &rgb) override;
    bool IsDialogVisible() const override { return isVisible(); }
    using QDialog::open; // the plain modeless open stays reachable
    void open(std::function<void()> finished) override;
    QObject *SignalSource() override { return this; }
    void ConnectDecoder(RtpDecodeh264 *decoder) override;
    void EventIni() override { slot_EventIni(); }
    void EventIniPlus() override { slot_EventIniPlus(); }
    EventAreaSource *AreaSource() override { return this; }

    // EventAreaSource
    QVector<EventAreaDraw> GetCrossBorderLines() override;
    QVector<EventAreaDraw> GetMotionDetectionPolygons() override;
    QVector<EventAreaDraw> GetRegionalInvasionPolygons() override;
    int GetSensitivity() override;
    void SetBackgroundImage(const QImage &image) override;

    int CurrentRow() const;
    DrawGraphicsSceneLine *LineScene() { return &m_lineScene; }
    DrawGraphicsScenePolygon *InvasionScene() { return &m_invasionScene; }
    DrawGraphicsScenePolygon *MotionScene() { return &m_motionScene; }
    DrawMotionDetection *MotionGrid();

signals:
    void signal_SaveMotionDetection();
    void signal_SaveCrossBorder();
    void signal_SaveRegionalInvasion();
    void signal_SaveMotionDetection_Poly();
    void signal_EnableEvent(bool on);
    void signal_GetSrc();
    void signal_SaveToFlash();
    void signal_ShowAllMarkers(bool on);
    void signal_EnableGlobalPolyMotionDetection(bool on);
    void signal_SetEventSensitivity(int value);

public slots:
    void on__btnClose_clicked();
    void on__btnClearAll_clicked();
    void on__btnDrawAll_clicked();
    void on__radioButtonDraw_clicked();
    void on__radioButtonErase_clicked();
    void on__btnSaveMotionDetection_clicked();
    void on__btnDeleteLine_clicked() { m_lineScene.ClearAll(); }
    void on__radioButtonSelect_clicked() { m_lineScene.SetSelectMode(); }
    void on__radioButtonDrawLine_clicked() { m_lineScene.SetDrawMode(); }
    void on__btnSaveCrossBorder_clicked();
    void on__horizontalSliderSensitivity_valueChanged(int value);
    void on__radioButtonSelectMode_clicked() { m_invasionScene.SetSelectMode(); }
    void on__radioButtonPolyMode_clicked() { m_invasionScene.SetDrawMode(); }
    void on__btnDeleteAllRegionalInvasion_clicked() { m_invasionScene.ClearAll(); }
    void on__btnRegionalInvasion_clicked();
    void on__btnGetSrc_clicked() { emit signal_GetSrc(); }
    void on__listWidget_currentRowChanged(int row);
    void on__radioButtonSelectMode_PolyMotionDetection_clicked() { m_motionScene.SetSelectMode(); }
    void on__radioButtonPolyMode_PolyMotionDetection_clicked() { m_motionScene.SetDrawMode(); }
    void on__btnDeleteAll_PolyMotionDetection_clicked() { m_motionScene.ClearAll(); }
    void on__btnSave_PolyMotionDetection_clicked();
    void on__btnSaveToFlash_clicked() { emit signal_SaveToFlash(); }
    void on__checkBoxShowMarkers_clicked(bool on) { emit signal_ShowAllMarkers(on); }
    void on__checkBoxEnableGlobalMotionDetection_clicked(bool on);
    void on__checkBoxSoundAlarmMotionDetection_Poly_clicked(bool on);
    void on__checkBoxSoundAlarmCrossBorderAlarm_clicked(bool on);
    void on__checkBoxSoundAlarmRegionalInvasion_clicked(bool on);
    void on__checkBoxOpenAllEvent_clicked(bool on) { emit signal_EnableEvent(on); }
    void on__btnFresh_clicked();
    void on__btnSaveNames_clicked();
    void slot_SetToSelect();
    void slot_EventIni();
    void slot_EventIniPlus();

private:
    // The save signal only when the page's areas can be scaled to a picture: without a
    // picture size the scene has no areas and an empty list would wipe the camera's.
    bool areasReady(const char *page, bool known);
    void showRecord(const QByteArray &record, bool withNames);
    // The record the session holds; empty without one.
    QByteArray eventIni() const;
    void requestAnalysis();
    HaiSiTcpThead *channel() const;

    Ui::DialogEvent *ui;
    cv::Mat m_background; // the shown frame: the sender's own buffer, or m_copy
    cv::Mat m_copy;       // the dialog's copy of a frame over pixels it cannot keep
    QImage m_picture;  // over m_background's pixels, shared by the three labels
    FramelessHelper *m_frameless = nullptr; // a child of the dialog, once activated
    DrawGraphicsSceneLine m_lineScene;
    DrawGraphicsScenePolygon m_invasionScene;
    DrawGraphicsScenePolygon m_motionScene;
    SessionHandle m_session;
    std::function<QByteArray()> m_eventIniSource;
    CommandChannelSource *m_channelSource = nullptr;
    int m_videoWidth = -1;
    int m_videoHeight = -1;
    std::function<void()> m_finished;
};
