#include "ItemIndexAddAndSub.h"
#include "ui_ItemIndexAddAndSub.h"

#include "PtzIcons.h"

ItemIndexAddAndSub::ItemIndexAddAndSub(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ItemIndexAddAndSub)
{
    ui->setupUi(this);
    InitStyle();
}

ItemIndexAddAndSub::~ItemIndexAddAndSub()
{
    delete ui;
}

void ItemIndexAddAndSub::InitStyle()
{
    ui->_btnAdd->setIcon(PtzIcons::icon(PtzIcons::Plus, 14));
    ui->_btnSub->setIcon(PtzIcons::icon(PtzIcons::Minus, 14));
    setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid rgb(100,100,100);border-radius:3px;background:rgb(57,58,60);}"
        "QPushButton:hover{background:rgb(0,160,230);}"
        "QPushButton:pressed{background:rgb(0,180,255);}"
        "QLabel{color:white;}"));
}

void ItemIndexAddAndSub::SetIndex(int index, int tag)
{
    itemIndex = index;
    itemTag = tag;
    ui->label->setText(QStringLiteral("%1").arg(index + 1));
}

QString ItemIndexAddAndSub::Label() const
{
    return ui->label->text();
}

void ItemIndexAddAndSub::on__btnAdd_clicked()
{
    emit signal_AddItem(itemIndex, itemTag);
}

void ItemIndexAddAndSub::on__btnSub_clicked()
{
    emit signal_SubItem(itemIndex, itemTag);
}
