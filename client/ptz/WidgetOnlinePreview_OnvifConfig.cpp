/*
 * Runs the ONVIF control dialog of one camera: identity, focus, PTZ with presets, and the weekly
 * recording schedule. Buttons that need the camera end in startJob(), which posts a job to the
 * camera's handle; the job writes its arguments into the shared record and passes that to the
 * worker. Results come back as a separate copy through toPanel() and a queued signal, so the
 * widgets are filled on the GUI thread. SetDeviceData() has to come first, since startJob() does
 * nothing without a handle. The schedule page needs no job: saving writes straight into the device
 * data.
 */
#include "WidgetOnlinePreview_OnvifConfig.h"
#include "ui_WidgetOnlinePreview_OnvifConfig.h"

#include "ComboBoxStyle.h"
#include "CommonResources.h"
#include "FramelessHelper.h"
#include "IconHelper.h"
#include "OnvifConfigWorker.h"
#include "ProgramSettings.h"
#include "UiTextTable.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QPainter>
#include <QPointer>

namespace {

// A null text in the record becomes a null QString, which a line edit shows as empty.
QString recordText(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

// A text of at most `limit` bytes in UTF-8, cut where the limit falls.
QByteArray utf8Cut(const QString &text, int limit)
{
    // The limit counts bytes, not characters: with a limit of 10, three two-byte letters (6 bytes)
    // stay whole, while twelve ASCII letters lose the last two.
    return text.toUtf8().left(limit);
}

const QIcon &cogIcon()
{
    // A function-local static, so the pixmap is made on the first call, when the application
    // object exists, and not at load time, when QPixmap cannot be used yet. Later calls share the
    // icon.
    static const QIcon icon = [] {
        IconHelper helper;
        QPixmap pixmap;
        helper.iconPixmap(pixmap, QChar(0xf013), 14); // cog
        return QIcon(pixmap);
    }();
    return icon;
}

// One byte less than the text size, which leaves room for the terminating zero.
constexpr int kTextLimit = DUZ_ONVIF_TEXT_SIZE - 1;

} // namespace

WidgetOnlinePreview_OnvifConfig::WidgetOnlinePreview_OnvifConfig(QWidget *parent)
    : QDialog(parent), ui(new Ui::WidgetOnlinePreview_OnvifConfig)
{
    initCommonResources();
    ui->setupUi(this);
    setWindowTitle(QStringLiteral("Onvif"));
    setWindowFlags(Qt::FramelessWindowHint);
    ui->_progressBarPtz->setValue(0);
    InitUi();
    attachStandardFramelessHelper(this, 28);
    InitStyle();
    // Queued although toPanel() already emits these on the GUI thread: the slots run in a later
    // turn of the event loop, after the call that delivered the data has returned.
    connect(this, &WidgetOnlinePreview_OnvifConfig::signalData2Gui, this,
            &WidgetOnlinePreview_OnvifConfig::slotData2Gui, Qt::QueuedConnection);
    connect(this, &WidgetOnlinePreview_OnvifConfig::signalUpdatePtzProgress, this,
            &WidgetOnlinePreview_OnvifConfig::slotUpdatePtzProgress, Qt::QueuedConnection);
    setMinimumSize(baseWidth, baseHeight);
    InitText();
}

// Jobs still queued hold nothing of this panel but a guarded pointer.
WidgetOnlinePreview_OnvifConfig::~WidgetOnlinePreview_OnvifConfig()
{
    delete ui;
}

void WidgetOnlinePreview_OnvifConfig::InitUi()
{
    // Kept in members because on__treeWidget_currentItemChanged() finds the page by comparing
    // these pointers.
    itemDeviceInfo = new QTreeWidgetItem(QStringList(UiTextTable::text(603)));           // "Device info."
    itemImageSettings = new QTreeWidgetItem(QStringList(UiTextTable::text(122)));        // "Image settings"
    itemPtzConfig = new QTreeWidgetItem(QStringList(UiTextTable::text(602)));            // "PTZ Config."
    itemScheduledRecording = new QTreeWidgetItem(QStringList(UiTextTable::text(900)));   // "Scheduled Recording"
    for (QTreeWidgetItem *item : {itemDeviceInfo, itemImageSettings, itemPtzConfig, itemScheduledRecording}) {
        item->setIcon(0, cogIcon());
        ui->_treeWidget->addTopLevelItem(item);
    }
    // The tree's slot is already connected by setupUi(), so this selection also sets the base
    // width and the first page. The item pointers must be set before it.
    ui->_treeWidget->setCurrentItem(itemDeviceInfo);
    ui->_treeWidget->setHeaderHidden(true);
    for (QTreeWidgetItem *item : {itemDeviceInfo, itemImageSettings, itemPtzConfig, itemScheduledRecording})
        item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);

