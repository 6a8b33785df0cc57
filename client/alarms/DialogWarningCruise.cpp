#include "DialogWarningCruise.h"

#include "AlarmsResources.h"
#include "CommonResources.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"
#include "ui_DialogWarningCruise.h"

namespace {
// Both answers mute the camera's pop-ups for this long.
constexpr int kMuteSeconds = 30;
} // namespace

DialogWarningCruise::DialogWarningCruise(QWidget *parent) : QDialog(parent), ui(new Ui::DialogWarningCruise)
{
    initCommonResources();
    initAlarmsResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_widgetTitle->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetCtrlContainer->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetTitle->setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background-color:rgb(40,40,40);border-image:url(:/Image/res/解锁/顶部导航栏.png);}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png);}"));
    const QString buttons = QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png);}");
    for (QPushButton *b : {ui->_btnOk, ui->_btnCancel, ui->_btnAlarmOutClose, ui->_btnPopUpStop})
        b->setStyleSheet(buttons);
    attachStandardFramelessHelper(this, 30);
    ui->_btnPopUpStop->hide();
    ui->_btnAlarmOutClose->hide();
    ui->_btnOk->setText(UiTextTable::text(96));             // "Continue partrol"
    ui->_btnCancel->setText(UiTextTable::text(97));         // "Stop patrol"
    ui->_labelTempAlarm->setText(UiTextTable::text(98));    // "Temp. alarm"
    ui->_btnAlarmOutClose->setText(UiTextTable::text(99));  // "Close-alarm output"
    ui->_btnPopUpStop->setText(UiTextTable::text(100));     // "stop 30 sec. of pop-out"
    ui->_labelTitle->setText(UiTextTable::text(101));       // "Alarm notification"
}

DialogWarningCruise::~DialogWarningCruise()
{
    delete ui;
}

void DialogWarningCruise::SetIpAddr(const QString &ip)
{
    ui->_labelIPAddr->setText(ip);
}

void DialogWarningCruise::on__btnOk_clicked()
{
    emit signal_EnableAlarmOut(false);
    emit signal_StopPopUp(kMuteSeconds);
    emit signal_EnableCruise(true);
    close();
}

void DialogWarningCruise::on__btnCancel_clicked()
{
    emit signal_StopPopUp(kMuteSeconds);
    emit signal_EnableCruise(false);
    close();
}

void DialogWarningCruise::on__btnClose_clicked()
{
    close();
}

void DialogWarningCruise::on__btnAlarmOutClose_clicked()
{
    emit signal_EnableAlarmOut(false);
}

void DialogWarningCruise::on__btnPopUpStop_clicked()
{
    emit signal_StopPopUp(kMuteSeconds);
    close();
}
