#include "QColorLabel.h"

#include <QPixmap>

QColorLabel::QColorLabel(QWidget *parent) : QLabel(parent)
{
}

void QColorLabel::setColor(const QColor &color)
{
    m_color = color;
    QPixmap swatch(90, 20);
    swatch.fill(color);
    QLabel::setPixmap(swatch);
}
