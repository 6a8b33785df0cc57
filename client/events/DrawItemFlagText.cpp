#include "DrawItemFlagText.h"

#include <QPainter>

DrawItemFlagText::DrawItemFlagText(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    m_font.setFamily(QStringLiteral("SimSun"));
    m_font.setPixelSize(14);
}

DrawItemFlagText::~DrawItemFlagText() = default;

QRectF DrawItemFlagText::boundingRect() const { return QRectF(-17, -10, 35, 20); }

void DrawItemFlagText::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF plate = boundingRect();
    painter->fillRect(plate, QColor(0, 0, 0, 128));
    m_pen.setColor(m_color);
    painter->setPen(m_pen);
    painter->setFont(m_font);
    painter->drawText(plate, Qt::AlignCenter, m_text);
}

void DrawItemFlagText::SetText(const QString &text)
{
    m_text = text;
    update();
}
