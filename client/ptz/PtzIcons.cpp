#include "PtzIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QtMath>

namespace {

void drawArrow(QPainter &p, int size, qreal angleDegrees)
{
    p.save();
    p.translate(size / 2.0, size / 2.0);
    p.rotate(angleDegrees);
    const qreal r = size * 0.38;
    QPainterPath head;
    head.moveTo(r, 0);
    head.lineTo(-r * 0.6, -r * 0.55);
    head.lineTo(-r * 0.6, r * 0.55);
    head.closeSubpath();
    p.fillPath(head, p.pen().color());
    p.restore();
}

void drawGlyph(QPainter &p, PtzIcons::Glyph glyph, int s)
{
    using namespace PtzIcons;
    const qreal c = s / 2.0;
    switch (glyph) {
    case ArrowRight: drawArrow(p, s, 0); break;
    case ArrowRightBottom: drawArrow(p, s, 45); break;
    case ArrowBottom: drawArrow(p, s, 90); break;
    case ArrowLeftBottom: drawArrow(p, s, 135); break;
    case ArrowLeft: drawArrow(p, s, 180); break;
    case ArrowLeftTop: drawArrow(p, s, 225); break;
    case ArrowTop: drawArrow(p, s, 270); break;
    case ArrowRightTop: drawArrow(p, s, 315); break;
    case Scan:
        p.drawEllipse(QPointF(c, c), s * 0.3, s * 0.3);
        p.setBrush(p.pen().color());
        p.drawEllipse(QPointF(c, c), s * 0.1, s * 0.1);
        break;
    case Plus:
        p.drawLine(QPointF(c, s * 0.22), QPointF(c, s * 0.78));
        p.drawLine(QPointF(s * 0.22, c), QPointF(s * 0.78, c));
        break;
    case Minus: p.drawLine(QPointF(s * 0.22, c), QPointF(s * 0.78, c)); break;
    case Zoom:
        p.drawEllipse(QPointF(s * 0.42, s * 0.42), s * 0.24, s * 0.24);
        p.drawLine(QPointF(s * 0.6, s * 0.6), QPointF(s * 0.85, s * 0.85));
        break;
    case Focus:
        p.drawRect(QRectF(s * 0.2, s * 0.2, s * 0.6, s * 0.6));
        p.drawEllipse(QPointF(c, c), s * 0.1, s * 0.1);
        break;
    case Iris:
        p.drawEllipse(QPointF(c, c), s * 0.32, s * 0.32);
        for (int i = 0; i < 6; ++i) {
            const qreal a = qDegreesToRadians(60.0 * i);
            p.drawLine(QPointF(c + s * 0.12 * qCos(a), c + s * 0.12 * qSin(a)),
                       QPointF(c + s * 0.32 * qCos(a + 0.9), c + s * 0.32 * qSin(a + 0.9)));
        }
        break;
    case Play: {
        QPainterPath tri;
        tri.moveTo(s * 0.3, s * 0.2);
        tri.lineTo(s * 0.8, c);
        tri.lineTo(s * 0.3, s * 0.8);
        tri.closeSubpath();
        p.fillPath(tri, p.pen().color());
        break;
    }
    case Stop: p.fillRect(QRectF(s * 0.28, s * 0.28, s * 0.44, s * 0.44), p.pen().color()); break;
    case Edit:
        p.drawLine(QPointF(s * 0.25, s * 0.75), QPointF(s * 0.75, s * 0.25));
        p.drawLine(QPointF(s * 0.2, s * 0.82), QPointF(s * 0.4, s * 0.82));
        break;
    case Delete:
        p.drawLine(QPointF(s * 0.28, s * 0.28), QPointF(s * 0.72, s * 0.72));
        p.drawLine(QPointF(s * 0.72, s * 0.28), QPointF(s * 0.28, s * 0.72));
        break;
    case Wiper:
        p.drawArc(QRectF(s * 0.15, s * 0.3, s * 0.7, s * 0.7), 20 * 16, 140 * 16);
        p.drawLine(QPointF(c, s * 0.8), QPointF(s * 0.75, s * 0.35));
        break;
    }
}

QPixmap paint(PtzIcons::Glyph glyph, int size, const QColor &colour)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour);
    pen.setWidthF(qMax(1.5, size / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    drawGlyph(p, glyph, size);
    return pm;
}

} // namespace

QIcon PtzIcons::icon(Glyph glyph, int size)
{
    QIcon icon;
    icon.addPixmap(paint(glyph, size, QColor(235, 235, 235)), QIcon::Normal);
    icon.addPixmap(paint(glyph, size, QColor(0, 180, 255)), QIcon::Active);
    icon.addPixmap(paint(glyph, size, QColor(110, 110, 110)), QIcon::Disabled);
    return icon;
}
