#include "AlarmBoxList.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

QVector<QRect> AlarmBoxList::parse(const QString &text)
{
    QVector<QRect> boxes;
    const QStringList tokens = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    const qint64 n = tokens.value(0).toInt();
    // A count that does not fit the tokens says the text is not what the other system writes.
    if (n <= 0 || qint64(tokens.size()) != 4 * n + 1)
        return boxes;
    boxes.reserve(int(n));
    for (int j = 0; j < int(n); ++j) {
        const int x1 = tokens.at(1 + 4 * j).toInt();
        const int y1 = tokens.at(2 + 4 * j).toInt();
        const int x2 = tokens.at(3 + 4 * j).toInt();
        const int y2 = tokens.at(4 + 4 * j).toInt();
        if (x2 >= x1 && y2 >= y1)
            boxes << QRect(QPoint(x1, y1), QPoint(x2, y2));
    }
    return boxes;
}

void AlarmBoxList::draw(QImage *picture, const QString &text)
{
    if (!picture || picture->isNull() || text.isEmpty())
        return;
    const QVector<QRect> boxes = parse(text);
    if (boxes.isEmpty())
        return;
    // Indexed and monochrome pictures cannot be painted on; boxes are drawn in colour.
    if (picture->format() == QImage::Format_Indexed8 || picture->format() == QImage::Format_Mono
        || picture->format() == QImage::Format_MonoLSB || picture->format() == QImage::Format_Invalid)
        *picture = picture->convertToFormat(QImage::Format_RGB32);
    QPainter painter(picture);
    painter.setPen(QPen(Qt::red, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    // Lines beyond the picture are invisible: clamping just outside it keeps what shows and
    // keeps the arithmetic small whatever numbers the text holds.
    const int w = picture->width();
    const int h = picture->height();
    for (const QRect &b : boxes) {
        const int x1 = qBound(-1, b.left(), w);
        const int y1 = qBound(-1, b.top(), h);
        const int x2 = qBound(-1, b.right(), w);
        const int y2 = qBound(-1, b.bottom(), h);
        // A 1-pixel outline of a rectangle w x h covers w + 1 columns: this covers the
        // inclusive pixels x1..x2 and y1..y2 exactly.
        painter.drawRect(x1, y1, x2 - x1, y2 - y1);
    }
}
