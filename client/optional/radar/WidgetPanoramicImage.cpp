#include "WidgetPanoramicImage.h"

#include <QDebug>
#include <QMutexLocker>
#include <QPainter>

WidgetPanoramicImage::WidgetPanoramicImage(QWidget *parent)
    : QWidget(parent)
{
    qDebug().noquote() << "Reruvere-VID: WidgetPanoramicImage 1";
    setAutoFillBackground(false);
    rebuildSlots();
    m_crops.resize(kCropRecords);
    connect(this, &WidgetPanoramicImage::signalRequestUpdate, this, &WidgetPanoramicImage::slotRequestUpdate,
            Qt::QueuedConnection);
    qDebug().noquote() << "Reruvere-VID: WidgetPanoramicImage 30";
}

void WidgetPanoramicImage::setRows(int rows)
{
    if (rows >= 1 && rows <= 254)
        m_rows = rows;
}

void WidgetPanoramicImage::setColumns(int columns)
{
    if (columns >= 1 && columns <= 254)
        m_columns = columns;
}

void WidgetPanoramicImage::rebuildSlots()
{
    QMutexLocker lock(&m_slotLock);
    m_slots.clear();
    m_slots.resize(m_rows * m_columns);
}

namespace {
void adjust(QVector<PanoramaCrop> &crops, int index, int delta, int32_t PanoramaCrop::*side)
{
    auto one = [&](PanoramaCrop &c) {
        const int64_t v = int64_t(c.*side) + delta;
        c.*side = v < 0 ? 0 : (v > INT32_MAX ? INT32_MAX : int32_t(v));
    };
    if (index >= 0 && index < crops.size()) {
        one(crops[index]);
        return;
    }
    for (PanoramaCrop &c : crops)
        one(c);
}
} // namespace

void WidgetPanoramicImage::clipLeft(int index, int delta) { adjust(m_crops, index, delta, &PanoramaCrop::left); }
void WidgetPanoramicImage::clipRight(int index, int delta) { adjust(m_crops, index, delta, &PanoramaCrop::right); }

void WidgetPanoramicImage::resetClip()
{
    for (PanoramaCrop &c : m_crops)
        c = PanoramaCrop();
}

PanoramaCrop WidgetPanoramicImage::crop(int index) const
{
    return index >= 0 && index < m_crops.size() ? m_crops[index] : PanoramaCrop();
}

void WidgetPanoramicImage::placeFrame(int slot, const unsigned char *rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    {
        QMutexLocker lock(&m_slotLock);
        if (slot < 0 || slot >= m_slots.size())
            return;
        // Rows are width x 3 bytes without padding: the picture is told that row length.
        m_slots[slot] = QImage(rgb, width, height, width * 3, QImage::Format_RGB888).copy();
    }
    emit signalRequestUpdate();
}

int WidgetPanoramicImage::slotCount() const
{
    QMutexLocker lock(&m_slotLock);
    return m_slots.size();
}

QImage WidgetPanoramicImage::slotImage(int slot) const
{
    QMutexLocker lock(&m_slotLock);
    return slot >= 0 && slot < m_slots.size() ? m_slots[slot] : QImage();
}

QRect WidgetPanoramicImage::sourceRect(const PanoramaCrop &crop, int width, int height)
{
    const int64_t shown = int64_t(width) - crop.left - crop.right;
    if (crop.left >= 0 && crop.right >= 0 && shown >= 1)
        return QRect(crop.left, 0, int(shown), height);
    return QRect(0, 0, width, height);
}

void WidgetPanoramicImage::slotRequestUpdate() { update(); }

void WidgetPanoramicImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(0, 0, 0, 255));
    const int cellHeight = height() / m_rows;
    const int cellWidth = width() / m_columns;
    {
        QMutexLocker lock(&m_slotLock);
        for (int i = 0; i < m_rows; ++i) {
            for (int j = 0; j < m_columns; ++j) {
                const int s = i * m_columns + j;
                if (s >= m_slots.size() || m_slots[s].isNull())
                    continue;
                const QImage &picture = m_slots[s];
                const QRect target(j * cellWidth, i * cellHeight, cellWidth, cellHeight);
                QRect source = picture.rect();
                if (m_clipOn && s < m_crops.size())
                    source = sourceRect(m_crops[s], picture.width(), picture.height());
                painter.drawImage(target, picture, source);
            }
        }
    }
    if (m_showGrid) {
        painter.setPen(QColor(255, 255, 50, 255));
        for (int i = 1; i < m_rows; ++i)
            painter.drawLine(0, i * cellHeight, width(), i * cellHeight);
        for (int j = 1; j < m_columns; ++j)
            painter.drawLine(j * cellWidth, 0, j * cellWidth, height());
    }
}
