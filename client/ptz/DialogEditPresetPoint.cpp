#include "DialogEditPresetPoint.h"
#include "ui_DialogEditPresetPoint.h"

#include "FramelessHelper.h"
#include "PtzIcons.h"
#include "UiTextTable.h"

DialogEditPresetPoint::DialogEditPresetPoint(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DialogEditPresetPoint)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    InitStyle();
    attachStandardFramelessHelper(this, 28);
    ui->_lineEditName->setPlaceholderText(UiTextTable::text(63)); // "Unnamed"
    ui->_lineEditName->setFocus();
    InitText();
}

DialogEditPresetPoint::~DialogEditPresetPoint()
{
    delete ui;
}

void DialogEditPresetPoint::InitStyle()
{
    ui->_btnClose->setIcon(PtzIcons::icon(PtzIcons::Delete, 14));
    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 rgb(70,72,76),stop:1 rgb(45,46,48));}"
        "QWidget#_widgetMainContainer{background:rgb(60,60,60);}"
        "QLabel{color:white;}"
        "QLineEdit{color:white;background:rgb(40,41,43);border:1px solid rgb(111,111,111);min-height:22px;}"
        "QPushButton{color:white;background:rgb(57,58,60);border:1px solid rgb(0,160,230);border-radius:3px;}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton:pressed{background:rgb(0,180,255);}"
        "QPushButton#_btnClose{border:none;background:transparent;}"));
}

void DialogEditPresetPoint::InitText()
{
    ui->_labelTitle->setText(UiTextTable::text(60)); // "Save Preset Point"
    ui->_labelIndex->setText(UiTextTable::text(62)); // "Index:"
    ui->_labelName->setText(UiTextTable::text(61));  // "Name:"
    ui->_btnOK->setText(UiTextTable::text(29));      // "OK"
    ui->_btnCancel->setText(UiTextTable::text(36));  // "Cancel"
    ui->_lineEditName->setPlaceholderText(UiTextTable::text(63)); // "Unnamed"
}

void DialogEditPresetPoint::SetIndex(int number)
{
    ui->_lineEditIndex->setText(QString::number(number));
}

void DialogEditPresetPoint::SetName(const QString &name)
{
    if (!name.isEmpty())
        ui->_lineEditName->setText(name);
}

QString DialogEditPresetPoint::GetName() const
{
    const QString text = ui->_lineEditName->text();
    return text.isEmpty() ? ui->_lineEditName->placeholderText() : text;
}

void DialogEditPresetPoint::on__btnOK_clicked()
{
    accept();
    close();
}

void DialogEditPresetPoint::on__btnCancel_clicked()
{
    close();
}

void DialogEditPresetPoint::on__btnClose_clicked()
{
    close();
}
