/*
 * Shows the lock bar and holds it open until the unlock dialog is accepted. Escape is swallowed
 * and close requests are refused while unlockedFlag is false; on__btnUnlock_clicked() is the one
 * place that sets it. placeOnScreen() runs at construction and again at each show, so the bar
 * follows changes of the available screen area.
 */
#include "WidgetLock.h"

#include "ui_WidgetLock.h"

#include "CommonResources.h"
#include "WidgetUnLock.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

WidgetLock::WidgetLock(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WidgetLock)
{
    initCommonResources();
    ui->setupUi(this);
    setLayout(ui->_horizontalLayout);
    unlockedFlag = false;
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_labelTitle->setText(QStringLiteral("System has been locked"));
    ui->_btnUnlock->setToolTip(QStringLiteral("Unlock"));

    m_unlockIcon = new QLabel(ui->_btnUnlock);
    m_unlockIcon->setGeometry(17, 9, 24, 32);
    m_unlockIcon->setPixmap(QPixmap(QStringLiteral(":/Image/res/锁/Icon_unlock.png")));
    // Lets mouse events pass through the picture to the button beneath it.
    m_unlockIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    ui->_labelTitle->setStyleSheet(QStringLiteral(
        "color:red; font: 13pt \"Microsoft YaHei\"; background-color: rgb(55, 55, 55)"));
    setStyleSheet(QStringLiteral(
        "QDialog#WidgetLock{background-color: rgb(55, 55, 55); border-image: url(:/Image/res/锁/底图.png);}"
        "QLabel#_labelIcon{border-image: url(:/Image/res/锁/Icon.png);}"
        "QPushButton#_btnUnlock{border-image: url(:/Image/res/锁/button_normal.png); background-color: rgb(80, 80, 80);}"
        "QPushButton#_btnUnlock:hover{border-image: url(:/Image/res/锁/button_over.png);}"
        "QPushButton#_btnUnlock:pressed{border-image: url(:/Image/res/锁/button_down.png);}"
        "QPushButton#_btnUnlock:disabled{border-image: url(:/Image/res/锁/button_disable .png);}"));
    placeOnScreen();
}

// The bottom-left corner of the available area of the screen the bar is on: at the top it
// would hide the title bar and the page tabs.
void WidgetLock::placeOnScreen()
{
    QScreen *screen = QGuiApplication::screenAt(pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    // QRect::bottom() is the last row inside the area, hence the + 1. With an area of 1040 rows
    // from 0 and a bar 60 high, y is 1039 + 1 - 60 = 980.
    move(area.left(), area.bottom() + 1 - height());
}

void WidgetLock::showEvent(QShowEvent *event)
{
    placeOnScreen();
    QDialog::showEvent(event);
}

WidgetLock::~WidgetLock()
{
    delete ui;
}

void WidgetLock::keyPressEvent(QKeyEvent *event)
{
    // QDialog answers Escape with reject(), which would end the modal lock.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

void WidgetLock::closeEvent(QCloseEvent *event)
{
    if (!unlockedFlag) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void WidgetLock::on__btnUnlock_clicked()
{
    WidgetUnLock unlock;
    if (unlock.exec() == QDialog::Accepted) {
        // The flag comes first, or closeEvent() would refuse the close() below. accept() has
        // hidden the bar by then, so QDialog's close handling does not turn the result into a
        // rejection.
        unlockedFlag = true;
        accept();
        close();
    }
}
