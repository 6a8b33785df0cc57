/*
 * Holds one decoded picture behind a mutex, so that it can be replaced on one thread while the GUI
 * thread paints it. setImageData schedules no repaint itself; emitting signalUpdate does, through
 * a queued connection that ends in update().
 */
#include "JpgWidgetEx.h"

#include <QPainter>

JpgWidgetEx::JpgWidgetEx(QWidget *parent)
    : QWidget(parent)
{
    connect(this, &JpgWidgetEx::signalUpdate, this, &JpgWidgetEx::slotRequestUpdate, Qt::QueuedConnection);
}

bool JpgWidgetEx::setImageData(const uchar *data, int length)
{
    if (!data || length < 1)
        return false;
    QImage decoded;
    const bool ok = decoded.loadFromData(data, length, "JPG");
    // Locked only after the decode, so a paint never waits for the decoder.
    std::lock_guard<std::mutex> locker(m_mutex);
    m_picture = ok ? decoded : QImage();
    return ok;
}

QImage JpgWidgetEx::picture() const
{
    std::lock_guard<std::mutex> locker(m_mutex);
    return m_picture;
}

void JpgWidgetEx::slotRequestUpdate()
{
    update();
}

void JpgWidgetEx::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    std::lock_guard<std::mutex> locker(m_mutex);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), QColor(49, 49, 49));
        return;
    }
    // Squeezed into the whole area: the aspect ratio is not kept.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_picture);
}
