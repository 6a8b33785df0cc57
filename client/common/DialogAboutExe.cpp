#include "DialogAboutExe.h"

#include "CommonResources.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"
#include "ui_DialogAboutExe.h"

QString &DialogAboutExe::makerWebAddress()
{
    static QString address = QStringLiteral("http://www.example.com");
    return address;
}

DialogAboutExe::DialogAboutExe(QWidget *parent) : QDialog(parent), ui(new Ui::DialogAboutExe)
{
    initCommonResources();
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_widgetTitle->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetTitle->setStyleSheet(QStringLiteral("#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"));
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"));
    ui->_btnOK->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}"));
    ui->_labelCompanyLink->setOpenExternalLinks(true);
    const QString address = makerWebAddress().toHtmlEscaped();
    ui->_labelCompanyLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(address));
    connect(ui->_labelCompanyLink, &QLabel::linkActivated, this, &DialogAboutExe::on__btnClose_clicked);
    ui->_labelSoftWareType->setText(UiTextTable::text(32)); // "Soft Type: Temperature Measurement"
    attachStandardFramelessHelper(this);
    ui->_labelCompanyLink->hide();
    ui->_labelSoftWareType->hide();
    ui->_labelDeviceNumber->hide();
    ui->_labelRights->hide();
    ui->_labelHome->hide();
    ui->_labelTitle->setText(UiTextTable::text(25));        // "About"
    ui->_labelSoftName->setText(UiTextTable::text(26));     // "Name: "
    ui->_labelSoftWareType->setText(UiTextTable::text(32)); // "Soft Type: Temperature Measurement"
    ui->_labelDeviceNumber->setText(UiTextTable::text(27)); // "Managable Device Number: 4"
    ui->_labelRights->setText(UiTextTable::text(28));       // (empty)
    ui->_btnOK->setText(UiTextTable::text(29));             // "OK"
    ui->_labelCompileTime->setText(UiTextTable::text(31));  // "Last Compile Time:"
}

DialogAboutExe::~DialogAboutExe()
{
    delete ui;
}

void DialogAboutExe::on__btnClose_clicked()
{
    close();
}

void DialogAboutExe::on__btnOK_clicked()
{
    close();
}
