/*
 * Draws an arrow between two child grips and makes it selectable, movable and open to a context
 * menu. The grips' positions are the only record of the line: bounds, hit shape, head and GetLine
 * are all worked out from them on demand. Code that moves a grip therefore has to announce a
 * geometry change, as ResetAt, SetLine and UpdateArrow do. While both grips lie on one point the
 * arrow paints nothing but keeps a small square as its hit shape.
 */
#include "ReportGraphicsArrow.h"

#include "ReportGraphicsScene.h"
#include "ShapeGeometry.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>

#include <cmath>

ReportGraphicsArrow::ReportGraphicsArrow() : m_color(255, 0, 0, 255)
{
    for (HandleArrow *h : {&m_first, &m_second}) {
        h->setParentItem(this);
        h->setPos(0, 0);
    }
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
    setCursor(Qt::SizeAllCursor);
    // This pen is never painted with; it widens the hit shape to a 15-unit band, as the drawn line
    // of 2 would be hard to grab.
    m_shapePen.setWidth(15);
}

ReportGraphicsArrow::~ReportGraphicsArrow()
{
    // The grips are members: out of the item tree and the scene before they go.
    QGraphicsScene *s = scene();
    for (HandleArrow *h : {&m_first, &m_second}) {
        // Without its parent the grip stays in the scene as a top-level item, so it still has to
        // be removed from there.
        h->setParentItem(nullptr);
        if (s && h->scene() == s)
            s->removeItem(h);
    }
}

bool ReportGraphicsArrow::IsDegenerate() const
{
    const QPointF s1 = m_first.scenePos();
    const QPointF s2 = m_second.scenePos();
    return std::abs(s1.x() - s2.x()) <= 1e-12 && std::abs(s1.y() - s2.y()) <= 1e-12;
}

QRectF ReportGraphicsArrow::boundingRect() const
{
    const QPointF p1 = m_first.pos();
    const QPointF p2 = m_second.pos();
    // Around the ends by the head's length: the rectangle holds the grab band and the head,
    // so a level or upright arrow is drawn and can be grabbed beside its line.
    return QRectF(QPointF(std::min(p1.x(), p2.x()), std::min(p1.y(), p2.y())),
                  QPointF(std::max(p1.x(), p2.x()), std::max(p1.y(), p2.y())))
        .adjusted(-HeadReach, -HeadReach, HeadReach, HeadReach);
}

QPainterPath ReportGraphicsArrow::shape() const
{
    const QPointF p1 = m_first.pos();
    if (IsDegenerate()) {
        QPainterPath square;
        square.addRect(QRectF(p1, QSizeF(10, 10)));
        return square;
    }
    QPainterPath path(p1);
    path.lineTo(m_second.pos());
    return ShapeGeometry::strokeShape(path, m_shapePen);
}

void ReportGraphicsArrow::HeadEnds(QPointF *a, QPointF *b) const
{
    const QPointF s1 = m_first.scenePos();
    const QPointF s2 = m_second.scenePos();
    const QPointF p2 = m_second.pos();
    // acos gives only 0 to pi, so the sign of the y difference picks the half turn; a zero length
    // skips the division. For ends (0, 0) and (100, 0) theta is 6.28 - 3.1416 = 3.138, and the
    // strokes end near (86.2, -8) and (86.1, 8), about 30 degrees to either side of the line. The
    // direction comes from scene coordinates but is added to a local point, which fits as long as
    // the arrow is not rotated against the scene.
    const double length = std::hypot(s1.x() - s2.x(), s1.y() - s2.y());
    double theta = length > 0 ? std::acos((s1.x() - s2.x()) / length) : 0.0;
    if (s1.y() - s2.y() >= 0)
        theta = 6.28 - theta;
    const double angleA = theta + 1.0466666666666666;
    const double angleB = theta + 3.14 - 1.0466666666666666;
    *a = QPointF(p2.x() + 16 * std::sin(angleA), p2.y() + 16 * std::cos(angleA));
    *b = QPointF(p2.x() + 16 * std::sin(angleB), p2.y() + 16 * std::cos(angleB));
}

void ReportGraphicsArrow::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (IsDegenerate())
        return;
    painter->setRenderHint(QPainter::Antialiasing, true);
    m_linePen.setColor(m_color);
    m_linePen.setStyle(Qt::SolidLine);
    m_linePen.setWidth(2);
    painter->setPen(m_linePen);
    const QPointF p2 = m_second.pos();
    painter->drawLine(m_first.pos(), p2);
    QPointF a;
    QPointF b;
    HeadEnds(&a, &b);
    painter->drawLine(p2, a);
    painter->drawLine(p2, b);
}

void ReportGraphicsArrow::ResetAt(const QPointF &point)
{
    prepareGeometryChange();
    setPos(point);
    m_first.setPos(0, 0);
    m_second.setPos(0, 0);
}

// The line is given in the parent's coordinates and the arrow's own position stays: with the arrow
// at (50, 50), a line from (60, 60) to (90, 60) puts the grips at (10, 10) and (40, 10). GetLine
// maps them back.
void ReportGraphicsArrow::SetLine(const QLineF &line)
{
    prepareGeometryChange();
    m_first.setPos(mapFromParent(line.p1()));
    m_second.setPos(mapFromParent(line.p2()));
    if (scene())
        scene()->update();
}

QLineF ReportGraphicsArrow::GetLine() const { return QLineF(mapToParent(m_first.pos()), mapToParent(m_second.pos())); }

void ReportGraphicsArrow::UpdateArrow()
{
    // The bounds follow the grips, so the scene has to be told to drop the extent it keeps for
    // this item.
    prepareGeometryChange();
    if (scene())
        scene()->update();
}

void ReportGraphicsArrow::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    auto *report = qobject_cast<ReportGraphicsScene *>(scene());
    if (!report)
        return;
    report->clearSelection();
    setSelected(true);
    if (QMenu *menu = report->ArrowMenu())
        menu->exec(event->screenPos());
}

QVariant ReportGraphicsArrow::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemPositionHasChanged && scene())
        scene()->update();
    return QGraphicsItem::itemChange(change, value);
}
