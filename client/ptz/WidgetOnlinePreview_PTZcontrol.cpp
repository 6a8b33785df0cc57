/*
 * Turns the buttons, slider and lists of the PTZ panel into commands for one bound camera.
 * UpdatePtzInfo picks that camera from the map by ip, and later slots work on currentDevice.
 * Moves, zoom and focus go out as signals, by the ONVIF route or the serial one as onvifRoute()
 * decides at each event; iris levels on the ONVIF route go to an HTTP client, and some serial
 * commands go straight to the session's command channel. Presses start a motion and releases stop
 * it. The map must be set before binding, and most commands do nothing until a camera is bound.
 */
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "ui_WidgetOnlinePreview_PTZcontrol.h"

#include "CameraSession.h"
#include "DlgTimedTour.h"
#include "HaiSiTcpThead.h"
#include "HttpIrisClient.h"
#include "PelcoD.h"
#include "ProgramSettings.h"
#include "PtzIcons.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_Cruise.h"
#include "WidgetOnlinePreview_PresetPoints.h"

#include <QDebug>
#include <QResizeEvent>

namespace {

// The slider runs from 0 to 63 and starts at 31. kSpeedStep is the slider's own single step, as
// with an arrow key: 31, 40, 49, 58, then 63, where the range cuts it off. The two speed buttons
// move by 1 instead.
constexpr int kSpeedMax = 63;
constexpr int kSpeedStart = 31;
constexpr int kSpeedStep = 9;
constexpr int kIrisOpen = 60;
constexpr int kIrisClose = -60;
constexpr int kIrisStop = 0;
constexpr uint8_t kSetAuxiliary = 0x09;
constexpr uint8_t kClearAuxiliary = 0x0B;

// A function-local static is built on first use, so the factory can be set from other start-up
// code whatever the order of static initialisation. It stays empty until setIrisClientFactory is
// called.
WidgetOnlinePreview_PTZcontrol::IrisClientFactory &irisFactory()
{
    static WidgetOnlinePreview_PTZcontrol::IrisClientFactory factory;
    return factory;
}

} // namespace

// Takes effect for panels built afterwards: the constructor asks the factory once and keeps the
// client it got.
void WidgetOnlinePreview_PTZcontrol::setIrisClientFactory(IrisClientFactory factory)
{
    irisFactory() = std::move(factory);
}

