/*
 * Draws a strip 2000 units wide and 22 high: the picture is loaded once in the constructor, and
 * paint stretches it under white 18-pixel text.
 */
#include "GraphicsItemGroupInfo.h"

#include "LibraryResources.h"

#include <QFont>
#include <QPainter>

GraphicsItemGroupInfo::GraphicsItemGroupInfo(QGraphicsItem *parent) : QGraphicsItem(parent)
{
    // Must come before the load, which reads from the registered resources.
    initLibraryResources();
    m_strip.load(QStringLiteral(":/Image/res/库文件/group 底图.png"));
}

QRectF GraphicsItemGroupInfo::boundingRect() const { return QRectF(0, 0, 2000, 22); }

void GraphicsItemGroupInfo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(QPen(QColor(255, 255, 255)));
    if (!m_strip.isNull())
        painter->drawPixmap(QRectF(0, 0, 2000, 22), m_strip, QRectF(m_strip.rect()));
    QFont font = painter->font();
    font.setPixelSize(18);
    painter->setFont(font);
    painter->drawText(QRectF(0, 0, 2000, 22), m_text, QTextOption());
}
