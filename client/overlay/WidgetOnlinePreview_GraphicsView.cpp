/*
 * Lays a translucent dialog over a video tile, keeps a graphics view and its scene at the dialog's
 * size, and turns mouse, key and button input into signals or shell callbacks. The constructor
 * ties the scene's signals directly to signals of this class, so drawing results pass through
 * without slot code. The pointer drives the tool buttons: enterEvent shows them, leaveEvent hides
 * them together with the overlay, and mouseInside lets setRecordingState follow the same rule.
 * Whether the stop button is hidden is the one record of the recording state kept here. The shell
 * callbacks take effect once setShell has supplied them.
 */
#include "WidgetOnlinePreview_GraphicsView.h"
#include "ui_WidgetOnlinePreview_GraphicsView.h"

#include "OverlayButtonImages.h"
#include "OverlayContainer.h"
#include "QGraphicsItemSmallTriangle.h"
#include "QGraphicsViewDraw.h"
#include "UiTextTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

WidgetOnlinePreview_GraphicsView::WidgetOnlinePreview_GraphicsView(QWidget *parent)
    : QDialog(parent, Qt::SubWindow | Qt::FramelessWindowHint), ui(new Ui::WidgetOnlinePreview_GraphicsView)
{
    // A transparent child stacked over the video tile: translucent top-level windows need a
    // compositor, and a child follows the tile without any window-manager help.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);
    raise();

    // Signal-to-signal connections: when the scene emits, this object emits its own signal with
    // the same arguments. The scene is a member, so both ends go away together and nothing has to
    // be disconnected by hand.
    QGraphicsSceneDraw *s = &m_scene;
    connect(s, &QGraphicsSceneDraw::signal_ResetDrawMode, this, &WidgetOnlinePreview_GraphicsView::signal_ResetDrawMode);
    // QOverload names the four-argument version; a bare member pointer is ambiguous as soon as a
    // signal has more than one overload.
    connect(s, QOverload<int, int, float, float>::of(&QGraphicsSceneDraw::signal_AlarmPoint), this,
            &WidgetOnlinePreview_GraphicsView::signal_AlarmPoint);
    connect(s, &QGraphicsSceneDraw::signal_AlarmLine, this, &WidgetOnlinePreview_GraphicsView::signal_AlarmLine);
    connect(s, &QGraphicsSceneDraw::signal_AlarmRect, this, &WidgetOnlinePreview_GraphicsView::signal_AlarmRect);
    connect(s, &QGraphicsSceneDraw::signal_LocalParams_Point, this,
            &WidgetOnlinePreview_GraphicsView::signal_LocalParams_Point);
    connect(s, &QGraphicsSceneDraw::signal_LocalParams_Line, this,
            &WidgetOnlinePreview_GraphicsView::signal_LocalParams_Line);
    connect(s, &QGraphicsSceneDraw::signal_LocalParams_Rect, this,
            &WidgetOnlinePreview_GraphicsView::signal_LocalParams_Rect);
    connect(s, &QGraphicsSceneDraw::signal_CaptureImage, this, &WidgetOnlinePreview_GraphicsView::signal_CaptureImage);
    connect(s, &QGraphicsSceneDraw::signal_InfraredVideoSetting, this,
            &WidgetOnlinePreview_GraphicsView::signal_InfraredVideoSetting);
    connect(s, &QGraphicsSceneDraw::signal_saveMtConfig, this, &WidgetOnlinePreview_GraphicsView::signal_saveMtConfig);
    connect(s, &QGraphicsSceneDraw::signal_InfraredImageSetting, this,
            &WidgetOnlinePreview_GraphicsView::signal_InfraredImageSetting);
    connect(s, &QGraphicsSceneDraw::signal_IrImageConfig, this, &WidgetOnlinePreview_GraphicsView::signal_IrImageConfig);
    connect(s, &QGraphicsSceneDraw::signal_Event, this, &WidgetOnlinePreview_GraphicsView::signal_Event);
    connect(s, &QGraphicsSceneDraw::signal_MtAlarm, this, &WidgetOnlinePreview_GraphicsView::signal_MtAlarm);
    connect(s, &QGraphicsSceneDraw::signal_GotoWebPage, this, &WidgetOnlinePreview_GraphicsView::signal_GotoWebPage);
    connect(s, &QGraphicsSceneDraw::signal_GoToSdCard, this, &WidgetOnlinePreview_GraphicsView::signal_GoToSdCard);
    connect(s, &QGraphicsSceneDraw::signal_ExitFullScreen, this, &WidgetOnlinePreview_GraphicsView::signal_ExitFullScreen);
    connect(s, &QGraphicsSceneDraw::signal_StartRecordVideo, this,
            &WidgetOnlinePreview_GraphicsView::signal_StartRecordVideo);
    connect(s, &QGraphicsSceneDraw::signal_StopRecordVideo, this, &WidgetOnlinePreview_GraphicsView::signal_StopRecordVideo);
    connect(s, &QGraphicsSceneDraw::signal_StartRecordAlarmVideo, this,
            &WidgetOnlinePreview_GraphicsView::signal_StartRecordAlarmVideo);
    connect(s, &QGraphicsSceneDraw::signal_AdditionalTasks, this, &WidgetOnlinePreview_GraphicsView::signal_AdditionalTasks);

    m_scene.attachView(this);
    ui->_graphicsView->setScene(&m_scene);
    // An alpha of 2 out of 255 leaves the video picture visible through the view.
    ui->_graphicsView->setStyleSheet(QStringLiteral("background: rgba(255,255,255,2);border:0px"));
    ui->_graphicsView->setWindowFlags(ui->_graphicsView->windowFlags() | Qt::FramelessWindowHint);
    // With no scroll bars and with top-left alignment, scene point (0, 0) sits in the view's
    // corner. One scene unit is then one pixel as long as scene rectangle and view have the same
    // size, which resizeEvent keeps up.
    ui->_graphicsView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->_graphicsView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->_graphicsView->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->_graphicsView->show();
    ui->_graphicsView->move(0, 0);
    ui->_graphicsView->resize(size());
    m_scene.setSceneRect(0, 0, width(), height());

    // These controls start hidden. enterEvent brings back the capture, record and close buttons,
    // and the two OSD texts have setters of their own. The casts give the braced list a single
    // element type, without which the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(ui->_btnMotionDetection), static_cast<QWidget *>(ui->_btnPedestrianDetection),
                       static_cast<QWidget *>(ui->_btnScreenShots), static_cast<QWidget *>(ui->_btnRecording),
                       static_cast<QWidget *>(ui->_btnOutputPyranoData), static_cast<QWidget *>(ui->_btnOpenHaikangWarning),
                       static_cast<QWidget *>(ui->_btnCloseHaikangWarning), static_cast<QWidget *>(ui->_labelFPS),
                       static_cast<QWidget *>(ui->_labelRawFPS), static_cast<QWidget *>(ui->_btnStopRecording),
                       static_cast<QWidget *>(ui->_btnCloseVideo), static_cast<QWidget *>(ui->_pushButtonGrabImg),
                       static_cast<QWidget *>(ui->_labelPrivateOsd), static_cast<QWidget *>(ui->_textEditChannelOsd)})
        w->hide();
    ui->_btnScreenShots->setToolTip(UiTextTable::text(284));   // "Capture"
    ui->_btnRecording->setToolTip(UiTextTable::text(285));     // "Start recording"
    ui->_btnStopRecording->setToolTip(UiTextTable::text(286)); // "Stop recording"
    ui->_btnCloseVideo->setToolTip(UiTextTable::text(117));    // "Close"
    OverlayButtonImages::install(ui->_btnScreenShots, OverlayButtonImages::Snapshot);
    OverlayButtonImages::install(ui->_btnRecording, OverlayButtonImages::Record);
    OverlayButtonImages::install(ui->_btnStopRecording, OverlayButtonImages::StopRecord);
    OverlayButtonImages::install(ui->_btnCloseVideo, OverlayButtonImages::Close);
    mouseInside = false;
}

