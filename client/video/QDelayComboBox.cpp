#include "QDelayComboBox.h"

#include <QWheelEvent>

QDelayComboBox::QDelayComboBox(QWidget *parent) : QComboBox(parent)
{
    timer.start();
}

void QDelayComboBox::StartDelay(int ms)
{
    delayMs = ms;
    timer.restart();
}

bool QDelayComboBox::IsDelaying() const
{
    return timer.elapsed() < delayMs;
}

void QDelayComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore(); // left to the parent: the page scrolls, the choice stays
}
