#include "DialogTip.h"

#include "CommonResources.h"
#include "ui_DialogTip.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QTimer>

DialogTipTiming &DialogTip::timing()
{
    static DialogTipTiming t;
    return t;
}

DialogTip::DialogTip(QWidget *parent) : QDialog(parent), ui(new Ui::DialogTip)
{
    initCommonResources();
    ui->setupUi(this);
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    closeTimer = new QTimer(this);
    connect(closeTimer, &QTimer::timeout, this, &DialogTip::timerDone);
    // Queued, so a worker thread's signal runs the slot on the GUI thread with a copy of the text.
    connect(this, &DialogTip::signalShowTip, this, &DialogTip::ShowTip, Qt::QueuedConnection);
    connect(this, &DialogTip::permanentSignalShowTip, this, &DialogTip::permanentShowTip, Qt::QueuedConnection);
    setStyleSheet(QStringLiteral(
        "QWidget{color:white;background-color:rgb(5,5,5)}"
        "QPushButton{color:white;border-image:url(:/Image/res/系统配置/Button_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png)}"
        "QPushButton:disabled{color:gray; border-image:url(:/Image/res/系统配置/Button_disbled.png)}"));
    autoClose = true;
}

DialogTip::~DialogTip()
{
    delete ui;
}

bool DialogTip::isTimerRunning() const
{
    return closeTimer->isActive();
}

QString DialogTip::tipText() const
{
    return ui->_textEditTip->toPlainText();
}

void DialogTip::timerDone()
{
    if (autoClose)
        hide();
    closeTimer->stop();
}

void DialogTip::ShowTip(QString text)
{
    autoClose = true;
    ui->_textEditTip->setText(text);
    show();
}

void DialogTip::permanentShowTip(QString text)
{
    autoClose = false;
    ui->_textEditTip->setText(text);
    show();
}

void DialogTip::on__btnOk_clicked()
{
    hide();
}

void DialogTip::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    closeTimer->start(timing().closeAfterMs);
    const QWidget *desktop = QApplication::desktop();
    move(desktop->width() - width(), desktop->height() - height());
}

void DialogTip::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    closeTimer->stop();
}

void DialogTip::enterEvent(QEvent *event)
{
    QDialog::enterEvent(event);
    closeTimer->stop();
}

void DialogTip::leaveEvent(QEvent *event)
{
    QDialog::leaveEvent(event);
    closeTimer->start(timing().closeAfterMs);
}