    ui->_comboBoxFocusMode->addItem(UiTextTable::text(182)); // "Auto"
    ui->_comboBoxFocusMode->addItem(UiTextTable::text(183)); // "Manual"
    // Focus can be driven by hand in manual mode (index 1) only. Later changes of the mode reach
    // the group through the combo's own slot.
    ui->_groupBoxFocus->setEnabled(ui->_comboBoxFocusMode->currentIndex() == 1);
    ui->_comboBoxAuxiliaryCommand->addItems(
        {QStringLiteral("tt:Wiper|On"), QStringLiteral("tt:Wiper|Off"), QStringLiteral("tt:Washer|On"),
         QStringLiteral("tt:Washer|Off"), QStringLiteral("tt:WashingProcedure|On"),
         QStringLiteral("tt:WashingProcedure|Off"), QStringLiteral("tt:IRLamp|On"), QStringLiteral("tt:IRLamp|Off"),
         QStringLiteral("tt:IRLamp|Auto")});
    ui->stackedWidget->setCurrentIndex(0);
    ui->_lineEditScheduledRecordingDir->setText(ScheduledRecordingDir);
}

void WidgetOnlinePreview_OnvifConfig::InitText()
{
    ui->_labelTitle->setText(UiTextTable::text(857));              // "Camera control"
    ui->_labelName->setText(UiTextTable::text(53));                // "Name"
    ui->_labelLocation->setText(UiTextTable::text(834));           // "Location"
    ui->_labelhardware->setText(UiTextTable::text(309));           // "Hardware Info."
    ui->_labelFirmware->setText(UiTextTable::text(835));           // "Firmware"
    ui->_labelDeviceID->setText(UiTextTable::text(836));           // "Device Id"
    ui->_labelIpAddr->setText(UiTextTable::text(47));              // "IP Addr."
    ui->_labelMacAddr->setText(UiTextTable::text(314));            // "Mac Addr."
    ui->_btnRefreshOnvif->setText(UiTextTable::text(334));         // "Refresh"
    ui->_btnRefreshPtz->setText(UiTextTable::text(334));           // "Refresh"
    ui->_labelFocusMode->setText(UiTextTable::text(837));          // "Focus mode"
    ui->_btnApplyImageSettins->setText(UiTextTable::text(838));    // "Apply"
    ui->_groupBoxFocus->setTitle(UiTextTable::text(839));          // "Focus"
    ui->_btnGotoPreset->setText(UiTextTable::text(840));           // "Goto"
    ui->_btnSetPreset->setText(UiTextTable::text(841));            // "Set"
    ui->_btnSavePreset->setText(UiTextTable::text(841));           // "Set"
    ui->_btnDeletePreset->setText(UiTextTable::text(842));         // "Delete"
    ui->_btnPtzHome->setText(UiTextTable::text(843));              // "Home"
    ui->_btnSetPtzHome->setText(UiTextTable::text(844));           // "Set Home"
    ui->_btnForceEnableAll->setText(UiTextTable::text(845));       // "Enable All Presets"
    ui->_btnDeleteAll->setText(UiTextTable::text(59));             // "Delete all presets"
    ui->_groupBoxZoom->setTitle(UiTextTable::text(846));           // "Zoom"
    ui->_labelSpeed->setText(UiTextTable::text(847));              // "Speed"
    ui->_btnSendAuxiliaryCommand->setText(UiTextTable::text(848)); // "Cmd"
}

