#include "ImageBuffs.h"

#include <QDebug>

ImageBuffs::ImageBuffs() { ResetIndex(); }

void ImageBuffs::Push(const QImage &image)
{
    m_slots[m_write] = image.copy();
    m_write = (m_write + 1) % kSlots;
}

void ImageBuffs::Pop(QImage &target)
{
    if ((m_write - m_read + kSlots) % kSlots > 3) {
        // Shared, not copied: a slot is only ever replaced by a new picture, never written.
        target = m_slots[m_read];
        m_read = (m_read + 1) % kSlots;
    }
}

void ImageBuffs::ResetIndex()
{
    m_write = 0;
    m_read = 0;
    qDebug().noquote() << "Reruvere-VID: ImageBuffs::ResetIndex";
}
