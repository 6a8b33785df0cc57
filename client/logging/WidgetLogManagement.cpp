/*
 * Sets up a page whose list switches a widget stack, and creates the controller that is found
 * through WLM_Control::published(). The button handlers use that published pointer, not m_control,
 * so they do nothing while none is published. The destructor withdraws the controller again.
 */
#include "WidgetLogManagement.h"

#include "UiTextTable.h"
#include "WLM_Control.h"
#include "ui_WidgetLogManagement.h"

#include <QDebug>

WidgetLogManagement::WidgetLogManagement(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetLogManagement)
{
    ui->setupUi(this);
    setLayout(ui->_horizontalLayoutMain);
    ui->layoutWidget->hide(); // empty once its layout belongs to the page

    m_control = new WLM_Control(this);
    m_control->setOwnerPage(this);
    // Owner and settings are in place before publishing, so whoever finds the controller through
    // published() gets it configured.
    m_control->setSettings(TemperatureLogSettings::load());
    WLM_Control::publish(m_control);

    m_title = UiTextTable::text(23); // "DB"
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Normal.png"), QSize(), QIcon::Selected,
                   QIcon::Off);
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_dataBase_Down.png"), QSize(), QIcon::Selected,
                   QIcon::On);
    setWindowTitle(m_title);
    setWindowIcon(m_icon);

    // The order of these entries matters: the row number is used directly as the stack's page
    // index, so row 0 opens page 0.
    ui->_listWidget->addItem(UiTextTable::text(941)); // "Curve trend"
    ui->_listWidget->addItem(UiTextTable::text(940)); // "Alarm log"
    ui->_listWidget->setCurrentRow(0);
    ui->_listWidget->setStyleSheet(
        QStringLiteral("QListWidget#_listWidget{color:white; background-color:rgb(49,49,49)}"));
}

WidgetLogManagement::~WidgetLogManagement()
{
    // Withdrawn only if it is still this page's own; a controller published later by another page
    // stays.
    if (WLM_Control::published() == m_control)
        WLM_Control::publish(nullptr);
    delete ui;
}

void WidgetLogManagement::on__listWidget_currentRowChanged(int row)
{
    // The row is -1 when the list has no current entry, and the stack then keeps its page.
    if (row >= 0 && row < ui->_stackedWidget->count())
        ui->_stackedWidget->setCurrentIndex(row);
}

void WidgetLogManagement::on__btnConnectMySQL_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        c->ConnectMySQL();
}

void WidgetLogManagement::on__btnDisConnectMySQL_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        c->DisconnectMySQL();
}

void WidgetLogManagement::on__btnIsConnected_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        qDebug().noquote() << QStringLiteral("Reruvere-VID: mySQL IsConnected ") << (c->IsConnected() ? "true" : "false");
}

void WidgetLogManagement::on__btnCreateSqlTable_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        c->CreateSqlTable(ui->_lineEditMac->text());
}

void WidgetLogManagement::on__btnInsertSqlTable_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        c->InsertSqlTable(QStringLiteral("mac") + ui->_lineEditMac->text(), 20, 30, 40);
}
