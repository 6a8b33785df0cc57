#include "RemoteConfigAlarmPlanPages.h"

#include "AlarmOutParams.h"
#include "AlarmOutputDispatcher.h"
#include "DebugExeParams.h"
#include "HaiSiTcpThead.h"
#include "KWidgetSchedule.h"
#include "ProgramSettings.h"
#include "CameraSession.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"
#include "ui_WidgetRemoteConfiguration.h"

#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

RemoteConfigAlarmPlanPages::RemoteConfigAlarmPlanPages(Ui::WidgetRemoteConfiguration *ui, QWidget *owner)
    : ui(ui), m_owner(owner)
{
}

void RemoteConfigAlarmPlanPages::init()
{
    ui->_checkBoxSoundAlarm->setChecked(EnableAlarmSound);
    ui->_checkBoxAutoCapture->setChecked(AutoCapture);
    // Set before the slot is connected by name, so loading does not write the setting back.
    ui->_spinBoxCaptureIntervals->setValue(AlarmCaptureTime);
    ui->_lineEditPassword_AlarmOut->setEchoMode(QLineEdit::Password);
}

void RemoteConfigAlarmPlanPages::bind(CameraSession *session) { m_session = session; }

HaiSiTcpThead *RemoteConfigAlarmPlanPages::channel() const
{
    return m_session ? m_session->GetHaiSiTcpThead() : nullptr;
}

// ---- alarm page ----

void RemoteConfigAlarmPlanPages::manualAlarmOut()
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetManualAlarmOut(ui->_checkBoxManualAlarmOut->isChecked() ? 1 : 0);
}

void RemoteConfigAlarmPlanPages::eventManualAlarmOut(bool checked)
{
    if (HaiSiTcpThead *ch = channel())
        ch->Send_SetEventManualAlarmOut(checked ? 1 : 0);
}

void RemoteConfigAlarmPlanPages::soundAlarm(bool checked)
{
    EnableAlarmSound = checked;
    ProgramSettings::publish();
}

void RemoteConfigAlarmPlanPages::autoCapture(bool checked)
{
    AutoCapture = checked;
    ProgramSettings::publish();
}

void RemoteConfigAlarmPlanPages::captureInterval(int seconds)
{
    AlarmCaptureTime = seconds;
    ProgramSettings::publish();
}

// ---- recording-plan page ----

void RemoteConfigAlarmPlanPages::showPlan(const CDeviceData &device)
{
    ui->_checkBoxEnableRecordingPlan->setChecked(device.scheduleOn);
    ui->_checkBoxNormal->setChecked(device.scheduleRow1On);
    ui->_checkBoxEvent->setChecked(device.scheduleRow2On);
    ui->_checkBoxAlarm->setChecked(device.scheduleRow3On);
    KWidgetSchedule *grid = ui->_widgetSchedule;
    grid->SetNormalEnabled(device.scheduleRow1On);
    grid->SetEventEnabled(device.scheduleRow2On);
    grid->SetAlarmEnabled(device.scheduleRow3On);
    grid->setScheduleBytes(device.weeklySchedule);
    grid->update();
    ui->_groupBoxRecordingPlan->setEnabled(device.scheduleOn);
    ui->_lineEditScheduledRecordingDir->setText(ScheduledRecordingDir);
}

void RemoteConfigAlarmPlanPages::drawMode(bool checked)
{
    if (checked)
        ui->_widgetSchedule->SetDrawMode();
}

void RemoteConfigAlarmPlanPages::eraseMode(bool checked)
{
    if (checked)
        ui->_widgetSchedule->SetEraseMode();
}

void RemoteConfigAlarmPlanPages::editNormal(bool checked) { ui->_widgetSchedule->SetNormalEnabled(checked); }
void RemoteConfigAlarmPlanPages::editEvent(bool checked) { ui->_widgetSchedule->SetEventEnabled(checked); }
void RemoteConfigAlarmPlanPages::editAlarm(bool checked) { ui->_widgetSchedule->SetAlarmEnabled(checked); }
void RemoteConfigAlarmPlanPages::fill() { ui->_widgetSchedule->OccupyAll(); }
void RemoteConfigAlarmPlanPages::clear() { ui->_widgetSchedule->ClearAll(); }
void RemoteConfigAlarmPlanPages::enablePlan(bool checked) { ui->_groupBoxRecordingPlan->setEnabled(checked); }