WidgetOnlinePreview_PTZcontrol::WidgetOnlinePreview_PTZcontrol(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetOnlinePreview_PTZcontrol)
{
    // An unset factory and one that returns null both end in the HTTP client, so irisClient is
    // never null after this and iris() needs no test.
    irisClient = irisFactory() ? irisFactory()() : nullptr;
    if (!irisClient)
        irisClient = std::make_unique<HttpIrisClient>();
    ui->setupUi(this);
    ui->scrollAreaWidgetContents->setLayout(ui->verticalLayout);
    ui->_widgetContainerPtz->setLayout(ui->horizontalLayoutPTZ);
    ui->_widgetContainerSetValue->setLayout(ui->_horizontalLayoutSetValue);
    ui->_widgetContainerPresetPoints->setLayout(ui->_horizontalLayoutPresetPoints);
    ui->_widgetContainerCruise->setLayout(ui->_horizontalLayoutCruise);

    // Numbers start at 1 while combo box rows start at 0, so row n holds n + 1: row 0 reads "1"
    // and row 254 reads "255".
    for (int n = 1; n <= 255; ++n)
        ui->_cbPresetPoints->addItem(QString::number(n));
    for (int n = 1; n <= 32; ++n)
        ui->_cbPointsCruise->addItem(QString::number(n));
    ui->_horizontalSlider->setMinimum(0);
    ui->_horizontalSlider->setMaximum(kSpeedMax);
    ui->_horizontalSlider->setSingleStep(kSpeedStep);
    ui->_horizontalSlider->setValue(kSpeedStart);
    // The form starts the slider at its value already: the tool tip follows it all the same.
    ui->_horizontalSlider->setToolTip(QStringLiteral("%1(%2~%3)").arg(ui->_horizontalSlider->value()).arg(0).arg(kSpeedMax));

    ui->_btnPtzScan->setToolTip(UiTextTable::text(288));       // "Scan On"
    ui->_btnZoomIn->setToolTip(UiTextTable::text(786));        // "Zoom In"
    ui->_btnZoomOut->setToolTip(UiTextTable::text(787));       // "Zoom Out"
    ui->_btnFocusIn->setToolTip(UiTextTable::text(788));       // "Focus Near"
    ui->_btnFocusOut->setToolTip(UiTextTable::text(789));      // "Focus Far"
    ui->_btnApertureIn->setToolTip(UiTextTable::text(790));    // "Iris Open"
    ui->_btnApertureOut->setToolTip(UiTextTable::text(791));   // "Iris Closed"
    ui->_btnSpeedIncrease->setToolTip(UiTextTable::text(295)); // "Speed up"
    ui->_btnSpeedDecrease->setToolTip(UiTextTable::text(296)); // "Slow down"
    ui->_btnPlayPreset->setToolTip(UiTextTable::text(297));    // "Call the preset"
    ui->_btnEditPreset->setToolTip(UiTextTable::text(298));    // "Set the preset"
    ui->_btnDeletePreset->setToolTip(UiTextTable::text(299));  // "Delete the preset"
    ui->_btnPlayPointsCruise->setToolTip(UiTextTable::text(300)); // "Load patrol route"
    ui->_btnStopPointsCruise->setToolTip(UiTextTable::text(301)); // "Stop to load patrol route"
    ui->_btnEditPointCruise->setToolTip(UiTextTable::text(48));   // "Edit patrol route"
    ui->_btnSetBaud->setToolTip(UiTextTable::text(302));          // "Set baud rate"

    ui->_widgetKorean->hide();
    for (const char *baud : {"2400", "4800", "9600", "19200", "38400", "57600", "115200"})
        ui->_cbBaud->addItem(QString::fromLatin1(baud));
    // The row order is a contract with on__comboBoxProtocol_currentIndexChanged, which stores
    // protocol 0 for row 0 and 1 for row 1. A new entry belongs at the end, with a branch of its
    // own there.
    ui->_comboBoxProtocol->addItem(QStringLiteral("Onvif"));
    ui->_comboBoxProtocol->addItem(UiTextTable::text(303)); // "Transparent channel"
    ui->_comboBoxProtocol->setCurrentIndex(1);
    // on__btnPtzScan_clicked reads the checked state to tell start from stop, which needs a
    // checkable button.
    ui->_btnPtzScan->setCheckable(true);
    {
        // Filling the wiper list is no wiper command.
        const QSignalBlocker quiet(ui->_cbAuxiliaryCommand);
        ui->_cbAuxiliaryCommand->addItem(UiTextTable::text(945)); // "Wiper On"
        ui->_cbAuxiliaryCommand->addItem(UiTextTable::text(946)); // "Wiper Off"
        ui->_cbAuxiliaryCommand->setCurrentIndex(1);
    }

    // The casts give the braced list one element type; with mixed widget pointer types the loop
    // would not compile. The widgets stay in the form and keep their slots, they are only not
    // shown.
    for (QWidget *w : {static_cast<QWidget *>(ui->_widgetRailMovement), static_cast<QWidget *>(ui->_labelPresetPoint),
                       static_cast<QWidget *>(ui->_widgetContainerPresetPoints),
                       static_cast<QWidget *>(ui->_labelCruiseBetweenPoints),
                       static_cast<QWidget *>(ui->_widgetContainerCruise), static_cast<QWidget *>(ui->widget_2),
                       static_cast<QWidget *>(ui->widget_3), static_cast<QWidget *>(ui->_widgetAddrCode),
                       static_cast<QWidget *>(ui->widget_4), static_cast<QWidget *>(ui->widget_5),
                       static_cast<QWidget *>(ui->_btnTimedTour)})
        w->hide();

    connect(ui->_tabPresetPoints, &WidgetOnlinePreview_PresetPoints::signal_PlayPreset, this,
            &WidgetOnlinePreview_PTZcontrol::slot_PlayPreset);
    connect(ui->_tabPresetPoints, &WidgetOnlinePreview_PresetPoints::signal_EditPreset, this,
            &WidgetOnlinePreview_PTZcontrol::slot_EditPreset);
    connect(ui->_tabPresetPoints, &WidgetOnlinePreview_PresetPoints::signal_DeletePreset, this,
            &WidgetOnlinePreview_PTZcontrol::slot_DeletePreset);
    // The tour page's signals are chained to signals of the panel, so a listener needs to know the
    // panel only. slot_DoCruise relies on this link as well.
    connect(ui->_tabCruise, &WidgetOnlinePreview_Cruise::signal_EnableCruisePath, this,
            &WidgetOnlinePreview_PTZcontrol::signal_EnableCruisePath);
    connect(ui->_tabCruise, &WidgetOnlinePreview_Cruise::signalUpdateCruise2Device, this,
            &WidgetOnlinePreview_PTZcontrol::signalUpdateCruise2Device);
    connect(ui->_tabCruise, &WidgetOnlinePreview_Cruise::signal_DoCrusiePath, this,
            &WidgetOnlinePreview_PTZcontrol::signal_DoCrusiePath);
    InitStyle();
    InitText();
}

