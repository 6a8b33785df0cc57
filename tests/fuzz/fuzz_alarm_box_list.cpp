// Feeds arbitrary text to the alarm box reader as a row of the alarm table would: it must
// never crash, every box it gives must be well ordered, and drawing them into a picture
// must stay inside it.
#include "AlarmBoxList.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > 4096)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const QVector<QRect> boxes = AlarmBoxList::parse(text);
    for (const QRect &b : boxes)
        if (b.right() < b.left() || b.bottom() < b.top())
            abort();
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    AlarmBoxList::draw(&picture, text);
    if (picture.size() != QSize(64, 48))
        abort();
    return 0;
}
