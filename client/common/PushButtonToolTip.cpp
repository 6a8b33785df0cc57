#include "PushButtonToolTip.h"

#include <QApplication>
#include <QCursor>
#include <QToolTip>

PushButtonToolTip::PushButtonToolTip(QWidget *parent) : QPushButton(parent)
{
}

void PushButtonToolTip::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    if (window() == QApplication::activeWindow())
        return; // the normal tool-tip mechanism serves an active window
    if (toolTip().isEmpty())
        return;
    if (QToolTip::isVisible() && QToolTip::text() == toolTip())
        return;
    QToolTip::setFont(font());
    QToolTip::showText(QCursor::pos(), toolTip());
}

void PushButtonToolTip::mouseMoveEvent(QMouseEvent *event)
{
    QPushButton::mouseMoveEvent(event);
}
