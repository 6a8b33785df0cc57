#include "QGraphicsItemStaticText.h"

#include "ProgramSettings.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>

#include <algorithm>
#include <cmath>

QGraphicsItemStaticText::QGraphicsItemStaticText()
{
    m_font.setFamily(QStringLiteral("SimSun"));
    m_font.setPixelSize(12);
}

// Each setter repaints the label only when what it shows changed: the window draws its
// overlay into the picture again only after a repaint of the scene.
void QGraphicsItemStaticText::setName(const QString &name)
{
    // The reference spot of Russian installations carries its own name.
    const QString shown =
        s_LanguageType == Lan_Russian && name == QLatin1String("Sp17") ? QStringLiteral("АЧТ") : name;
    if (shown == m_name)
        return;
    m_name = shown;
    updateWidth();
    update();
}

void QGraphicsItemStaticText::setValueText(const QString &text)
{
    if (text == m_valueText)
        return;
    m_valueText = text;
    updateWidth();
    update();
}

void QGraphicsItemStaticText::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void QGraphicsItemStaticText::setOutline(bool outlined)
{
    if (outlined == m_outlined)
        return;
    m_outlined = outlined;
    update();
}

void QGraphicsItemStaticText::updateWidth()
{
    // The standard 60 pixels, or the widest line and the outline's pixel on either side.
    const QFontMetricsF metrics(m_font);
    const qreal text = std::max(metrics.horizontalAdvance(m_name), metrics.horizontalAdvance(m_valueText)) + 2;
    const qreal width = std::max<qreal>(60, std::ceil(text));
    if (width == m_width)
        return;
    prepareGeometryChange();
    m_width = width;
}

QString QGraphicsItemStaticText::composedText() const
{
    if (!m_valueText.isEmpty())
        return m_name + QLatin1Char('\n') + m_valueText;
    return QLatin1Char('\n') + m_name;
}

QRectF QGraphicsItemStaticText::boundingRect() const
{
    return QRectF(-30, -20, m_width, 40);
}

void QGraphicsItemStaticText::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    m_shownText = composedText();
    const QRectF r = boundingRect();
    if (m_outlined && bUSingOutlineText) {
        // A one-pixel black rim: the text drawn at the eight neighbour positions first.
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        painter->setFont(m_font);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (dx || dy)
                    painter->drawText(r.translated(dx, dy), m_shownText, QTextOption());
        painter->restore();
    }
    m_pen.setColor(m_color);
    painter->setPen(m_pen);
    painter->setFont(m_font);
    painter->drawText(r, m_shownText, QTextOption());
}