void WidgetOnlinePreview_OnvifConfig::InitStyle()
{
    const QString bar = QStringLiteral("font: 11pt \"Microsoft YaHei\"; border-image: url(:/Image/res/系统配置/顶部导航栏.png);");
    // The id selector keeps the bar's image on the container; a declaration without a selector
    // would apply to its child widgets too.
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral("#_widgetTopContainer { %1 }").arg(bar));
    ui->_widgetStateContainer->setStyleSheet(QStringLiteral("#_widgetStateContainer { %1 }").arg(bar));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color: white; font: 11pt \"Microsoft YaHei\"; border-image: none;"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton { border-image: url(:/Image/res/解锁/CloseButton_normal.png); }"
        "QPushButton:hover { border-image: url(:/Image/res/解锁/CloseButton_over.png); }"
        "QPushButton:pressed { border-image: url(:/Image/res/解锁/CloseButton_down.png); }"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("#_widgetBottomContainer { background: rgb(49,49,49); }"));
    ui->_treeWidget->setStyleSheet(QStringLiteral(
        "QTreeWidget { font: 11pt \"Microsoft YaHei\"; color: white; background: rgb(49,49,49); border: none; }"
        "QTreeWidget::item:selected { background: rgb(0,160,230); }"));
    // One sheet for the four pages. Set on a page, its type selectors reach the widgets inside
    // that page as well.
    const QString page = QStringLiteral(
        "QWidget { color: white; font: 11pt \"Microsoft YaHei\"; background: rgb(60,60,60); }"
        "QWidget:disabled { color: gray; }"
        "QLineEdit, QListWidget { background: rgb(40,40,40); border: 1px solid rgb(90,90,90); }"
        "QGroupBox { border: 1px solid rgb(90,90,90); margin-top: 10px; padding-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; left: 8px; }"
        "QPushButton { min-height: 22px; padding: 0 6px; border-image: url(:/Image/res/系统配置/Button_normal.png); }"
        "QPushButton:hover { border-image: url(:/Image/res/系统配置/Button_over.png); }"
        "QPushButton:pressed { border-image: url(:/Image/res/系统配置/Button_down.png); }"
        "QPushButton:disabled { color: gray; border-image: url(:/Image/res/系统配置/Button_disbled.png); }"
        "QScrollBar:vertical { width: 20px; background: rgb(49,49,49); }");
    for (QWidget *p : {ui->_pageIdentification, ui->_pageImageSettings, ui->_pagePtzControl, ui->_pageScheduledRecording})
        p->setStyleSheet(page);
    ui->_progressBarPtz->setStyleSheet(QStringLiteral(
        "QProgressBar { border: none; background: rgb(210,225,240); }"
        "QProgressBar::chunk { background: rgb(0,160,230); }"));
    ui->_btnRefreshOnvif->setStyleSheet(QStringLiteral(
        "QPushButton { color: white; border-image: url(:/Image/res/系统配置/Button_normal.png); }"
        "QPushButton:hover { border-image: url(:/Image/res/系统配置/Button_over.png); }"
        "QPushButton:pressed { border-image: url(:/Image/res/系统配置/Button_down.png); }"));
    ui->_comboBoxFocusMode->setStyleSheet(comboBoxStyleSheet());
    ui->_comboBoxAuxiliaryCommand->setView(new QListView(ui->_comboBoxAuxiliaryCommand));
    ui->_comboBoxAuxiliaryCommand->setStyleSheet(comboBoxStyleSheet());
}