WidgetOnlinePreview_GraphicsView::~WidgetOnlinePreview_GraphicsView()
{
    delete ui;
}

QGraphicsViewDraw *WidgetOnlinePreview_GraphicsView::graphicsView() const
{
    return ui->_graphicsView;
}

// The overlay may be hidden again when this returns: show() runs showEvent, which hides it if the
// shell reports that the live page is not visible.
void WidgetOnlinePreview_GraphicsView::raiseAndShow()
{
    // Raised among its siblings without taking the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    raise();
    show();
}

// DrawTool is a static member of the scene class, so one call changes the tool for every overlay
// at once.
void WidgetOnlinePreview_GraphicsView::setDrawMode(int tool)
{
    QGraphicsSceneDraw::DrawTool = tool;
}

// Shows at most one of the two buttons: Stop while recording, even with the pointer elsewhere;
// Record when idle with the pointer inside; neither when idle with it outside. If a recording ends
// while the pointer is away, both are hidden, and the next enterEvent finds Stop hidden and shows
// Record.
void WidgetOnlinePreview_GraphicsView::setRecordingState(bool recording)
{
    if (recording) {
        ui->_btnRecording->hide();
        ui->_btnStopRecording->show();
    } else if (mouseInside) {
        ui->_btnRecording->show();
        ui->_btnStopRecording->hide();
    } else {
        ui->_btnRecording->hide();
        ui->_btnStopRecording->hide();
    }
}

