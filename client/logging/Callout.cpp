/*
 * Draws the tip in item coordinates, while the anchor is kept in chart values. `setText` sizes the
 * box, `setAnchor` only stores the sample, and `updateGeometry` places the item beside it. The
 * anchor is mapped afresh for each paint, so the tail still ends at the sample after the box was
 * dragged.
 */
#include "Callout.h"

#include <QChart>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

Callout::Callout(QtCharts::QChart *chart)
    : QGraphicsItem(chart)
    , m_chart(chart)
{
}

QRectF Callout::boundingRect() const
{
    // The rectangle spans the box and the anchor, as the tail is painted outside the box.
    const QPointF anchor = mapFromParent(m_chart->mapToPosition(m_anchor));
    QRectF rect;
    rect.setLeft(qMin(m_rect.left(), anchor.x()));
    rect.setRight(qMax(m_rect.right(), anchor.x()));
    rect.setTop(qMin(m_rect.top(), anchor.y()));
    rect.setBottom(qMax(m_rect.bottom(), anchor.y()));
    return rect;
}

void Callout::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPainterPath path;
    path.addRoundedRect(m_rect, 5, 5);
    const QPointF anchor = mapFromParent(m_chart->mapToPosition(m_anchor));
    if (!m_rect.contains(anchor)) {
        const bool above = anchor.y() <= m_rect.top();
        const bool aboveCenter = anchor.y() > m_rect.top() && anchor.y() <= m_rect.center().y();
        const bool belowCenter = anchor.y() > m_rect.center().y() && anchor.y() <= m_rect.bottom();
        const bool below = anchor.y() > m_rect.bottom();
        const bool onLeft = anchor.x() <= m_rect.left();
        const bool leftOfCenter = anchor.x() > m_rect.left() && anchor.x() <= m_rect.center().x();
        const bool rightOfCenter = anchor.x() > m_rect.center().x() && anchor.x() <= m_rect.right();
        const bool onRight = anchor.x() > m_rect.right();
        // The flags count as 0 or 1 and pick the box corner nearest the anchor. With a box of 100
        // by 40 at the origin and the anchor at (30, 60), `below` and `leftOfCenter` hold: the
        // corner is (0, 40) and the tail's base runs from (10, 40) to (20, 40).
        const qreal x = (onRight + rightOfCenter) * m_rect.width();
        const qreal y = (below + belowCenter) * m_rect.height();
        const bool cornerCase = (above && onLeft) || (above && onRight) || (below && onLeft) || (below && onRight);
        // Matters for an anchor off a corner alone: the base then lies on the side edge if the
        // anchor is farther away across than up or down, otherwise on the top or bottom edge.
        const bool vertical = qAbs(anchor.x() - x) > qAbs(anchor.y() - y);
        const qreal x1 = x + leftOfCenter * 10 - rightOfCenter * 20 + cornerCase * !vertical * (onLeft * 10 - onRight * 20);
        const qreal y1 = y + aboveCenter * 10 - belowCenter * 20 + cornerCase * vertical * (above * 10 - below * 20);
        const qreal x2 = x + leftOfCenter * 20 - rightOfCenter * 10 + cornerCase * !vertical * (onLeft * 20 - onRight * 10);
        const qreal y2 = y + aboveCenter * 20 - belowCenter * 10 + cornerCase * vertical * (above * 20 - below * 10);
        path.moveTo(x1, y1);
        path.lineTo(anchor);
        path.lineTo(x2, y2);
        // Merges box and tail into one outline, so no line is drawn where they meet.
        path = path.simplified();
    }
    painter->setBrush(QColor(255, 255, 255));
    painter->drawPath(path);
    painter->drawText(m_textRect, m_text);
}

// An accepted press makes this item the mouse grabber, without which the moves of a drag would not
// arrive.
void Callout::mousePressEvent(QGraphicsSceneMouseEvent *event) { event->setAccepted(true); }

void Callout::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton) {
        setPos(mapToParent(event->pos() - event->buttonDownPos(Qt::LeftButton)));
        event->setAccepted(true);
    } else {
        event->setAccepted(false);
    }
}

void Callout::setText(const QString &text)
{
    m_text = text;
    m_font.setPixelSize(17);
    const QFontMetrics metrics(m_font);
    m_textRect = metrics.boundingRect(QRect(0, 0, 230, 200), Qt::AlignLeft, m_text);
    // A text of 100 by 40 lies at (5, 5), which makes the box 110 by 50 at the origin.
    m_textRect.translate(5, 5);
    prepareGeometryChange();
    m_rect = m_textRect.adjusted(-5, -5, 5, 5);
}

void Callout::setAnchor(QPointF point) { m_anchor = point; }

void Callout::updateGeometry()
{
    prepareGeometryChange();
    setPos(m_chart->mapToPosition(m_anchor) + QPoint(10, -50));
}