WidgetOnlinePreview_PTZcontrol::~WidgetOnlinePreview_PTZcontrol()
{
    // The timed tour dialog is created without a parent, so Qt would not delete it along with the
    // panel.
    delete timedTour;
    delete ui;
}

WidgetOnlinePreview_PresetPoints *WidgetOnlinePreview_PTZcontrol::presetPage() const
{
    return ui->_tabPresetPoints;
}

WidgetOnlinePreview_Cruise *WidgetOnlinePreview_PTZcontrol::cruisePage() const
{
    return ui->_tabCruise;
}

void WidgetOnlinePreview_PTZcontrol::InitStyle()
{
    using namespace PtzIcons;
    const struct
    {
        QAbstractButton *button;
        Glyph glyph;
    } images[] = {
        {ui->_btnPtzLeftTop, ArrowLeftTop}, {ui->_btnPtzTop, ArrowTop}, {ui->_btnPtzRightTop, ArrowRightTop},
        {ui->_btnPtzLeft, ArrowLeft}, {ui->_btnPtzScan, Scan}, {ui->_btnPtzRight, ArrowRight},
        {ui->_btnPtzLeftBottom, ArrowLeftBottom}, {ui->_btnPtzBottom, ArrowBottom},
        {ui->_btnPtzRightBottom, ArrowRightBottom}, {ui->_btnZoomIn, Plus}, {ui->_btnZoomOut, Minus},
        {ui->_btnFocusIn, Plus}, {ui->_btnFocusOut, Minus}, {ui->_btnApertureIn, Plus},
        {ui->_btnApertureOut, Minus}, {ui->_btnSpeedDecrease, Minus}, {ui->_btnSpeedIncrease, Plus},
        {ui->_btnPlayPreset, Play}, {ui->_btnEditPreset, Edit}, {ui->_btnDeletePreset, Delete},
        {ui->_btnPlayPointsCruise, Play}, {ui->_btnStopPointsCruise, Stop}, {ui->_btnEditPointCruise, Edit},
        {ui->_btnDoAuxiliaryCommand, Wiper},
    };
    // The table pairs each button with its picture, so a new button needs one row and no further
    // code. Several buttons share Plus and Minus.
    for (const auto &i : images)
        i.button->setIcon(icon(i.glyph, 16));
    ui->_labelZoom->setPixmap(icon(Zoom, 18).pixmap(18, 18));
    ui->_labelFocus->setPixmap(icon(Focus, 18).pixmap(18, 18));
    ui->_labelAperture->setPixmap(icon(Iris, 18).pixmap(18, 18));
    // A style sheet set on the panel also reaches its child widgets, the preset and tour pages
    // included. The # selectors match object names from the form, so renaming a widget there drops
    // its rule without an error.
    setStyleSheet(QStringLiteral(
        "QScrollArea{border:none;background:rgb(40,41,43);}"
        "QWidget#scrollAreaWidgetContents{background:rgb(40,41,43);}"
        "QWidget#_widgetContainerPtz{background:rgb(50,51,54);border-radius:4px;}"
        "QWidget#_widgetContainerSetValue{background:rgb(50,51,54);border-radius:4px;}"
        "QLabel,QGroupBox{color:white;}"
        "QPushButton{color:white;border:1px solid rgb(80,80,80);border-radius:3px;background:rgb(57,58,60);}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton:pressed{background:rgb(0,180,255);}"
        "QPushButton:checked{background:rgb(0,130,200);border-color:rgb(0,180,255);}"
        "QPushButton:disabled{background:rgb(50,50,50);border-color:rgb(60,60,60);}"
        "QComboBox{color:white;background:rgb(57,58,60);border:1px solid rgb(90,90,90);padding-left:4px;min-height:22px;}"
        "QComboBox QAbstractItemView{color:white;background:rgb(57,58,60);selection-background-color:rgb(0,160,230);}"
        "QSlider::groove:horizontal{height:4px;background:rgb(90,90,90);border-radius:2px;}"
        "QSlider::sub-page:horizontal{background:rgb(0,160,230);border-radius:2px;}"
        "QSlider::handle:horizontal{width:12px;margin:-5px 0;border-radius:6px;background:white;}"
        "QTabWidget::pane{border:1px solid rgb(70,70,70);}"
        "QTabBar::tab{color:white;background:rgb(57,58,60);padding:4px 14px;}"
        "QTabBar::tab:selected{background:rgb(0,160,230);}"));
}