// Binds the panel to a camera and loads the schedule page from its record. A null device is
// ignored and the earlier camera stays bound. Nothing is read from the camera here; that takes
// StartReadAll() or StartGetPresets().
void WidgetOnlinePreview_OnvifConfig::SetDeviceData(const PtrDeviceData &device)
{
    if (!device)
        return;
    deviceData = device;
    onvifHandle = device->onvif;
    ui->_checkBoxEnableRecordingPlan->setChecked(device->scheduleOn);
    ui->_checkBoxNormal->setChecked(device->scheduleRow1On);
    ui->_checkBoxEvent->setChecked(device->scheduleRow2On);
    ui->_checkBoxAlarm->setChecked(device->scheduleRow3On);
    KWidgetSchedule *grid = ui->_widgetSchedule;
    // setChecked() does not emit clicked(), so the check box slots do not run and the grid has to
    // be given the three row states directly.
    grid->SetNormalEnabled(device->scheduleRow1On);
    grid->SetEventEnabled(device->scheduleRow2On);
    grid->SetAlarmEnabled(device->scheduleRow3On);
    grid->setScheduleBytes(device->weeklySchedule);
}

namespace {

// Runs `call` on the GUI thread while `panel` lives.
template <typename Call>
void toPanel(const QPointer<WidgetOnlinePreview_OnvifConfig> &panel, Call call)
{
    // Posted to the application object, which does not depend on the panel's life, so this may be
    // called from a job's thread. The pointer is tested on the GUI thread, where the panel is also
    // destroyed, so the panel cannot vanish between the test and the call.
    QMetaObject::invokeMethod(qApp, [panel, call = std::move(call)] {
        if (panel)
            call(panel.data());
    }, Qt::QueuedConnection);
}

} // namespace

// Posts one command as a job. `prepare`, which may be empty, fills the record's request fields
// inside the job, just before the worker runs, so it must use captured values and not widgets.
// Without a handle nothing is posted and the caller is not told.
void WidgetOnlinePreview_OnvifConfig::startJob(int command, Prepare prepare)
{
    if (!onvifHandle)
        return;
    // The request goes only to the record this panel was given.
    OnvifDeviceRecord *const target = GetOnvifDevice();
    const QPointer<WidgetOnlinePreview_OnvifConfig> self(this);
    OnvifConfigReport report;
    report.progress = [self](int minimum, int maximum, int value) {
        toPanel(self, [minimum, maximum, value](WidgetOnlinePreview_OnvifConfig *p) {
            emit p->signalUpdatePtzProgress(minimum, maximum, value);
        });
    };
    report.refreshed = [self](const OnvifDeviceRecord *record) {
        // The view is built in the reporting call itself, while the worker is presenting the
        // record; only the finished copy travels to the GUI thread, never the record pointer.
        toPanel(self, [view = viewOf(record)](WidgetOnlinePreview_OnvifConfig *p) {
            // Stored before the signal is emitted, because the signal's slot fills the pages from
            // the stored view.
            p->viewData = view;
            emit p->signalData2Gui();
        });
    };
    onvifHandle->post(
        [target, command, prepare = std::move(prepare), report](OnvifDeviceRecord *record,
                                                               const std::atomic<bool> &stopping) {
            // The job is refused with false when the handle passes another record than the one
            // seen at posting, or when there was none then. Nothing has been written to the record
            // at this point.
            if (!target || target != record)
                return false;
            if (prepare)
                prepare(record);
            // `prepare` may have pointed the record at bytes held in its own captures. They stay
            // valid through this call because the job owns `prepare`; afterwards the three
            // pointers are cleared so that none of them outlives those bytes.
            const bool done = OnvifConfigWorker(record, command, report, stopping);
            // The request texts lived in this job.
            record->presetName = nullptr;
            record->presetToken = nullptr;
            record->auxiliaryCommand = nullptr;
            return done;
        },
        [self](OnvifDeviceHandle::End end) {
            toPanel(self, [end](WidgetOnlinePreview_OnvifConfig *p) { p->jobEnded(end); });
        });
}

// A cancelled job never finishes its progress: the pages take input again.
void WidgetOnlinePreview_OnvifConfig::jobEnded(OnvifDeviceHandle::End end)
{
    // The bar keeps its maximum, and the value 0 is what slotUpdatePtzProgress() takes as idle.
    // Other ends change nothing here.
    if (end == OnvifDeviceHandle::End::Cancelled)
        slotUpdatePtzProgress(0, ui->_progressBarPtz->maximum(), 0);
}

