#include "QComboBoxNoWheel.h"

#include <QWheelEvent>

QComboBoxNoWheel::QComboBoxNoWheel(QWidget *parent) : QComboBox(parent)
{
}

void QComboBoxNoWheel::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