void WidgetOnlinePreview_PTZcontrol::InitText()
{
    ui->_labelPresetPoint->setText(UiTextTable::text(452));         // "Preset"
    ui->_labelCruiseBetweenPoints->setText(UiTextTable::text(453)); // "Tour between points:"
    ui->_labelBaud->setText(UiTextTable::text(454));                // "Baud:"
    ui->_labelAddr->setText(UiTextTable::text(455));                // "Addr. Code:"
    ui->_labelProtocol->setText(UiTextTable::text(456));            // "Protocol"
    ui->_tabWidgetPresetPoints->setTabText(0, UiTextTable::text(52)); // "Preset"
    ui->_tabWidgetPresetPoints->setTabText(1, UiTextTable::text(457)); // "Tour"
}

// The scroll area is fitted by hand; without this it would keep its old size when the panel grows
// or shrinks.
void WidgetOnlinePreview_PTZcontrol::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    ui->scrollArea->move(0, 0);
    ui->scrollArea->setFixedSize(event->size());
}

int WidgetOnlinePreview_PTZcontrol::speed() const
{
    return ui->_horizontalSlider->value();
}

// The session is held as a guarded pointer in the record: once the window that played the
// camera has stopped, it reads null and the commands that need it do nothing.
CameraSession *WidgetOnlinePreview_PTZcontrol::measurementThread() const
{
    return currentDevice ? CameraSession::of(currentDevice->session.data()) : nullptr;
}

// Null when no camera is bound, its session is gone or the session has no channel, so callers have
// a single test to make. They fetch it anew for each command instead of keeping it, since the
// session can end between two clicks.
HaiSiTcpThead *WidgetOnlinePreview_PTZcontrol::commandChannel() const
{
    CameraSession *thread = measurementThread();
    return thread ? thread->GetHaiSiTcpThead() : nullptr;
}

// ---- binding ----

void WidgetOnlinePreview_PTZcontrol::SetDeviceDataMap(const QMap<QString, PtrDeviceData> &map)
{
    // Replaces the map only. The bound camera stays as it is until UpdatePtzInfo is called with a
    // different ip.
    deviceMap = map;
}

void WidgetOnlinePreview_PTZcontrol::UpdatePtzInfo(QString ip, QObject *thread)
{
    if (ip == currentIp || !deviceMap.contains(ip))
        return;
    // Binding comes first, because the session check below must look at the new camera's record
    // and not at the one bound before.
    UpdatePtzInfo(ip);
    if (currentDevice->session.data() != thread) {
        // The record is reached through a pointer shared with the map, so the corrected session is
        // seen by others that hold the record, not just by this panel.
        currentDevice->session = thread;
        qDebug().noquote() << QStringLiteral("Reruvere-VID: UpdatePtzInfo Correct %1 0x%2")
                                  .arg(ip)
                                  .arg(quintptr(thread), 0, 16);
    }
}