void RemoteConfigAlarmPlanPages::chooseFolder()
{
    // Not modal inside the slot: the dialog may close while the chooser is open.
    auto *chooser = new QFileDialog(m_owner, UiTextTable::text(187), QStringLiteral("./")); // "Choose folder"
    chooser->setFileMode(QFileDialog::Directory);
    chooser->setOption(QFileDialog::ShowDirsOnly, true);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QLineEdit> edit = ui->_lineEditScheduledRecordingDir;
    QObject::connect(chooser, &QFileDialog::fileSelected, chooser, [edit](const QString &dir) {
        if (edit && !dir.isEmpty())
            edit->setText(QDir::toNativeSeparators(dir));
    });
    chooser->open();
}

void RemoteConfigAlarmPlanPages::savePlan(const PtrDeviceData &device)
{
    if (!device)
        return;
    device->scheduleOn = ui->_checkBoxEnableRecordingPlan->isChecked();
    device->scheduleRow1On = ui->_checkBoxNormal->isChecked();
    device->scheduleRow2On = ui->_checkBoxEvent->isChecked();
    device->scheduleRow3On = ui->_checkBoxAlarm->isChecked();
    device->weeklySchedule = ui->_widgetSchedule->scheduleBytes();
    writeTextSetting(ScheduledRecordingDir, ui->_lineEditScheduledRecordingDir->text());
    ProgramSettings::publish();
}

// ---- alarm-output page ----

void RemoteConfigAlarmPlanPages::loadAlarmOut(const QString &cameraIp)
{
    const QMap<QString, AlarmOutEntry> &map = AlarmOutMap();
    const auto it = map.constFind(cameraIp);
    if (it == map.constEnd()) {
        ui->_checkBoxAlarmOut->setChecked(false);
        ui->_lineEditIpAddr_AlarmOut->clear();
        ui->_lineEditUserName_AlarmOut->clear();
        ui->_lineEditPassword_AlarmOut->clear();
        return;
    }
    ui->_checkBoxAlarmOut->setChecked(it->enabled);
    ui->_lineEditIpAddr_AlarmOut->setText(it->deviceIp);
    ui->_lineEditUserName_AlarmOut->setText(it->userName);
    ui->_lineEditPassword_AlarmOut->setText(it->password);
}

void RemoteConfigAlarmPlanPages::saveAlarmOut(const QString &cameraIp)
{
    AlarmOutEntry &entry = AlarmOutMap()[cameraIp];
    entry.enabled = ui->_checkBoxAlarmOut->isChecked();
    entry.deviceIp = ui->_lineEditIpAddr_AlarmOut->text();
    entry.userName = ui->_lineEditUserName_AlarmOut->text();
    entry.password = ui->_lineEditPassword_AlarmOut->text();
    showTip(UiTextTable::text(730)); // "Saved successfully"
}

void RemoteConfigAlarmPlanPages::switchAlarmOut(bool on)
{
    // Copies of the texts as they stand; the switch outlives the dialog if it must.
    const QString deviceIp = ui->_lineEditIpAddr_AlarmOut->text();
    const QString user = ui->_lineEditUserName_AlarmOut->text();
    const QString password = ui->_lineEditPassword_AlarmOut->text();
    AlarmOutputDispatcher::instance().post(deviceIp, user, password, on, [deviceIp, on](bool accepted) {
        qDebug().noquote() << "Reruvere-VID: manual alarm output" << deviceIp << (on ? "on" : "off")
                           << (accepted ? "accepted" : "not accepted");
        // The operator pressed a button and waits to hear whether the device followed.
        if (!accepted)
            showTip(QStringLiteral("The alarm-output device did not accept the switch"));
        else
            showTip(on ? QStringLiteral("Alarm output switched on") : QStringLiteral("Alarm output switched off"));
    });
}