// Waits up to `msecs` for the handle's jobs; true at once when there is no handle. Results arrive
// through queued calls, so after a wait on the GUI thread the pages change only when the event
// loop runs again.
bool WidgetOnlinePreview_OnvifConfig::waitForJobs(int msecs)
{
    return onvifHandle ? onvifHandle->waitForIdle(msecs) : true;
}

void WidgetOnlinePreview_OnvifConfig::StartReadAll()
{
    startJob(CmdOnvif_ReadAll);
}

void WidgetOnlinePreview_OnvifConfig::StartGetPresets()
{
    startJob(CmdOnvif_GetPresets);
}

// Copies what the pages show out of the record, so the view holds no pointer into it and stays
// readable while later jobs change the record.
WidgetOnlinePreview_OnvifConfig::View WidgetOnlinePreview_OnvifConfig::viewOf(const OnvifDeviceRecord *r)
{
    View v;
    v.name = recordText(r->name);
    v.location = recordText(r->location);
    v.hardware = recordText(r->hardware);
    v.firmware = recordText(r->firmwareVersion);
    v.serialNumber = recordText(r->serialNumber);
    v.ip = recordText(r->deviceIp);
    v.uri = recordText(r->deviceServerAddr);
    // Each byte becomes two upper-case hex digits with a leading zero where needed: 10 is written
    // 0A and 255 FF.
    v.mac = QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", r->mac[0], r->mac[1], r->mac[2], r->mac[3], r->mac[4],
                              r->mac[5]);
    v.focusMode = r->focusMode;
    for (int i = 0; i < DUZ_ONVIF_PRESET_COUNT; ++i) {
        const OnvifPresetEntry &p = r->presets[i];
        v.presets[i].used = p.used != 0;
        v.presets[i].name = recordText(p.name);
        // The token is kept as raw bytes, not decoded like the name, so that a preset job can send
        // it back byte for byte. A null token becomes an empty array.
        v.presets[i].token = p.token ? QByteArray(p.token) : QByteArray();
    }
    return v;
}

void WidgetOnlinePreview_OnvifConfig::slotData2Gui()
{
    if (!GetOnvifDevice())
        return;
    // The preset actions read this second copy, not the latest view. It changes only here,
    // together with the list, so a view that arrives before its slot has run cannot swap names and
    // tokens under the rows on screen.
    guiView = view();
    ui->_lineEditName->setText(guiView.name);
    ui->_lineEditLocation->setText(guiView.location);
    ui->_lineEditHardware->setText(guiView.hardware);
    ui->_lineEditFirmware->setText(guiView.firmware);
    ui->_lineEditSerialNumber->setText(guiView.serialNumber);
    ui->_lineEditIpAddr->setText(guiView.ip);
    ui->_lineEditMacAddr->setText(guiView.mac);
    ui->_lineEditURI->setText(guiView.uri);
    // A changed index also runs the combo's slot, which enables or disables the focus group to
    // match the camera's mode.
    ui->_comboBoxFocusMode->setCurrentIndex(guiView.focusMode);
    ui->_listWidgetPresets->clear();
    for (int i = 1; i <= guiView.presets.size(); ++i) {
        if (guiView.presets[i - 1].used)
            ui->_listWidgetPresets->addItem(QStringLiteral("%1 %2").arg(i).arg(guiView.presets[i - 1].name));
    }
}

void WidgetOnlinePreview_OnvifConfig::slotUpdatePtzProgress(int minimum, int maximum, int value)
{
    // The range goes first, because QProgressBar ignores a value outside its current range.
    ui->_progressBarPtz->setRange(minimum, maximum);
    ui->_progressBarPtz->setValue(value);
    // Any value other than 0 counts as a job at work and locks the three pages whose buttons start
    // jobs: 3 in a range of 0 to 10 locks them, 0 frees them. A run of reports therefore has to
    // end with 0. The schedule page stays usable.
    const bool idle = value == 0;
    ui->_pagePtzControl->setEnabled(idle);
    ui->_pageIdentification->setEnabled(idle);
    ui->_pageImageSettings->setEnabled(idle);
}

