/*
 * Draws the ellipse as nested rings, after settling whether its handles show.
 */
#include "EditImageItemCircle.h"

#include "ShapePainting.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

EditImageItemCircle::EditImageItemCircle() = default;

EditImageItemCircle::~EditImageItemCircle() = default;

void EditImageItemCircle::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    showHandlesWhile(option);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    // The inner rectangles are inset by one and two units per side: a width of 20 gives 18, then
    // 16.
    paintRings(*painter, m_rect,
               QRect(int(m_rect.x() + 1), int(m_rect.y() + 1), int(m_rect.width() - 2), int(m_rect.height() - 2)),
               QRect(int(m_rect.x() + 2), int(m_rect.y() + 2), int(m_rect.width() - 4), int(m_rect.height() - 4)));
}

// Only the base handling runs: no properties open here.
void EditImageItemCircle::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}