// Binds the panel to the camera of `ip`. The ip already bound or one without a record changes
// nothing, so the former camera stays in use. Ip and record are set together before the pages are
// filled, which keeps the two in step.
void WidgetOnlinePreview_PTZcontrol::UpdatePtzInfo(QString ip)
{
    if (ip == currentIp)
        return;
    const PtrDeviceData found = deviceMap.value(ip);
    if (!found)
        return;
    currentIp = ip;
    currentDevice = found;
    ui->_tabPresetPoints->UpdatePresetPoints(currentDevice);
    ui->_tabCruise->UpdateCruise(currentDevice);
    // The record counts the other way round from the combo box: ptzProtocol 0 selects row 1, the
    // transparent channel, and 1 selects row 0, Onvif. The row change then sets `protocol` through
    // its slot. Any other value leaves the selection alone.
    if (currentDevice->ptzProtocol == 0)
        ui->_comboBoxProtocol->setCurrentIndex(1);
    else if (currentDevice->ptzProtocol == 1)
        ui->_comboBoxProtocol->setCurrentIndex(0);
    qDebug().noquote() << QStringLiteral("Reruvere-VID: UpdatePtzInfo %1 0x%2")
                              .arg(ip)
                              .arg(quintptr(currentDevice->session.data()), 0, 16);
}

// Called once a second by the live view: names the camera sent after it was bound show up.
void WidgetOnlinePreview_PTZcontrol::SetDeviceConnected(int connected)
{
    deviceConnected = connected != 0;
    ui->_tabPresetPoints->RefreshRecordNames();
}

void WidgetOnlinePreview_PTZcontrol::ClearPresetPoints()
{
    ui->_tabPresetPoints->ClearPresetPoints();
}

// ---- pan and tilt ----

void WidgetOnlinePreview_PTZcontrol::direction(PTZ_Move move)
{
    if (onvifRoute())
        emit signalPTZMove_Onvif(move);
    else if (currentDevice)
        emit signalPTZMove_PD(move, ptzAddress(), speed());
}

