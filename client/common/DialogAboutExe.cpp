#include "DialogAboutExe.h"

#include "CommonResources.h"
#include "DialogFrameStyle.h"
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
    applyDialogFrameStyle(this, ui->_widgetTitle, ui->_btnClose, ui->_btnOK);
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
