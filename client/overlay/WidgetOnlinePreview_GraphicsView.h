/*
 * Declares the dialog that lies over one video picture and the signals by which it reports to its
 * owner. State comes in through the setters, operator input goes out through the signals, and
 * requests to the main window go through the OverlayShell callbacks. The scene is a member by
 * value, while the form is a raw pointer that the class creates and deletes.
 */
#pragma once

#include "OverlayShell.h"
#include "QGraphicsSceneDraw.h"

#include <QDialog>

#include <functional>

namespace Ui {
class WidgetOnlinePreview_GraphicsView;
}
class OverlayContainer;
class QGraphicsViewDraw;

// The overlay of one video window: a frameless, transparent child laid over the picture,
// carrying the measurement view and scene, the window's tool buttons and its OSD texts. It
// relays the scene's signals so the window controller connects to one object only.
class WidgetOnlinePreview_GraphicsView : public QDialog
{
    Q_OBJECT
public:
    explicit WidgetOnlinePreview_GraphicsView(QWidget *parent = nullptr);
    ~WidgetOnlinePreview_GraphicsView() override;

    void raiseAndShow();
    // Static because the tool is shared: the call affects all overlays, not just one.
    static void setDrawMode(int tool);
    void setRecordingState(bool recording);
    void setMaxMinMarkersVisible(bool visible);
    void setMeasureConnected(bool connected);
    void setPrivateOsdText(const QString &text);
    void setPrivateOsdVisible(bool visible);
    bool isPrivateOsdHidden() const;
    void setChannelOsdText(const QString &text);
    void setChannelOsdVisible(bool visible);
    bool isChannelOsdShown() const;
    void setContainer(OverlayContainer *container);
    void setFps(int n);
    void setRawFps(float x);
    // Points into this object, so it is valid as long as the overlay lives and must not be deleted
    // by the caller.
    QGraphicsSceneDraw *scene() { return &m_scene; }
    QGraphicsViewDraw *graphicsView() const;
    Ui::WidgetOnlinePreview_GraphicsView *form() const { return ui; }

    // True from enterEvent to leaveEvent; setRecordingState reads it to decide whether the record
    // button may show.
    bool mouseInside = false;

    // What it asks of the main window and the live view (its scene too); none at first.
    void setShell(const OverlayShell &shell);

signals:
    void SpecialMouseClick();
    void SpecialMouseDoubleClick();
    void SignalScreenShotOnce();
    void SignalMotionDetection(bool);
    void SignalPedestrianDetection(bool);
    void SignalOutputPyranoData();
    // The record button emits this version. With the overload below it, connecting by member
    // pointer needs QOverload.
    void SignalRecording();
    void SignalRecording(int, QString);
    void SignalStopRecording();
    void signal_closeVideo();
    void signal_ResetDrawMode();
    void signal_AlarmPoint(int, int, float, float);
    void signal_AlarmLine(int, int, float, float);
    void signal_AlarmRect(int, int, float, float);
    void signal_LocalParams_Point(int, int, float, int);
    void signal_LocalParams_Line(int, int, float, int);
    void signal_LocalParams_Rect(int, int, float, int);
    void signal_CaptureImage();
    void signal_InfraredVideoSetting();
    void signal_saveMtConfig();
    void signal_InfraredImageSetting();
    void signal_IrImageConfig();
    void signal_Event();
    void signal_MtAlarm();
    void signal_GotoWebPage();
    void signal_GoToSdCard();
    void signal_ExitFullScreen();
    void signal_StartRecordVideo();
    void signal_StopRecordVideo();
    void signal_StartRecordAlarmVideo(int, int);
    void signal_AdditionalTasks();
    // Carries true from the open button and false from the close button.
    void signal_Switch_HaiKang_Warning(bool);
    // Sent by leaveEvent once the overlay has been hidden.
    void signal_UpdateTempData();
    void signal_DestoryAttachImg();

public slots:
    void on__btnScreenShots_clicked();
    void on__btnMotionDetection_clicked();
    void on__btnPedestrianDetection_clicked();
    void on__btnOutputPyranoData_clicked();
    void on__btnRecording_clicked();
    void on__btnStopRecording_clicked();
    void on__btnOpenHaikangWarning_clicked();
    void on__btnCloseHaikangWarning_clicked();
    void on__btnCloseVideo_clicked();
    void on__pushButtonGrabImg_clicked() {}
    // Goes through showEvent like any other show, so the overlay hides itself again if the live
    // page is not visible.
    void slot_RestoreResize() { show(); }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    Ui::WidgetOnlinePreview_GraphicsView *ui;
    // Destroyed before the base class deletes the child view. QGraphicsScene detaches itself from
    // its views when it goes, which is what makes this order work.
    QGraphicsSceneDraw m_scene;
    OverlayShell m_shell;
    // Both toggles live here alone: the slots send the new state but nothing reads the receiver's
    // state back.
    bool motionDetectionOn = false;
    bool pedestrianDetectionOn = false;
    QString m_fpsText;
    QString m_rawFpsText;
};