// Each arrow is a pair: the press starts a motion and the release sends PTZ_Stop, whatever the
// direction was. A new arrow needs both slots, or the head would get no stop from it.
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeftTop_pressed() { direction(PTZ_LeftTop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeftTop_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzTop_pressed() { direction(PTZ_Top); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzTop_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRightTop_pressed() { direction(PTZ_RightTop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRightTop_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeft_pressed() { direction(PTZ_Left); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeft_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRight_pressed() { direction(PTZ_Right); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRight_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeftBottom_pressed() { direction(PTZ_LeftBottom); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzLeftBottom_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzBottom_pressed() { direction(PTZ_Bottom); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzBottom_released() { direction(PTZ_Stop); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRightBottom_pressed() { direction(PTZ_RightBottom); }
void WidgetOnlinePreview_PTZcontrol::on__btnPtzRightBottom_released() { direction(PTZ_Stop); }

// ---- zoom and focus ----

void WidgetOnlinePreview_PTZcontrol::lensSerial(const LensStep &step)
{
    if (!currentDevice)
        return;
    if (LensControlPelcoD)
        emit signalPTZMove_PD(step.pelcoD, ptzAddress(), speed());
    if (LensControlITP) {
        if (HaiSiTcpThead *channel = commandChannel()) {
            qDebug().noquote() << QStringLiteral("Reruvere-VID: Ready Send ITP Cmd");
            channel->Send_VirtualKey(step.virtualKey);
        }
    }
}

// Picks the route for one lens step. ONVIF normally ends the matter; with serialAfterOnvif and
// protocol 1 the serial stop follows. For example, releasing focus-far on the ONVIF route with
// protocol 1 emits the ONVIF stop and then runs lensSerial with key 10.
void WidgetOnlinePreview_PTZcontrol::lens(const LensStep &step, bool serialAfterOnvif)
{
    if (onvifRoute()) {
        emit signalPTZMove_Onvif(step.onvif);
        // Releasing focus-far also stops the serial head when only the link being down
        // chose the ONVIF route.
        if (serialAfterOnvif && protocol == 1)
            lensSerial(step);
        return;
    }
    lensSerial(step);
}

// The last number of each step is the virtual key: 3 and 4 zoom in and out, 1 and 2 focus in and
// out, and 10 goes with all four releases. Only the release of focus-far asks for the serial step
// after ONVIF.
void WidgetOnlinePreview_PTZcontrol::on__btnZoomIn_pressed() { lens({PTZ_Zoom_In, PTZ_Zoom_In, 3}); }
void WidgetOnlinePreview_PTZcontrol::on__btnZoomIn_released() { lens({PTZ_Zoom_Stop, PTZ_Stop, 10}); }
void WidgetOnlinePreview_PTZcontrol::on__btnZoomOut_pressed() { lens({PTZ_Zoom_Out, PTZ_Zoom_Out, 4}); }
void WidgetOnlinePreview_PTZcontrol::on__btnZoomOut_released() { lens({PTZ_Zoom_Stop, PTZ_Stop, 10}); }
void WidgetOnlinePreview_PTZcontrol::on__btnFocusIn_pressed() { lens({PTZ_Focus_In, PTZ_Focus_In, 1}); }
void WidgetOnlinePreview_PTZcontrol::on__btnFocusIn_released() { lens({PTZ_Focus_Stop, PTZ_Stop, 10}); }
void WidgetOnlinePreview_PTZcontrol::on__btnFocusOut_pressed() { lens({PTZ_Focus_Out, PTZ_Focus_Out, 2}); }
void WidgetOnlinePreview_PTZcontrol::on__btnFocusOut_released() { lens({PTZ_Focus_Stop, PTZ_Stop, 10}, true); }

// ---- iris ----

void WidgetOnlinePreview_PTZcontrol::iris(int level)
{
    if (currentDevice)
        irisClient->Slot_SetIris(currentDevice->ip, currentDevice->userName, currentDevice->password, level);
}

void WidgetOnlinePreview_PTZcontrol::on__btnApertureIn_pressed()
{
    if (onvifRoute())
        iris(kIrisOpen);
    else if (currentDevice && LensControlPelcoD)
        emit signalPTZMove_PD(PTZ_Aperture_In, ptzAddress(), speed());
}

void WidgetOnlinePreview_PTZcontrol::on__btnApertureOut_pressed()
{
    if (onvifRoute()) {
        iris(kIrisClose);
        return;
    }
    if (!currentDevice)
        return;
    if (LensControlPelcoD)
        emit signalPTZMove_PD(PTZ_Aperture_Out, ptzAddress(), speed());
    if (LensControlITP) {
        if (HaiSiTcpThead *channel = commandChannel()) {
            qDebug().noquote() << QStringLiteral("Reruvere-VID: Ready Send ITP Cmd");
            channel->Send_AutoFocus();
        }
    }
}

void WidgetOnlinePreview_PTZcontrol::on__btnApertureIn_released()
{
    if (onvifRoute())
        iris(kIrisStop);
    else if (currentDevice && LensControlPelcoD)
        emit signalPTZMove_PD(PTZ_Stop, ptzAddress(), speed());
}

void WidgetOnlinePreview_PTZcontrol::on__btnApertureOut_released()
{
    // Neither stop, level 0 or PTZ_Stop, depends on the direction the iris was moving, so both
    // releases share one body.
    on__btnApertureIn_released();
}

// ---- scan, speed, baud, protocol ----

void WidgetOnlinePreview_PTZcontrol::on__btnPtzScan_clicked()
{
    // Protocol 1 does not rule out the ONVIF route, so onvifRoute() is still asked in both
    // branches below.
    if (protocol != 1 || !currentDevice)
        return;
    // Qt toggles a checkable button before it emits clicked, so this is already the new state:
    // checked means start. By ONVIF the scan is a plain move to the right that lasts until the
    // second click sends PTZ_Stop; the serial head has scan commands of its own. The tool tip
    // names what the next click will do.
    if (ui->_btnPtzScan->isChecked()) {
        if (onvifRoute())
            emit signalPTZMove_Onvif(PTZ_Right);
        else
            emit signalPTZMove_PD(PTZ_Zone_Scan_On, ptzAddress(), speed());
        ui->_btnPtzScan->setToolTip(UiTextTable::text(458)); // "Scan Off"
    } else {
        if (onvifRoute())
            emit signalPTZMove_Onvif(PTZ_Stop);
        else
            emit signalPTZMove_PD(PTZ_Zone_Scan_Off, ptzAddress(), speed());
        ui->_btnPtzScan->setToolTip(UiTextTable::text(288)); // "Scan On"
    }
}

void WidgetOnlinePreview_PTZcontrol::on__horizontalSlider_valueChanged(int value)
{
    // The serial route needs no signal here, because its moves read speed() when they are sent. A
    // value of 40 gives the tool tip "40(0~63)".
    if (onvifRoute())
        emit signalPtzSpeedChanged(value);
    ui->_horizontalSlider->setToolTip(QStringLiteral("%1(%2~%3)").arg(value).arg(0).arg(kSpeedMax));
}

void WidgetOnlinePreview_PTZcontrol::on__btnSpeedIncrease_clicked()
{
    // The slider clamps to its range, so a click at 63 changes nothing and emits no valueChanged;
    // the decrease button behaves alike at 0.
    ui->_horizontalSlider->setValue(ui->_horizontalSlider->value() + 1);
}

void WidgetOnlinePreview_PTZcontrol::on__btnSpeedDecrease_clicked()
{
    ui->_horizontalSlider->setValue(ui->_horizontalSlider->value() - 1);
}

// A rate that is no positive number is not sent: 0 would stop the head's serial port.
void WidgetOnlinePreview_PTZcontrol::on__btnSetBaud_clicked()
{
    bool ok = false;
    const int rate = ui->_cbBaud->currentText().trimmed().toInt(&ok, 10);
    // Both tests are needed: "abc" fails to parse and clears ok, while "0" and "-5" parse well and
    // are caught by the sign. " 9600 " is trimmed and sent as 9600.
    if (!ok || rate <= 0) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: baud rate not sent: ") + ui->_cbBaud->currentText();
        return;
    }
    emit signalSetBaud(rate);
}

void WidgetOnlinePreview_PTZcontrol::on__comboBoxProtocol_currentIndexChanged(int index)
{
    // An index of -1, which Qt reports when a combo box has no selection, keeps the last protocol.
    if (index == 0)
        protocol = 0;
    else if (index == 1)
        protocol = 1;
}

void WidgetOnlinePreview_PTZcontrol::on__tabWidgetPresetPoints_currentChanged(int index)
{
    if (index == 1)
        ui->_tabCruise->slot_refresh();
}

// ---- presets and cruise ----

void WidgetOnlinePreview_PTZcontrol::slot_PlayPreset(int index)
{
    if (!currentDevice)
        return;
    if (onvifRoute())
        emit signal_Preset_Onvif(PTZ_GoTo_Preset, ptzAddress(), index);
    emit signal_Preset_PD(PTZ_GoTo_Preset, ptzAddress(), index);
}

void WidgetOnlinePreview_PTZcontrol::slot_EditPreset(int index)
{
    if (!currentDevice)
        return;
    if (onvifRoute())
        emit signal_Preset_Onvif(PTZ_Save_Preset, ptzAddress(), index);
    emit signal_Preset_PD(PTZ_Save_Preset, ptzAddress(), index);
}

void WidgetOnlinePreview_PTZcontrol::slot_DeletePreset(int index)
{
    if (currentDevice)
        emit signal_Preset_PD(PTZ_Delete_Preset, ptzAddress(), index);
}

void WidgetOnlinePreview_PTZcontrol::slot_DoCruise(int path, bool on)
{
    // Emitted on the tour page's behalf, so a cruise started from outside takes the same path as
    // one started on the page: the constructor's connection passes it on as the panel's own
    // signal.
    emit ui->_tabCruise->signal_EnableCruisePath(path, on);
}

// ---- rail unit ----

void WidgetOnlinePreview_PTZcontrol::railToggle(bool checked, PTZ_Move on, PTZ_Move off)
{
    if (currentDevice)
        emit signal_PtzMove_Tarvik(checked ? on : off, currentDevice->railAddress, speed());
}

void WidgetOnlinePreview_PTZcontrol::on__btnRailMoveForward_clicked()
{
    railToggle(ui->_btnRailMoveForward->isChecked(), PTZ_Rail_Forward_On, PTZ_Rail_Forward_Off);
}

void WidgetOnlinePreview_PTZcontrol::on__btnRailMoveBackward_clicked()
{
    railToggle(ui->_btnRailMoveBackward->isChecked(), PTZ_Rail_Backward_On, PTZ_Rail_Backward_Off);
}

void WidgetOnlinePreview_PTZcontrol::on__btnRailMoveUp_clicked()
{
    railToggle(ui->_btnRailMoveUp->isChecked(), PTZ_Rail_Up_On, PTZ_Rail_Up_Off);
}

void WidgetOnlinePreview_PTZcontrol::on__btnRailMoveDown_clicked()
{
    railToggle(ui->_btnRailMoveDown->isChecked(), PTZ_Rail_Down_On, PTZ_Rail_Down_Off);
}

void WidgetOnlinePreview_PTZcontrol::on__btnHorizontalSpeedChange_clicked()
{
    railToggle(ui->_btnHorizontalSpeedChange->isChecked(), PTZ_Rail_Speed_On, PTZ_Rail_Speed_Off);
}

void WidgetOnlinePreview_PTZcontrol::on__btnRailLight_clicked()
{
    railToggle(ui->_btnRailLight->isChecked(), PTZ_Rail_Light_On, PTZ_Rail_Light_Off);
}

void WidgetOnlinePreview_PTZcontrol::slot_StopAll_GuiDao()
{
    // Stops the four motions; rail speed and light are left as they are. With `checked` false
    // railToggle takes its third argument, so passing `off` twice merely fills the slot that is
    // not used.
    for (PTZ_Move off : {PTZ_Rail_Up_Off, PTZ_Rail_Down_Off, PTZ_Rail_Forward_Off, PTZ_Rail_Backward_Off})
        railToggle(false, off, off);
}

// ---- focus, timed tour, wiper ----

void WidgetOnlinePreview_PTZcontrol::on__pushButtonAutoAdjustFocus_clicked()
{
    emit signal_FocusAuto();
}

// The weekly timed tour of the panel's camera, only while its session runs. The dialog is
// modal without an event loop of its own, so the panel may go while it is open; it asks the
// camera for the table before it shows.
void WidgetOnlinePreview_PTZcontrol::on__btnTimedTour_clicked()
{
    CameraSession *thread = measurementThread();
    // An open dialog blocks a second one, so repeated clicks cannot stack up tours for the same
    // camera.
    if (!thread || !thread->sessionRunning() || timedTour)
        return;
    auto *dialog = new DlgTimedTour(nullptr);
    timedTour = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A dialog that is accepted or rejected is deleted as well as one closed by its window button.
    // Should both paths ask for it, the second deferred delete has no further effect.
    connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    // The device has to be set before the request, which is addressed to that camera.
    dialog->SetDeviceData(currentDevice);
    dialog->RequestSchedule();
    // Qt applies the modality when a window is shown, so it must be set before show().
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

// Switches the wiper by a Pelco-D auxiliary command, 0x09 for row 0 (on) and 0x0B for row 1 (off),
// with 1 as the auxiliary number. For head address 1, "on" has the bytes 0x01 0x00 0x09 0x00 0x01
// and the checksum 0x0B, their sum. Other rows, such as -1 for no selection, send nothing, and
// neither does a missing channel.
void WidgetOnlinePreview_PTZcontrol::auxiliaryCommand(int index)
{
    HaiSiTcpThead *channel = commandChannel();
    if (!channel || (index != 0 && index != 1))
        return;
    const uint8_t command = index == 0 ? kSetAuxiliary : kClearAuxiliary;
    const PelcoD::Frame frame = PelcoD::make(uint8_t(channel->rs485Address()), 0x00, command, 0x00, 0x01);
    channel->Send_RS485(reinterpret_cast<const char *>(frame.bytes), int(PelcoD::kFrameSize));
    qDebug().noquote() << QStringLiteral("Reruvere-VID: ") + QString::fromLatin1(PelcoD::hex(frame));
}

// Sends the selected row again. Picking the row that is already current emits no index change, so
// this button is the way to repeat a command.
void WidgetOnlinePreview_PTZcontrol::on__btnDoAuxiliaryCommand_clicked()
{
    auxiliaryCommand(ui->_cbAuxiliaryCommand->currentIndex());
}

void WidgetOnlinePreview_PTZcontrol::on__cbAuxiliaryCommand_currentIndexChanged(int index)
{
    auxiliaryCommand(index);
}
