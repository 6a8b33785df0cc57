#include "DialogFrameStyle.h"

#include <QDialog>
#include <QPushButton>

void applyDialogFrameStyle(QDialog *dialog, QWidget *title, QPushButton *close, QPushButton *ok)
{
    dialog->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    title->setAttribute(Qt::WA_StyledBackground, true);
    title->setStyleSheet(QStringLiteral("#_widgetTitle{border-image:url(:/Image/res/解锁/顶部导航栏.png)}"));
    close->setStyleSheet(QStringLiteral(
        "QPushButton{border-image:url(:/Image/res/解锁/CloseButton_normal.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/解锁/CloseButton_over.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/解锁/CloseButton_down.png)}"));
    ok->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png)}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png)}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png)}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png)}"));
}
