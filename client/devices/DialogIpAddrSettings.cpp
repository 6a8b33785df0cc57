#include "DialogIpAddrSettings.h"
#include "ui_DialogIpAddrSettings.h"

#include "DlgWarning.h"
#include "FramelessHelper.h"
#include "OwnedDialog.h"
#include "UiTextTable.h"

#include <QDebug>

#include <cstdio>
#include <cstring>

namespace {

void makeFrameless(QDialog *dialog)
{
    auto *frameless = new FramelessHelper(dialog);
    frameless->activateOn(dialog);
    frameless->setTitleHeight(28);
    frameless->setMovable(true);
    frameless->setResizable(false);
    frameless->setRubberBandOnMove(false);
    frameless->setRubberBandOnResize(false);
}

} // namespace

DialogIpAddrSettings::DialogIpAddrSettings(QWidget *parent) : QDialog(parent), ui(new Ui::DialogIpAddrSettings)
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_widgetTitle->setLayout(ui->_horizontalLayoutTitle);
    ui->_radioButtonAutoGetIp->setChecked(false);
    ui->_radioButtonUseFollowingIP->setChecked(true);
    ui->_lineEditIpAddr->setText(QStringLiteral("192.168.1.117"));
    ui->_lineEditSubnetMask->setText(QStringLiteral("255.255.255.0"));
    ui->_lineEditDefaultGateway->setText(QStringLiteral("192.168.1.1"));
    applyStyle();
    makeFrameless(this);
    applyTexts();
}

DialogIpAddrSettings::~DialogIpAddrSettings() { delete ui; }

void DialogIpAddrSettings::applyStyle()
{
    setStyleSheet(QStringLiteral("font: 10pt \"Microsoft YaHei\";"));
    ui->_widgetCtrlContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetCtrlContainer{background-color: rgb(62, 62, 62);} QLabel,QRadioButton{color: white;}"));
    ui->_widgetTitle->setStyleSheet(
        QStringLiteral("QWidget#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png);} QLabel{color: white;}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png);}"));
    const QString button = QStringLiteral(
        "QPushButton{color: white; border-image:url(:/Image/res/日志/Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png);}");
    ui->_btnOk->setStyleSheet(button);
    ui->_btnCancel->setStyleSheet(button);
    const QString edit = QStringLiteral(
        "QLineEdit{color: white; font: 10pt \"Microsoft YaHei\"; border-image:url(:/Image/res/解锁/文本底图.png);"
        " background-color: rgb(40, 40, 40);} QLineEdit:disabled{color: grey;}");
    for (QLineEdit *e : {ui->_lineEditIpAddr, ui->_lineEditSubnetMask, ui->_lineEditDefaultGateway})
        e->setStyleSheet(edit);
}

void DialogIpAddrSettings::applyTexts()
{
    ui->_labelTitle->setText(UiTextTable::text(80));                 // "Change IP address"
    ui->_radioButtonAutoGetIp->setText(UiTextTable::text(81));       // "Auto get IP address"
    ui->_radioButtonUseFollowingIP->setText(UiTextTable::text(84));  // "Use the following IP address"
    ui->_labelIpV4->setText(UiTextTable::text(586));                 // "IPv4 address"
    ui->_labelSubnetMask->setText(UiTextTable::text(82));            // "Subnet mask"
    ui->_labelDefaultGateway->setText(UiTextTable::text(83));        // "Default gateway"
    ui->_btnOk->setText(UiTextTable::text(29));                      // "OK"
    ui->_btnCancel->setText(UiTextTable::text(36));                  // "Cancel"
}

void DialogIpAddrSettings::SetIpAddr(const QString &text) { ui->_lineEditIpAddr->setText(text); }
void DialogIpAddrSettings::SetSubnetMask(const QString &text) { ui->_lineEditSubnetMask->setText(text); }
void DialogIpAddrSettings::SetGateway(const QString &text) { ui->_lineEditDefaultGateway->setText(text); }

void DialogIpAddrSettings::SetDhcp(uint16_t dhcp)
{
    const bool automatic = dhcp != 0;
    ui->_radioButtonAutoGetIp->setChecked(automatic);
    ui->_radioButtonUseFollowingIP->setChecked(!automatic);
    ui->_groupBoxIpInfo->setEnabled(!automatic);
    qDebug() << "Reruvere-VID: SetDhcp " << dhcp;
}

bool DialogIpAddrSettings::parseDotted(const QString &text, uint8_t out[4])
{
    const QByteArray bytes = text.toUtf8();
    int n[4] = {};
    if (std::sscanf(bytes.constData(), "%d.%d.%d.%d", &n[0], &n[1], &n[2], &n[3]) != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        if (n[i] < 0 || n[i] > 255)
            return false;
        out[i] = uint8_t(n[i]);
    }
    return true;
}

bool DialogIpAddrSettings::GetIpConfig(uint8_t *record)
{
    if (!record)
        return false;
    if (ui->_radioButtonAutoGetIp->isChecked()) {
        std::memset(record, 0, kIpConfigRecordSize);
        record[12] = 1;
        return true;
    }
    record[12] = 0;
    uint8_t ip[4], mask[4], gateway[4];
    if (!parseDotted(ui->_lineEditIpAddr->text(), ip) || !parseDotted(ui->_lineEditSubnetMask->text(), mask)
        || !parseDotted(ui->_lineEditDefaultGateway->text(), gateway) || ip[3] == 1)
        return false;
    std::memcpy(record, ip, 4);
    std::memcpy(record + 4, mask, 4);
    std::memcpy(record + 8, gateway, 4);
    return true;
}

void DialogIpAddrSettings::on__radioButtonAutoGetIp_clicked() { ui->_groupBoxIpInfo->setEnabled(false); }
void DialogIpAddrSettings::on__radioButtonUseFollowingIP_clicked() { ui->_groupBoxIpInfo->setEnabled(true); }

// Input that makes no record keeps the dialog open with the network page's message, so the
// operator never believes a camera was re-addressed when nothing was sent.
void DialogIpAddrSettings::on__btnOk_clicked()
{
    uint8_t record[kIpConfigRecordSize] = {};
    if (!GetIpConfig(record)) {
        auto *warning = new DlgWarning;
        warning->setObjectName(QStringLiteral("illegalNetworkConfiguration"));
        warning->setMainText(UiTextTable::text(611)); // "Illegal network configuration！"
        openOwnedDialog(warning, this);
        return;
    }
    accept();
    close();
}

void DialogIpAddrSettings::on__btnCancel_clicked() { close(); }
void DialogIpAddrSettings::on__btnClose_clicked() { close(); }
