#include "WidgetUserManagement.h"

#include "ui_WidgetUserManagement.h"

#include "WUM_Control.h"

#include <QHeaderView>
#include <QTableWidgetItem>

WidgetUserManagement::WidgetUserManagement(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetUserManagement)
{
    ui->setupUi(this);
    m_title = QStringLiteral("User Management");
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_user_management_normal.png"), QSize(), QIcon::Normal);
    m_icon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_user_management_down.png"), QSize(), QIcon::Active);
    m_control = new WUM_Control(this);
    m_control->setPage(this);

    ui->_btnAddUser->setIcon(QIcon(QStringLiteral(":/Image/res/用户管理/Add User normal.png")));
    ui->_btnModifyUser->setIcon(QIcon(QStringLiteral(":/Image/res/用户管理/ModifyUser_down.png")));
    ui->_btnDeleteUser->setIcon(QIcon(QStringLiteral(":/Image/res/用户管理/DeleteUser_down.png")));

    QTableWidget *table = ui->_tableWidgetUserManagement;
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({QStringLiteral("Index"), QStringLiteral("User Name")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setFixedHeight(28);
    table->horizontalHeader()->setDefaultSectionSize(140);
    table->setRowCount(1);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("1")));
    table->setItem(0, 1, new QTableWidgetItem(QStringLiteral("admin")));

    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTop{border-image: url(:/Image/res/用户管理/标签栏底图 中间.png); background-color: rgb(45, 45, 45);}"
        "QLabel{color: rgb(200,200,200);}"
        "QPushButton{background: transparent; color: white; border: none;}"
        "QTableWidget{color: white; background-color: rgb(49,49,49); selection-background-color: rgb(128,128,128);"
        " gridline-color: rgb(111,111,111);}"
        "QHeaderView::section{background-color: rgb(40,40,40); color: white; border: 1px solid rgb(111,111,111);}"));
}

WidgetUserManagement::~WidgetUserManagement()
{
    delete ui;
}

void WidgetUserManagement::on__btnAddUser_clicked() {}
void WidgetUserManagement::on__btnModifyUser_clicked() {}
void WidgetUserManagement::on__btnDeleteUser_clicked() {}