void WidgetOnlinePreview_GraphicsView::setMaxMinMarkersVisible(bool visible)
{
    for (QGraphicsItemSmallTriangle *m : {m_scene.maxMarker(), m_scene.minMarker()}) {
        if (visible) {
            m->show();
        } else {
            m->hide();
            // Parked outside the scene rectangle, which starts at (0, 0), so that a later show()
            // does not bring the marker back at its old place before it gets a new position.
            m->setPos(-30, -30);
        }
    }
}

void WidgetOnlinePreview_GraphicsView::setMeasureConnected(bool connected)
{
    m_scene.setMeasureConnected(connected);
}

void WidgetOnlinePreview_GraphicsView::setPrivateOsdText(const QString &text)
{
    ui->_labelPrivateOsd->setText(text);
}

void WidgetOnlinePreview_GraphicsView::setPrivateOsdVisible(bool visible)
{
    ui->_labelPrivateOsd->setVisible(visible);
}

bool WidgetOnlinePreview_GraphicsView::isPrivateOsdHidden() const
{
    // isHidden() reads the label's own flag. isVisible() would also be false whenever the overlay
    // itself is hidden, as it is after leaveEvent.
    return ui->_labelPrivateOsd->isHidden();
}

void WidgetOnlinePreview_GraphicsView::setChannelOsdText(const QString &text)
{
    ui->_textEditChannelOsd->setText(text);
}

void WidgetOnlinePreview_GraphicsView::setChannelOsdVisible(bool visible)
{
    ui->_textEditChannelOsd->setVisible(visible);
}

bool WidgetOnlinePreview_GraphicsView::isChannelOsdShown() const
{
    // Asks the widget's own flag as well, so the answer stays true while only the overlay around
    // it is hidden.
    return !ui->_textEditChannelOsd->isHidden();
}

// The scene keeps the pointer and leaveEvent reads it back from there; nothing in this class
// deletes the container.
void WidgetOnlinePreview_GraphicsView::setContainer(OverlayContainer *container)
{
    m_scene.setContainer(container);
}

void WidgetOnlinePreview_GraphicsView::setFps(int n)
{
    m_fpsText = QStringLiteral("%1 fps").arg(n);
    ui->_labelFPS->setText(m_fpsText);
}

void WidgetOnlinePreview_GraphicsView::setRawFps(float x)
{
    // The 'g' format with 6 significant digits drops trailing zeros: 25.0 reads "25 fps" and
    // 24.9876 reads "24.9876 fps".
    m_rawFpsText = QStringLiteral("%1 fps").arg(double(x), 0, 'g', 6);
    ui->_labelRawFPS->setText(m_rawFpsText);
}

// Connected by name in setupUi: "on_", the object name "_btnScreenShots" and "_clicked", hence the
// double underscore. Renaming the button in the form breaks the link without a compile error.
void WidgetOnlinePreview_GraphicsView::on__btnScreenShots_clicked()
{
    emit SignalScreenShotOnce();
}

// The flag flips before the signal goes out and starts as false, so the first click sends true and
// the second false.
void WidgetOnlinePreview_GraphicsView::on__btnMotionDetection_clicked()
{
    motionDetectionOn = !motionDetectionOn;
    emit SignalMotionDetection(motionDetectionOn);
}

void WidgetOnlinePreview_GraphicsView::on__btnPedestrianDetection_clicked()
{
    pedestrianDetectionOn = !pedestrianDetectionOn;
    emit SignalPedestrianDetection(pedestrianDetectionOn);
}

void WidgetOnlinePreview_GraphicsView::on__btnOutputPyranoData_clicked()
{
    emit SignalOutputPyranoData();
}

// The buttons are swapped before the signal, so a directly connected slot that calls
// setRecordingState, perhaps because the recording did not start, has the last word.
void WidgetOnlinePreview_GraphicsView::on__btnRecording_clicked()
{
    ui->_btnStopRecording->show();
    ui->_btnRecording->hide();
    emit SignalRecording();
}

void WidgetOnlinePreview_GraphicsView::on__btnStopRecording_clicked()
{
    ui->_btnStopRecording->hide();
    ui->_btnRecording->show();
    emit SignalStopRecording();
}

