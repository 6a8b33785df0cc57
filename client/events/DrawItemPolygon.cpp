#include "DrawItemPolygon.h"

#include "DrawItemFlagHandle.h"
#include "ShapeGeometry.h"
#include "ShapeSelection.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QVector>

#include <algorithm>

DrawItemPolygon::DrawItemPolygon(QMenu *menu, int index)
    : DrawItemArea(menu, index)
{
}

// The vertices are children: the item's own destructor deletes them.
DrawItemPolygon::~DrawItemPolygon() = default;

DrawItemFlagHandle *DrawItemPolygon::newVertex()
{
    auto *v = new DrawItemFlagHandle(this);
    v->SetOwnerFlag(&m_highlighted);
    v->SetIndex(m_vertices.size());
    m_vertices << v;
    return v;
}

void DrawItemPolygon::AddFirstVertex(const QPointF &scenePoint)
{
    prepareGeometryChange();
    setPos(scenePoint);
    newVertex()->setPos(0, 0);
}

void DrawItemPolygon::AddVertex(const QPointF &scenePoint)
{
    prepareGeometryChange();
    newVertex()->setPos(mapFromScene(scenePoint));
}

void DrawItemPolygon::ScenePoints(QList<QPointF> &points) const
{
    points.clear();
    for (const DrawItemFlagHandle *v : m_vertices)
        points << v->scenePos();
}

QRectF DrawItemPolygon::boundingRect() const
{
    if (m_vertices.isEmpty())
        return QRectF(0, 0, 0, 0);
    // Whole pixels, cut towards zero.
    QVector<QPoint> points;
    for (const DrawItemFlagHandle *v : m_vertices)
        points << QPoint(int(v->pos().x()), int(v->pos().y()));
    const QRect span = ShapeGeometry::vertexSpan(points.constData(), points.size());
    return QRectF(span.left(), span.top(), span.right() - span.left(), span.bottom() - span.top());
}

QPainterPath DrawItemPolygon::shape() const
{
    QPainterPath path;
    if (m_vertices.size() > 1) {
        path.moveTo(m_vertices[0]->pos());
        for (int i = 1; i < m_vertices.size(); ++i)
            path.lineTo(m_vertices[i]->pos());
    } else if (m_vertices.size() == 1) {
        const QPointF p = m_vertices[0]->pos();
        path.addEllipse(QRectF(p.x(), p.y(), 5, 5));
    }
    return path;
}

void DrawItemPolygon::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *)
{
    const int n = m_vertices.size();
    if (n < 2)
        return;
    m_highlighted = handlesShown(option, m_vertices);
    painter->setRenderHint(QPainter::Antialiasing, true);
    m_linePen.setColor(m_color);
    m_linePen.setWidth(2);
    painter->setPen(m_linePen);
    if (n == 2) {
        painter->drawLine(m_vertices[0]->pos(), m_vertices[1]->pos());
    } else {
        for (int i = 0; i < n; ++i)
            painter->drawLine(m_vertices[i]->pos(), m_vertices[(i + 1) % n]->pos());
    }
    m_numberText = QString::number(m_index + 1);
    painter->drawText(boundingRect().center(), m_numberText);
}

void DrawItemPolygon::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (!m_menu)
        return;
    selectAlone(*this);
    // Not modal: "Delete" removes this very polygon.
    m_menu->popup(event->screenPos());
    event->accept();
}
