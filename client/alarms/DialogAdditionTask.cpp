#include "DialogAdditionTask.h"

#include "AlarmOutParams.h"
#include "CommonResources.h"
#include "DialogFrameStyle.h"
#include "FramelessHelper.h"
#include "ui_DialogAdditionTask.h"

#include <memory>

DialogAdditionTask::DialogAdditionTask(QWidget *parent) : QDialog(parent), ui(new Ui::DialogAdditionTask)
{
    initCommonResources();
    ui->setupUi(this);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    // Frameless and on top; the title strip, close button and confirm button images.
    applyDialogFrameStyle(this, ui->_widgetTitle, ui->_btnClose, ui->_btnSaveConfig_AlarmOut);
    ui->_btnCancel->setStyleSheet(ui->_btnSaveConfig_AlarmOut->styleSheet());
    attachStandardFramelessHelper(this, 28);
}

DialogAdditionTask::~DialogAdditionTask() { delete ui; }

void DialogAdditionTask::LoadAlarmOutParams(const QString &cameraIp)
{
    m_cameraIp = cameraIp;
    const QMap<QString, AlarmOutEntry> &map = AlarmOutMap();
    const auto it = map.constFind(cameraIp);
    const AlarmOutEntry entry = it != map.constEnd() ? *it : AlarmOutEntry();
    ui->_checkBoxAlarmOut->setChecked(entry.enabled);
    ui->_lineEditIpAddr_AlarmOut->setText(entry.deviceIp);
    ui->_lineEditUserName_AlarmOut->setText(entry.userName);
    ui->_lineEditPassword_AlarmOut->setText(entry.password);
}

void DialogAdditionTask::open(std::function<void()> finished)
{
    if (finished) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &QDialog::finished, this, [finished, connection] {
            disconnect(*connection);
            finished();
        });
    }
    QDialog::open();
}

void DialogAdditionTask::on__btnClose_clicked() { reject(); }

void DialogAdditionTask::on__btnCancel_clicked() { reject(); }

void DialogAdditionTask::on__btnSaveConfig_AlarmOut_clicked()
{
    if (!m_cameraIp.isEmpty()) {
        AlarmOutEntry &entry = AlarmOutMap()[m_cameraIp];
        entry.enabled = ui->_checkBoxAlarmOut->isChecked();
        entry.deviceIp = ui->_lineEditIpAddr_AlarmOut->text();
        entry.userName = ui->_lineEditUserName_AlarmOut->text();
        entry.password = ui->_lineEditPassword_AlarmOut->text();
    }
    reject();
}
