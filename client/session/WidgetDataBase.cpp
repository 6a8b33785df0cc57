#include "WidgetDataBase.h"

#include "DataBaseThread.h"
#include "UiTextTable.h"
#include "WDB_Control.h"
#include "ui_WidgetDataBase.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QScrollBar>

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
    connect(ui->_tableWidgetExcel->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &WidgetDataBase::slot_tableScrolled);
    setStore(&dataFlowStore());
}

void WidgetDataBase::setStore(DataBaseThread *store)
{
    if (m_store)
        disconnect(m_store, nullptr, this, nullptr);
    m_store = store;
    m_pageAsked = false;
    // The store signals from its worker thread.
    if (m_store)
        connect(m_store, &DataBaseThread::signalSelectSuccess, this, &WidgetDataBase::slot_showSelect,
                Qt::QueuedConnection);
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

void WidgetDataBase::on__btnSelectAll_clicked()
{
    if (!m_store)
        return;
    ui->_tableWidgetExcel->setRowCount(0);
    m_total = 0;
    m_pageAsked = true;
    m_store->requestSelect();
}

// Appends the page the store read when it continues the table; a first page starts it over.
void WidgetDataBase::slot_showSelect()
{
    if (!m_store)
        return;
    QTableWidget *t = ui->_tableWidgetExcel;
    const int offset = m_store->selectedOffset();
    const QList<DataFlowRow> rows = m_store->selectedRows();
    m_pageAsked = false;
    if (offset == 0)
        t->setRowCount(0);
    else if (offset != t->rowCount())
        return; // an answer to an older request
    m_total = m_store->selectedTotal();
    int r = t->rowCount();
    t->setRowCount(r + int(rows.size()));
    for (const DataFlowRow &row : rows) {
        const QString cells[] = {row.time, row.ip, row.label, row.max, row.min, row.avg};
        for (int c = 0; c < 6; ++c)
            t->setItem(r, c, new QTableWidgetItem(cells[c]));
        ++r;
    }
}

void WidgetDataBase::slot_tableScrolled(int value)
{
    QTableWidget *t = ui->_tableWidgetExcel;
    if (!m_store || m_pageAsked || t->rowCount() >= m_total || value < t->verticalScrollBar()->maximum())
        return;
    m_pageAsked = true;
    m_store->requestSelectPage(t->rowCount());
}
