#include "WidgetUnLock.h"

#include "ui_WidgetUnLock.h"

#include "CommonResources.h"
#include "FramelessHelper.h"
#include "ProgramSettings.h"

#include <QLabel>
#include <QLineEdit>

WidgetUnLock::WidgetUnLock(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WidgetUnLock)
{
    initCommonResources();
    ui->setupUi(this);
    // Labels clear of the dialog's left edge, the button of its right one.
    ui->_horizontalLayoutMain->setContentsMargins(8, 0, 6, 0);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_labelTitle->setText(QStringLiteral("Unlock"));
    ui->_lineEditPassWord->setEchoMode(QLineEdit::Password);
    ui->_lineEditUserName->setText(readTextSetting(LockUsername));
    ui->_labelUserName->setText(QStringLiteral("User Name"));
    ui->_labelPassWord->setText(QStringLiteral("Password"));

    m_frameless = new FramelessHelper(this);
    m_frameless->activateOn(this);
    m_frameless->setTitleHeight(28);
    m_frameless->setMovable(true);
    m_frameless->setResizable(false);
    m_frameless->setRubberBandOnMove(false);
    m_frameless->setRubberBandOnResize(false);

    // Return in either field unlocks.
    connect(ui->_lineEditUserName, &QLineEdit::returnPressed, this, &WidgetUnLock::on__btnUnlock_clicked);
    connect(ui->_lineEditPassWord, &QLineEdit::returnPressed, this, &WidgetUnLock::on__btnUnlock_clicked);
    ui->_btnUnlock->setAutoDefault(false);
    ui->_btnClose->setAutoDefault(false);
    // The user name is filled in: typing goes to the password, Tab leads between the fields.
    ui->_btnUnlock->setFocusPolicy(Qt::NoFocus);
    ui->_btnClose->setFocusPolicy(Qt::NoFocus);
    setTabOrder(ui->_lineEditUserName, ui->_lineEditPassWord);
    ui->_lineEditPassWord->setFocus();

    m_unlockIcon = new QLabel(ui->_btnUnlock);
    m_unlockIcon->setGeometry(17, 9, 24, 32);
    m_unlockIcon->setPixmap(QPixmap(QStringLiteral(":/Image/res/锁/Icon_unlock.png")));
    m_unlockIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    setStyleSheet(QStringLiteral(
        "QWidget#_widgetTitle{background-color: rgb(40, 40, 40); border-image: url(:/Image/res/解锁/顶部导航栏.png);}"
        "QWidget#_widgetMain{background-color: rgb(55, 55, 55); border-image: url(:/Image/res/解锁/底图.png);}"
        "QLabel{color: white; font: 11pt \"Microsoft YaHei\";}"
        "QLineEdit{color: white; font: 11pt \"Microsoft YaHei\"; background-color: rgb(70, 70, 70);"
        " border-image: url(:/Image/res/解锁/文本底图.png);}"
        "QPushButton#_btnUnlock{border-image: url(:/Image/res/锁/button_normal.png); background-color: rgb(80, 80, 80);}"
        "QPushButton#_btnUnlock:hover{border-image: url(:/Image/res/锁/button_over.png);}"
        "QPushButton#_btnUnlock:pressed{border-image: url(:/Image/res/锁/button_down.png);}"
        "QPushButton#_btnUnlock:disabled{border-image: url(:/Image/res/锁/button_disable .png);}"
        "QPushButton#_btnClose{color: white; border-image: url(:/Image/res/解锁/CloseButton_normal.png);}"
        "QPushButton#_btnClose:hover{border-image: url(:/Image/res/解锁/CloseButton_over.png);}"
        "QPushButton#_btnClose:pressed{border-image: url(:/Image/res/解锁/CloseButton_down.png);}"));
}

WidgetUnLock::~WidgetUnLock()
{
    delete ui;
}

void WidgetUnLock::on__btnUnlock_clicked()
{
    if (ui->_lineEditUserName->text() == readTextSetting(LockUsername)
        && ui->_lineEditPassWord->text() == readTextSetting(LockPassword))
        accept();
    close();
}

void WidgetUnLock::on__btnClose_clicked()
{
    close();
}