void WidgetOnlinePreview_OnvifConfig::on__btnClose_clicked()
{
    close();
}

void WidgetOnlinePreview_OnvifConfig::on__treeWidget_currentItemChanged(QTreeWidgetItem *current, QTreeWidgetItem *)
{
    // Back to the base width first, so leaving the schedule page narrows the window again; that
    // page alone then widens it.
    setFixedWidth(baseWidth);
    if (current == itemDeviceInfo) {
        ui->stackedWidget->setCurrentIndex(0);
    } else if (current == itemImageSettings) {
        ui->stackedWidget->setCurrentIndex(1);
    } else if (current == itemPtzConfig) {
        ui->stackedWidget->setCurrentIndex(2);
    } else if (current == itemScheduledRecording) {
        ui->stackedWidget->setCurrentIndex(3);
        setFixedWidth(900);
    }
}

void WidgetOnlinePreview_OnvifConfig::on__btnRefreshOnvif_clicked() { startJob(CmdOnvif_ReadAll); }
void WidgetOnlinePreview_OnvifConfig::on__btnSyncTime_clicked() { startJob(CmdOnvif_SyncTime); }
void WidgetOnlinePreview_OnvifConfig::on__btnReboot_clicked() { startJob(CmdOnvif_Reboot); }

void WidgetOnlinePreview_OnvifConfig::on__comboBoxFocusMode_currentIndexChanged(int index)
{
    // Any other index, such as -1 for no item, leaves the group as it is.
    if (index == 0)
        ui->_groupBoxFocus->setEnabled(false);
    else if (index == 1)
        ui->_groupBoxFocus->setEnabled(true);
}

void WidgetOnlinePreview_OnvifConfig::on__btnApplyImageSettins_clicked()
{
    // Read here and captured by value, as the job must not touch the combo.
    const int mode = ui->_comboBoxFocusMode->currentIndex();
    startJob(CmdOnvif_SetImaging, [mode](OnvifDeviceRecord *r) { r->focusMode = mode; });
}

// Focus runs from press to release: each button starts its own direction, and letting go of either
// one posts the same stop.
void WidgetOnlinePreview_OnvifConfig::on__btnFocusIn_pressed() { startJob(CmdOnvif_FocusPlus); }
void WidgetOnlinePreview_OnvifConfig::on__btnFocusOut_pressed() { startJob(CmdOnvif_FocusMinus); }
void WidgetOnlinePreview_OnvifConfig::on__btnFocusIn_released() { startJob(CmdOnvif_FocusStop); }
void WidgetOnlinePreview_OnvifConfig::on__btnFocusOut_released() { startJob(CmdOnvif_FocusStop); }

float WidgetOnlinePreview_OnvifConfig::sliderSpeed() const
{
    // Turns the slider's percentage into a fraction, so 50 gives 0.5. The callers add the
    // direction through the sign.
    return static_cast<float>(ui->_horizontalSliderPtzSpeed->value() / 100.0);
}

// moveMode is 0 for pan and tilt and 1 for zoom, as the button slots pass it. All three speeds are
// written each time because the record keeps its values between jobs; a zoom after a go-to would
// otherwise still carry that job's pan and tilt speeds.
void WidgetOnlinePreview_OnvifConfig::startMove(int moveMode, float pan, float tilt, float zoom)
{
    startJob(CmdOnvif_ContinuousMove, [moveMode, pan, tilt, zoom](OnvifDeviceRecord *r) {
        r->moveMode = moveMode;
        r->panSpeed = pan;
        r->tiltSpeed = tilt;
        r->zoomSpeed = zoom;
    });
}

// The release slots pass the mode of the move they end: 0 for the arrows, 1 for zoom.
void WidgetOnlinePreview_OnvifConfig::startStop(int moveMode)
{
    startJob(CmdOnvif_Stop, [moveMode](OnvifDeviceRecord *r) { r->moveMode = moveMode; });
}

