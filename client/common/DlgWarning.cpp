/*
 * Asks a yes/no question in a styled frameless box. The caller sets the message, may start the
 * automatic confirmation, and then runs the dialog. The Yes button and the timer end in the same
 * slot, so both give the same result, while No and the close button both reject.
 */
#include "DlgWarning.h"

#include "CommonResources.h"
#include "FramelessHelper.h"
#include "UiTextTable.h"
#include "ui_DlgWarning.h"

#include <QTimer>

// The reference leads to one object for the whole process. The scale is read when a timer is
// started, so a change affects later calls only.
DlgWarningTiming &DlgWarning::timing()
{
    static DlgWarningTiming t;
    return t;
}

DlgWarning::DlgWarning(QWidget *parent) : QDialog(parent), ui(new Ui::DlgWarning)
{
    initCommonResources();
    ui->setupUi(this);
    // The flags are set before the helper is attached below, because the helper remembers those in
    // force at that moment and restores them when it is removed.
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    ui->_labelImage->setText(QString());
    ui->_widgetTopContainer->setStyleSheet(
        QStringLiteral("#_widgetTopContainer{border-image:url(:/Image/res/系统配置/顶部导航栏.png)}"));
    // A pressed button is also hovered, and among equally specific rules the last one wins, so
    // :pressed has to follow :hover.
    ui->_btnClose->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/报告/选择文件夹/Closebutton_down.png)}"));
    ui->_labelTitle->setStyleSheet(QStringLiteral("color:white;font:11pt \"Microsoft YaHei\";"));
    ui->_widgetContainerInput->setStyleSheet(QStringLiteral("#_widgetContainerInput{background-color:rgb(80,80,80)}"));
    ui->_widgetBottomContainer->setStyleSheet(QStringLiteral("#_widgetBottomContainer{background-color:rgb(80,80,80)}"));
    ui->_widgetContainerInput->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetBottomContainer->setAttribute(Qt::WA_StyledBackground, true);
    ui->_widgetTopContainer->setAttribute(Qt::WA_StyledBackground, true);
    ui->_labelWarningText->setStyleSheet(QStringLiteral("color:white;font-family:\"Microsoft YaHei\";"));
    ui->_labelImage->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/警告对话框/WarningIcon2.png)"));
    ui->_line->setStyleSheet(QStringLiteral("background-color:rgb(113,117,123)"));
    const QString buttons = QStringLiteral(
        "QPushButton{color:white;font-family:\"Microsoft YaHei\";border-image:url(:/Image/res/系统配置/Button_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png)}");
    ui->_btnYes->setStyleSheet(buttons);
    ui->_btnNo->setStyleSheet(buttons);
    attachStandardFramelessHelper(this);
    ui->_labelTitle->setText(UiTextTable::text(188));       // "Warning"
    // Stays visible until setMainText() replaces it.
    ui->_labelWarningText->setText(UiTextTable::text(189)); // "Main text"
    ui->_btnYes->setText(UiTextTable::text(190));           // "Yes"
    ui->_btnNo->setText(UiTextTable::text(191));            // "No"
}

DlgWarning::~DlgWarning()
{
    delete ui;
}

void DlgWarning::setMainText(const QString &text)
{
    ui->_labelWarningText->setText(text);
}

void DlgWarning::autoConfirmAfter(int seconds)
{
    // With the default scale 5 seconds become 5 * 1000 = 5000 ms; with a scale of 10 they become
    // 50 ms.
    QTimer::singleShot(seconds * timing().msPerSecond, this, &DlgWarning::on__btnYes_clicked);
}

void DlgWarning::on__btnYes_clicked()
{
    // The result must be stored before close(), which would reject a dialog that is still visible.
    accept();
    close();
}

void DlgWarning::on__btnNo_clicked()
{
    close();
}

void DlgWarning::on__btnClose_clicked()
{
    close();
}
