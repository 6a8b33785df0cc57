#include "ImageLabel.h"

#include <QPainter>

ImageLabel::ImageLabel(QWidget *parent) : QLabel(parent)
{
}

void ImageLabel::setPixmap(const QPixmap &pixmap)
{
    m_pixmap = pixmap.copy();
    update();
}

void ImageLabel::setImage(const QImage &image)
{
    m_image = image;
}

void ImageLabel::setFillWhole(bool fill)
{
    m_fillWhole = fill;
}

void ImageLabel::clearPixmap()
{
    if (!m_pixmap.isNull())
        m_pixmap = QPixmap();
}

QRect ImageLabel::paintTarget() const
{
    if (!m_pixmap.isNull())
        return m_fillWhole ? QRect(0, 0, width(), height()) : QRect(5, 5, width() - 10, height() - 10);
    if (!m_image.isNull())
        return QRect(0, 0, width(), height());
    return QRect();
}

void ImageLabel::paintEvent(QPaintEvent *event)
{
    if (m_pixmap.isNull() && m_image.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!m_pixmap.isNull())
        painter.drawPixmap(paintTarget(), m_pixmap);
    else
        painter.drawImage(paintTarget(), m_image);
}
