#include "DlgMtAlarm.h"
#include "ui_DlgMtAlarm.h"

#include "ComboBoxStyle.h"
#include "FramelessHelper.h"
#include "ProgramSettings.h"
#include "SettingsDialogStyle.h"
#include "TempUnits.h"
#include "TipDialogRef.h"
#include "UiTextTable.h"

#include <QDebug>

namespace {

QString shown(float celsius) { return QString::number(double(CelsiusToUnit(celsius, GetTempUnit())), 'f', 1); }

} // namespace

DlgMtAlarm::DlgMtAlarm(QWidget *parent) : QDialog(parent), ui(new Ui::DlgMtAlarm)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    using UiTextTable::text;
    ui->_comboBoxMtAlarmTypes->addItems({text(162), text(163), text(164), text(165), text(166)});
    ui->_comboBoxMtAlarmTypes->setCurrentIndex(0);
    ui->_checkBoxAutoPopUp->setChecked(AutoPopUp);
    ui->_checkBoxSoundAlarm->setChecked(SoundAlarm);
    ui->_checkBoxAutoCapture->setChecked(AutoCapture);
    ui->_checkBoxAutoRecord->setChecked(AutoRecord);
    // A stored delay outside the spin range is clamped, and the clamped value stored.
    ui->_spinBoxVideoDelayTime->setValue(RecordDelayTime);
    RecordDelayTime = ui->_spinBoxVideoDelayTime->value();
    SetTempUnit(GetTempUnit());
    InitStyle();
    auto *helper = new FramelessHelper(this);
    helper->activateOn(this);
    helper->setTitleHeight(28);
    helper->setMovable(true);
    helper->setResizable(false);
    helper->setRubberBandOnMove(false);
    helper->setRubberBandOnResize(false);
    ui->_labelTitle->setText(text(176));                    // "Temp. measurement alarm"
    ui->labelDisabled->setText(text(162));                  // "Disabled"
    ui->labelHigherThanThreshold->setText(text(163));       // "Alarm Above Threshold"
    ui->labelLowThanThreshold->setText(text(164));          // "Alarm Below Threshold"
    ui->label_3->setText(text(107));                        // "High temp.:"
    ui->label_6->setText(text(107));
    ui->label_5->setText(text(106));                        // "Low temp.:"
    ui->label_7->setText(text(106));
    ui->_groupBoxAlarm->setTitle(text(158));                // "Unified alarm:"
    ui->_checkBoxAutoPopUp->setText(text(159));             // "Pop-out window alarm "
    ui->_checkBoxSoundAlarm->setText(text(160));            // "Voice alarm"
    ui->_checkBoxAutoCapture->setText(text(91));            // "Auto capture"
    ui->_checkBoxAutoRecord->setText(text(161));            // "Auto. Recording"
    ui->_labelVideoDelayTime->setText(text(937));           // "Delay"
    ui->_btnNo->setText(text(36));                          // "Cancel"
    ui->_btnSave->setText(text(65));                        // "Save"
}

DlgMtAlarm::~DlgMtAlarm() { delete ui; }

