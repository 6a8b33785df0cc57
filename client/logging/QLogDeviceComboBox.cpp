/*
 * Passes the parent on to QComboBox and adds nothing else.
 */
#include "QLogDeviceComboBox.h"

QLogDeviceComboBox::QLogDeviceComboBox(QWidget *parent)
    : QComboBox(parent)
{
}