void WidgetOnlinePreview_OnvifConfig::on__btnPtzUp_pressed() { startMove(0, 0.0f, sliderSpeed(), 0.0f); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzDown_pressed() { startMove(0, 0.0f, -sliderSpeed(), 0.0f); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzLeft_pressed() { startMove(0, -sliderSpeed(), 0.0f, 0.0f); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzRight_pressed() { startMove(0, sliderSpeed(), 0.0f, 0.0f); }
void WidgetOnlinePreview_OnvifConfig::on__btnZoomIn_pressed() { startMove(1, 0.0f, 0.0f, sliderSpeed()); }
void WidgetOnlinePreview_OnvifConfig::on__btnZoomOut_pressed() { startMove(1, 0.0f, 0.0f, -sliderSpeed()); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzUp_released() { startStop(0); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzDown_released() { startStop(0); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzLeft_released() { startStop(0); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzRight_released() { startStop(0); }
void WidgetOnlinePreview_OnvifConfig::on__btnZoomIn_released() { startStop(1); }
void WidgetOnlinePreview_OnvifConfig::on__btnZoomOut_released() { startStop(1); }
void WidgetOnlinePreview_OnvifConfig::on__btnPtzHome_clicked() { startJob(CmdOnvif_GotoHome); }
void WidgetOnlinePreview_OnvifConfig::on__btnSetPtzHome_clicked() { startJob(CmdOnvif_SetHome); }
void WidgetOnlinePreview_OnvifConfig::on__btnRefreshPtz_clicked() { StartGetPresets(); }

int WidgetOnlinePreview_OnvifConfig::currentPresetSlot() const
{
    const int row = ui->_listWidgetPresets->currentRow();
    if (!GetOnvifDevice() || row < 0 || row >= DUZ_ONVIF_PRESET_COUNT || row >= guiView.presets.size())
        return -1;
    return row;
}

// The preset of the selected row: its token (and for an overwrite its name) go with the job.
void WidgetOnlinePreview_OnvifConfig::startPresetJob(int command, bool withName)
{
    const int slot = currentPresetSlot();
    if (slot < 0)
        return;
    const View::Preset preset = guiView.presets[slot];
    // Both byte arrays are captured by value below, so the pointers put into the record stay valid
    // until the job has cleared them. Pointers into locals of this method would dangle by the time
    // the job runs.
    const QByteArray name = preset.name.toUtf8();
    const QByteArray token = preset.token;
    // A go-to moves at the slider's speed on every axis.
    const float speed = sliderSpeed();
    startJob(command, [name, token, withName, command, speed](OnvifDeviceRecord *r) {
        r->presetToken = token.constData();
        // Without `withName` the name is left alone, and startJob() has set it back to null after
        // the job before.
        if (withName)
            r->presetName = name.constData();
        if (command == CmdOnvif_GotoPreset) {
            r->panSpeed = speed;
            r->tiltSpeed = speed;
            r->zoomSpeed = speed;
        }
    });
}

void WidgetOnlinePreview_OnvifConfig::on__listWidgetPresets_itemDoubleClicked(QListWidgetItem *)
{
    startPresetJob(CmdOnvif_GotoPreset, false);
}

void WidgetOnlinePreview_OnvifConfig::on__btnGotoPreset_clicked() { startPresetJob(CmdOnvif_GotoPreset, false); }
void WidgetOnlinePreview_OnvifConfig::on__btnDeletePreset_clicked() { startPresetJob(CmdOnvif_RemovePreset, false); }
void WidgetOnlinePreview_OnvifConfig::on__btnSavePreset_clicked() { startPresetJob(CmdOnvif_SetPreset, true); }

// Makes a new preset from the typed name, whereas the save button sends the selected preset's
// token along and so overwrites that preset.
void WidgetOnlinePreview_OnvifConfig::on__btnSetPreset_clicked()
{
    const QByteArray name = utf8Cut(ui->_lineEditPresetName->text(), kTextLimit);
    startJob(CmdOnvif_SetPreset, [name](OnvifDeviceRecord *r) {
        r->presetName = name.constData();
        r->presetToken = nullptr; // the camera makes a new preset
    });
}

void WidgetOnlinePreview_OnvifConfig::on__btnDeleteAll_clicked() { startJob(CmdOnvif_RemoveAllPresets); }
void WidgetOnlinePreview_OnvifConfig::on__btnForceEnableAll_clicked() { startJob(CmdOnvif_InitAllPresets); }

void WidgetOnlinePreview_OnvifConfig::on__btnSendAuxiliaryCommand_clicked()
{
    // Captured by value like the preset texts, since the record receives only a pointer to these
    // bytes.
    const QByteArray command = utf8Cut(ui->_comboBoxAuxiliaryCommand->currentText(), kTextLimit);
    startJob(CmdOnvif_AuxCommand, [command](OnvifDeviceRecord *r) { r->auxiliaryCommand = command.constData(); });
}

void WidgetOnlinePreview_OnvifConfig::on__checkBoxEnableRecordingPlan_clicked(bool checked)
{
    // Changes the page only; the record takes the new state when the time table is saved.
    ui->_groupBoxRecordingPlan->setEnabled(checked);
}

void WidgetOnlinePreview_OnvifConfig::on__radioButtonDraw_clicked(bool checked)
{
    if (checked)
        ui->_widgetSchedule->SetDrawMode();
}

void WidgetOnlinePreview_OnvifConfig::on__radioButtonErase_clicked(bool checked)
{
    if (checked)
        ui->_widgetSchedule->SetEraseMode();
}

// These three act on the grid at once, while the record keeps its earlier flags until the time
// table is saved.
void WidgetOnlinePreview_OnvifConfig::on__checkBoxNormal_clicked(bool checked) { ui->_widgetSchedule->SetNormalEnabled(checked); }
void WidgetOnlinePreview_OnvifConfig::on__checkBoxEvent_clicked(bool checked) { ui->_widgetSchedule->SetEventEnabled(checked); }
void WidgetOnlinePreview_OnvifConfig::on__checkBoxAlarm_clicked(bool checked) { ui->_widgetSchedule->SetAlarmEnabled(checked); }
void WidgetOnlinePreview_OnvifConfig::on__btnOccupy_clicked() { ui->_widgetSchedule->OccupyAll(); }
void WidgetOnlinePreview_OnvifConfig::on__btnClear_clicked() { ui->_widgetSchedule->ClearAll(); }

void WidgetOnlinePreview_OnvifConfig::on__btnSelectScheduledRecordingDir_clicked()
{
    // Not modal in this slot: the answer arrives while the panel may be closing.
    auto *chooser = new QFileDialog(this, UiTextTable::text(187), QStringLiteral("./")); // "Choose folder"
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    // Guarded because the answer comes in a later turn of the event loop. The chosen folder is
    // only shown in the edit; it becomes the setting when the time table is saved.
    QPointer<QLineEdit> edit = ui->_lineEditScheduledRecordingDir;
    connect(chooser, &QFileDialog::fileSelected, this, [edit](const QString &dir) {
        if (edit && !dir.isEmpty())
            edit->setText(QDir::toNativeSeparators(dir));
    });
    // open() returns at once. The chooser is a child of the panel and deletes itself on closing.
    chooser->open();
}

// The counterpart of SetDeviceData(): the four switches and the grid's bytes go back into the same
// device data they were loaded from. Without a device nothing is stored, the recording directory
// included.
void WidgetOnlinePreview_OnvifConfig::on__btnSaveTimeTable_clicked()
{
    if (!deviceData)
        return;
    deviceData->scheduleOn = ui->_checkBoxEnableRecordingPlan->isChecked();
    deviceData->scheduleRow1On = ui->_checkBoxNormal->isChecked();
    deviceData->scheduleRow2On = ui->_checkBoxEvent->isChecked();
    deviceData->scheduleRow3On = ui->_checkBoxAlarm->isChecked();
    deviceData->weeklySchedule = ui->_widgetSchedule->scheduleBytes();
    // The directory goes to the program's settings, not to the device data, and is written before
    // the settings are published.
    writeTextSetting(ScheduledRecordingDir, ui->_lineEditScheduledRecordingDir->text());
    ProgramSettings::publish();
}
