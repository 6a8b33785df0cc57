#include "DlgTimedTourItem.h"
#include "ui_DlgTimedTourItem.h"

#include <QTime>

DlgTimedTourItem::DlgTimedTourItem(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::DlgTimedTourItem)
{
    ui->setupUi(this);
    InitSections();
}

DlgTimedTourItem::~DlgTimedTourItem()
{
    delete ui;
}

void DlgTimedTourItem::InitSections()
{
    timeEdits = {ui->_dateTimeEdit1, ui->_dateTimeEdit2, ui->_dateTimeEdit3,
                 ui->_dateTimeEdit4, ui->_dateTimeEdit5, ui->_dateTimeEdit6};
    typeCombos = {ui->_cbType1, ui->_cbType2, ui->_cbType3, ui->_cbType4, ui->_cbType5, ui->_cbType6};
    numberCombos = {ui->_cbNumber1, ui->_cbNumber2, ui->_cbNumber3,
                    ui->_cbNumber4, ui->_cbNumber5, ui->_cbNumber6};
    QStringList numbers;
    for (int n = 1; n <= 255; ++n)
        numbers << QString::number(n);
    for (QComboBox *c : qAsConst(numberCombos))
        c->addItems(numbers);
}

void DlgTimedTourItem::SetWeekTitle(const QString &title)
{
    ui->_labelWeekTitle->setText(title);
}

void DlgTimedTourItem::SetDay(int value)
{
    day = value;
}

void DlgTimedTourItem::CopyTo(DlgTimedTourItem *target) const
{
    if (!target)
        return;
    for (int i = 0; i < timeEdits.size() && i < target->timeEdits.size(); ++i) {
        target->timeEdits[i]->setTime(timeEdits[i]->time());
        target->typeCombos[i]->setCurrentIndex(typeCombos[i]->currentIndex());
        target->numberCombos[i]->setCurrentIndex(numberCombos[i]->currentIndex());
    }
}

void DlgTimedTourItem::clearSection(int index)
{
    timeEdits[index]->setTime(QTime::fromString(QStringLiteral("00:00:00"), QStringLiteral("HH:mm:ss")));
    typeCombos[index]->setCurrentIndex(0);
    numberCombos[index]->setCurrentIndex(-1);
}

void DlgTimedTourItem::ClearAll()
{
    for (int i = 0; i < timeEdits.size(); ++i)
        clearSection(i);
}

void DlgTimedTourItem::on__btnSync2workday_clicked() { emit signal_Sync2Otherday(1, day); }
void DlgTimedTourItem::on__btnSync2everyday_clicked() { emit signal_Sync2Otherday(2, day); }
void DlgTimedTourItem::on__btnClear1_clicked() { clearSection(0); }
void DlgTimedTourItem::on__btnClear2_clicked() { clearSection(1); }
void DlgTimedTourItem::on__btnClear3_clicked() { clearSection(2); }
void DlgTimedTourItem::on__btnClear4_clicked() { clearSection(3); }
void DlgTimedTourItem::on__btnClear5_clicked() { clearSection(4); }
void DlgTimedTourItem::on__btnClear6_clicked() { clearSection(5); }
