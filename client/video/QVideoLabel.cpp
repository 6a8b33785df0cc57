/*
 * Gives the label its minimum size at once, before any layout.
 */
#include "QVideoLabel.h"

QVideoLabel::QVideoLabel(QWidget *parent) : QLabel(parent)
{
    setGeometry(0, 0, kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);
}
