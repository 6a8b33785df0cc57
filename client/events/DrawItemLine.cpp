#include "DrawItemLine.h"

#include "DrawGraphicsSceneLine.h"
#include "DrawItemFlagHandle.h"
#include "DrawItemFlagText.h"
#include "ShapeGeometry.h"
#include "ShapeSelection.h"

#include <QCursor>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

bool samePoint(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 1e-12 && std::abs(a.y() - b.y()) < 1e-12;
}

} // namespace

DrawItemLine::DrawItemLine(QMenu *menu, int index)
    : DrawItemArea(menu, index), m_endA(new DrawItemFlagHandle(this)), m_endB(new DrawItemFlagHandle(this)),
      m_nameLabel(new DrawItemFlagText(this)), m_aLabel(new DrawItemFlagText(this)),
      m_bLabel(new DrawItemFlagText(this)), m_shapePen(QBrush(Qt::black), 10)
{
    m_endA->SetOwnerFlag(&m_highlighted);
    m_endB->SetOwnerFlag(&m_highlighted);
    m_nameLabel->SetText(QStringLiteral("Li%1").arg(m_index + 1));
    m_aLabel->SetText(QStringLiteral("A"));
    m_bLabel->SetText(QStringLiteral("B"));
    m_aLabel->hide();
    m_bLabel->hide();
}

DrawItemLine::~DrawItemLine() = default;

void DrawItemLine::SetDirection(int direction)
{
    m_direction = direction;
    m_nameLabel->SetText(QStringLiteral("Li%1").arg(m_index + 1));
    update();
}

void DrawItemLine::EndPoints(QPointF &a, QPointF &b) const
{
    a = m_endA->scenePos();
    b = m_endB->scenePos();
}

void DrawItemLine::Begin(const QPointF &point)
{
    setPos(point);
    m_endA->setPos(0, 0);
    m_endB->setPos(0, 0);
    UpdateLabels();
}

void DrawItemLine::SetEndPoints(const QPointF &a, const QPointF &b)
{
    prepareGeometryChange();
    setPos(a);
    m_endA->setPos(0, 0);
    m_endB->setPos(b - a);
    UpdateLabels();
}

void DrawItemLine::UpdateLabels()
{
    prepareGeometryChange();
    const QPointF a = m_endA->scenePos();
    const QPointF b = m_endB->scenePos();
    const int d = int(std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()));
    const QPointF m = (a + b) / 2;
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    // "A" lies on the right of the way from end A to end B (y grows downwards), "B" on its
    // left, 35 px from the middle along the axes.
    const QPointF offsetA(-35.0 * sy, 35.0 * sx);
    if (d < 10) {
        m_aLabel->hide();
        m_bLabel->hide();
    } else {
        m_aLabel->setPos(mapFromScene(m + offsetA));
        m_bLabel->setPos(mapFromScene(m - offsetA));
        m_aLabel->show();
        m_bLabel->show();
    }
    m_nameLabel->setPos(mapFromScene(m + QPointF(0, -10)));
    m_nameLabel->setVisible(d > 9);
}

QRectF DrawItemLine::boundingRect() const
{
    const QPointF a = m_endA->pos();
    const QPointF b = m_endB->pos();
    return QRectF(std::min(a.x(), b.x()) - 10, std::min(a.y(), b.y()) - 10, std::abs(a.x() - b.x()) + 20,
                  std::abs(a.y() - b.y()) + 20);
}

QPainterPath DrawItemLine::shape() const
{
    const QPointF a = m_endA->pos();
    const QPointF b = m_endB->pos();
    return ShapeGeometry::lineHitShape(a, b, m_shapePen, samePoint(a, b));
}

void DrawItemLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    m_highlighted = handlesShown(option, std::array<DrawItemFlagHandle *, 2>{m_endA, m_endB});
    painter->setRenderHint(QPainter::Antialiasing, true);
    m_linePen.setColor(m_color);
    m_linePen.setWidth(2);
    painter->setPen(m_linePen);
    painter->drawLine(m_endA->pos(), m_endB->pos());
}

void DrawItemLine::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!m_menu)
        return;
    selectAlone(*this);
    if (auto *lines = qobject_cast<DrawGraphicsSceneLine *>(scene()))
        lines->UpdateMenuChecks(m_direction);
    // Not modal: "Delete" removes this very line, which must not be inside its own event then.
    m_menu->popup(event->screenPos());
    event->accept();
}

void DrawItemLine::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}

QVariant DrawItemLine::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemScenePositionHasChanged && scene()) {
        prepareGeometryChange();
        UpdateLabels();
    } else if (change == ItemSelectedChange) {
        prepareGeometryChange();
    }
    return QGraphicsItem::itemChange(change, value);
}