void WidgetOnlinePreview_GraphicsView::on__btnOpenHaikangWarning_clicked()
{
    emit signal_Switch_HaiKang_Warning(true);
}

void WidgetOnlinePreview_GraphicsView::on__btnCloseHaikangWarning_clicked()
{
    emit signal_Switch_HaiKang_Warning(false);
}

void WidgetOnlinePreview_GraphicsView::on__btnCloseVideo_clicked()
{
    emit signal_closeVideo();
}

// Presses on the child view arrive here if the view leaves them unaccepted, since Qt passes an
// ignored mouse event on to the parent widget.
void WidgetOnlinePreview_GraphicsView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        emit SpecialMouseClick();
    } else if (event->button() == Qt::RightButton) {
        if (m_shell.activateMainWindow)
            m_shell.activateMainWindow();
    }
    QDialog::mousePressEvent(event);
}

void WidgetOnlinePreview_GraphicsView::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
}

// Qt delivers a press before the double click, so a left double click that reaches this dialog has
// already caused one SpecialMouseClick. Receivers of both signals must allow for that.
void WidgetOnlinePreview_GraphicsView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit SpecialMouseDoubleClick();
    QDialog::mouseDoubleClickEvent(event);
}

void WidgetOnlinePreview_GraphicsView::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
}

void WidgetOnlinePreview_GraphicsView::keyPressEvent(QKeyEvent *event)
{
    // The result is kept for after the base call. An unset callback counts as no shortcut.
    const bool shortcut = m_shell.shortcutKey && m_shell.shortcutKey(event);
    // QDialog calls ignore() on keys it has no use for, so accepting has to come after this call
    // or it would be undone. Escape is handled in here too, by reject(), which hides the overlay.
    QDialog::keyPressEvent(event);
    // The overlay is a child of the main window: a shortcut handled here must not reach the
    // main window's own key handling a second time on its way up.
    if (shortcut)
        event->accept();
}

// The callbacks are copied as a set, so a second call replaces all of them. The scene gets its own
// full-screen test and does not look into m_shell.
void WidgetOnlinePreview_GraphicsView::setShell(const OverlayShell &shell)
{
    m_shell = shell;
    m_scene.setFullScreenTest(shell.liveViewFullScreen);
}

void WidgetOnlinePreview_GraphicsView::enterEvent(QEvent *event)
{
    mouseInside = true;
    // Key events go to the active window, so hovering activates this one to let keyPressEvent see
    // the shortcuts.
    if (!isActiveWindow())
        activateWindow();
    // While a recording runs, Stop is still shown from before and Record stays hidden.
    ui->_btnRecording->setVisible(ui->_btnStopRecording->isHidden());
    ui->_btnScreenShots->show();
    ui->_btnCloseVideo->show();
    QDialog::enterEvent(event);
}

void WidgetOnlinePreview_GraphicsView::leaveEvent(QEvent *event)
{
    // The container is optional and null until setContainer has been given one.
    if (OverlayContainer *c = m_scene.container())
        c->setProbePoint(QPoint(0, 0), false);
    mouseInside = false;
    ui->_btnScreenShots->hide();
    // _btnStopRecording is left alone on purpose: enterEvent and the next hover depend on its
    // hidden flag to tell whether a recording runs.
    ui->_btnRecording->hide();
    ui->_btnCloseVideo->hide();
    // A hidden widget gets no enter event, so the overlay cannot bring itself back; a caller has
    // to show it again, for example through raiseAndShow().
    hide();
    emit signal_UpdateTempData();
    QDialog::leaveEvent(event);
}

void WidgetOnlinePreview_GraphicsView::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width(), h = event->size().height();
    m_scene.setSceneRect(0, 0, w, h);
    ui->_graphicsView->resize(w, h);
    // The controls keep their distance from the right edge: at a width of 640 the close button
    // goes to x = 610 and the two warning buttons to 578 and 542. A tile of 20 pixels or less in
    // either direction leaves them where they were.
    if (w > 20 && h > 20) {
        ui->_btnCloseHaikangWarning->move(w - 62, 6);
        ui->_btnOpenHaikangWarning->move(w - 98, 5);
        ui->_btnCloseVideo->move(w - 30, 6);
        // Anchored to the bottom right corner by the text field's size at this moment.
        ui->_textEditChannelOsd->move(w - ui->_textEditChannelOsd->width(), h - ui->_textEditChannelOsd->height());
    }
    QDialog::resizeEvent(event);
}

void WidgetOnlinePreview_GraphicsView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Applies to any show(), whoever called it. Without a callback the overlay stays visible.
    if (m_shell.livePageVisible && !m_shell.livePageVisible())
        hide();
}
