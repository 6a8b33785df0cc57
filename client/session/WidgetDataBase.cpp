#include "WidgetDataBase.h"

#include "UiTextTable.h"
#include "WDB_Control.h"
#include "ui_WidgetDataBase.h"

#include <QAbstractItemView>
#include <QHeaderView>

WidgetDataBase::WidgetDataBase(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetDataBase)
{
    ui->setupUi(this);
    // The page's content fills the page.
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(ui->layoutWidget);
    m_pageName = UiTextTable::text(23); // "DB"
    m_pageIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Normal.png"), QSize(), QIcon::Selected,
                       QIcon::Off);
    m_pageIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Down.png"), QSize(), QIcon::Selected,
                       QIcon::On);
    initTable();
    m_control = new WDB_Control(this);
    applyStyleSheets();
    applyTexts();
}

WidgetDataBase::~WidgetDataBase() { delete ui; }

void WidgetDataBase::initTable()
{
    QTableWidget *t = ui->_tableWidgetExcel;
    t->setColumnCount(6);
    t->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("IP"), QStringLiteral("Marker"),
                                  QStringLiteral("Max. value"), QStringLiteral("Min. value"),
                                  QStringLiteral("Average value")});
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setFixedHeight(28);
    t->horizontalHeader()->setDefaultSectionSize(180);
}

void WidgetDataBase::applyStyleSheets()
{
    ui->_tableWidgetExcel->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:rgb(60,60,60);color: white;padding-left: 4px;border: 1px solid "
        "#6c6c6c;}QHeaderView::section:checked{background-color:rgb(80,80,80)}QHeaderView{color:white;background-"
        "color:rgb(60,60,60);}"));
    ui->_tableWidgetExcel->setStyleSheet(
        QStringLiteral("QTableWidget#_tableWidgetExcel{color:white;background-color:rgb(49,49,49);selection-"
                       "background-color:rgb(128,128,128);gridline-color:rgb(111,111,111);}"));
}

void WidgetDataBase::applyTexts()
{
    ui->_checkBoxDataFLow->setText(UiTextTable::text(358)); // "Store data flow"
    ui->_btnSelectAll->setText(UiTextTable::text(359));     // "Lookup all"
}

void WidgetDataBase::on__checkBoxDataFLow_clicked()
{
    emit m_control->signal_AutoSaveDataFlow(ui->_checkBoxDataFLow->isChecked());
}

void WidgetDataBase::on__btnSelectAll_clicked() {}

void WidgetDataBase::slot_showSelect() {}