void DlgMtAlarm::InitStyle()
{
    using namespace SettingsDialogStyle;
    ui->_widgetTopContainer->setStyleSheet(QStringLiteral("QWidget#_widgetTopContainer{") + titleStrip() +
                                           QStringLiteral("}"));
    ui->_labelTitle->setStyleSheet(title());
    ui->_btnClose->setStyleSheet(closeButton());
    ui->_widgetContainerInput->setStyleSheet(
        QStringLiteral("QWidget#_widgetContainerInput{background:rgb(80,80,80);}QGroupBox#groupBox{border:none;}"
                       "QStackedWidget QLabel{") +
        label() + QStringLiteral("}QCheckBox,QGroupBox#_groupBoxAlarm,QLabel#_labelVideoDelayTime{color:rgb(255,255,255);}"
                                 "QSpinBox{color:rgb(0,0,0);}"));
    ui->_comboBoxMtAlarmTypes->setStyleSheet(comboBoxStyleSheet());
    ui->_line->setStyleSheet(QStringLiteral("background:rgb(113,117,123);"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("QWidget#_widgetBottomContainer{background:rgb(80,80,80);}"));
    for (QPushButton *b : {ui->_btnSave, ui->_btnNo})
        b->setStyleSheet(textButton());
}

void DlgMtAlarm::showEvent(QShowEvent *event) { QDialog::showEvent(event); }

void DlgMtAlarm::SetImageAlarm(const MT_IMG_INFO &info)
{
    const MtAlarmInfo &a = info.AlarmType;
    const int mode = a.enAlarmType <= 3 ? int(a.enAlarmType) + 1 : 0;
    ui->_comboBoxMtAlarmTypes->setCurrentIndex(mode);
    ui->_lineEdit_HighTempAlarm->setText(shown(a.HighTemper));
    // Each mode's own fields show what the camera holds.
    switch (mode) {
    case 2:
        ui->_lineEdit_LowTempAlarm->setText(shown(a.LowTemper));
        break;
    case 3:
        ui->_lineEdit_HighTemp_Inter->setText(shown(a.HighTemper));
        ui->_lineEdit_LowTemp_Inter->setText(shown(a.LowTemper));
        break;
    case 4:
        ui->_lineEdit_HighTempAlarm_Out->setText(shown(a.HighTemper));
        ui->_lineEdit_LowTempAlarm_Out->setText(shown(a.LowTemper));
        break;
    default:
        break;
    }
}

void DlgMtAlarm::SetAlarm(int mode, float threshold)
{
    ui->_comboBoxMtAlarmTypes->setCurrentIndex(mode);
    ui->_lineEdit_HighTempAlarm->setText(shown(threshold));
}

void DlgMtAlarm::SetTempUnit(int unit)
{
    for (QLabel *l : {ui->_labelTemperature_Unit_1, ui->_labelTemperature_Unit_2, ui->_labelTemperature_Unit_3,
                      ui->_labelTemperature_Unit_4, ui->_labelTemperature_Unit_5, ui->_labelTemperature_Unit_6})
        l->setText(TempUnitSymbol(unit));
}

bool DlgMtAlarm::readCelsius(const QLineEdit *edit, float *celsius)
{
    bool ok = false;
    const float v = edit->text().toFloat(&ok);
    if (ok)
        *celsius = UnitToCelsius(v, GetTempUnit());
    return ok;
}

void DlgMtAlarm::on__btnNo_clicked() { reject(); }
void DlgMtAlarm::on__btnClose_clicked() { reject(); }

void DlgMtAlarm::on__btnSave_clicked()
{
    const int index = ui->_comboBoxMtAlarmTypes->currentIndex();
    float high = 0, low = 0;
    bool ok = true;
    switch (index) {
    case 1:
        ok = readCelsius(ui->_lineEdit_HighTempAlarm, &high);
        low = high;
        break;
    case 2:
        ok = readCelsius(ui->_lineEdit_LowTempAlarm, &low);
        high = low;
        break;
    case 3:
        ok = readCelsius(ui->_lineEdit_HighTemp_Inter, &high) && readCelsius(ui->_lineEdit_LowTemp_Inter, &low) &&
             low <= high;
        break;
    case 4:
        ok = readCelsius(ui->_lineEdit_HighTempAlarm_Out, &high) &&
             readCelsius(ui->_lineEdit_LowTempAlarm_Out, &low) && low <= high;
        break;
    default:
        break;
    }
    if (!ok) {
        showTip(UiTextTable::text(708)); // "Parameter error"
        return;
    }
    if (index >= 0 && index <= 4)
        emit signal_SetImgaeAlarm(index, high, low);
    qDebug().noquote() << "Reruvere-VID: Alarm curIndex: " << index;
    reject();
}

void DlgMtAlarm::on__checkBoxAutoPopUp_clicked()
{
    AutoPopUp = ui->_checkBoxAutoPopUp->isChecked();
    ProgramSettings::publish();
}
void DlgMtAlarm::on__checkBoxSoundAlarm_clicked()
{
    SoundAlarm = ui->_checkBoxSoundAlarm->isChecked();
    ProgramSettings::publish();
}
void DlgMtAlarm::on__checkBoxAutoCapture_clicked()
{
    AutoCapture = ui->_checkBoxAutoCapture->isChecked();
    ProgramSettings::publish();
}
void DlgMtAlarm::on__checkBoxAutoRecord_clicked()
{
    AutoRecord = ui->_checkBoxAutoRecord->isChecked();
    ProgramSettings::publish();
}
void DlgMtAlarm::on__spinBoxVideoDelayTime_valueChanged(int value) { RecordDelayTime = value; }
