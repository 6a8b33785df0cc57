/*
 * Holds four corner handles as one rectangle and converts their places between owner, scene and
 * relative coordinates. A drag goes through OnHandleMoved, which lays the corners out anew where
 * needed and then refreshes the relative positions. Attach comes first, since the mapping depends
 * on m_owner.
 */
#include "EditImageCornerSet.h"

#include "ShapeGeometry.h"

#include <QGraphicsScene>

#include <algorithm>
#include <cmath>

// The flag is kept by address, so it must live as long as the handles use it.
void EditImageCornerSet::Attach(QGraphicsItem *owner, const uint8_t *showFlag)
{
    m_owner = owner;
    for (int i = 0; i < 4; ++i) {
        m_corners[size_t(i)].SetIndex(i);
        m_corners[size_t(i)].setParentItem(owner);
        m_corners[size_t(i)].SetShowFlag(showFlag);
    }
}

void EditImageCornerSet::Detach()
{
    for (EditImageItemHandle &c : m_corners)
        c.setParentItem(nullptr);
}

QRectF EditImageCornerSet::SpanRect() const
{
    return ShapeGeometry::spanRect(m_corners[0].pos(), m_corners[2].pos());
}

QRectF EditImageCornerSet::OnHandleMoved(int a)
{
    if (a < 0 || a > 3 || !m_owner)
        return SpanRect();
    const QPointF p = m_owner->mapFromScene(m_corners[size_t(a)].scenePos());
    // The opposite corner is two steps on: for corner 3 it is corner 1.
    const QPointF o = m_owner->mapFromScene(m_corners[size_t((a + 2) % 4)].scenePos());
    const ShapeGeometry::CornerLayout layout = ShapeGeometry::cornersAfterDrag(p, o);
    if (layout.relaid) {
        // The places count from the dragged corner, not from corner 0: for a = 3 they go to
        // corners 3, 0, 1 and 2.
        for (int k = 0; k < 4; ++k)
            m_corners[size_t((a + k) % 4)].PlaceQuietly(layout.places[size_t(k)]);
    }
    // This runs after the corners are laid out, because it reads their scene positions.
    UpdateRelPositions();
    return layout.box;
}

void EditImageCornerSet::UpdateRelPositions()
{
    QGraphicsScene *s = m_owner ? m_owner->scene() : nullptr;
    // Without a scene, or with an empty scene rectangle, the former relative positions stay.
    if (!s)
        return;
    const QRectF r = s->sceneRect();
    if (r.width() <= 0 || r.height() <= 0)
        return;
    for (EditImageItemHandle &c : m_corners) {
        const QPointF p = c.scenePos();
        // In an 800 x 600 scene a corner at (200, 150) gets (0.25, 0.25).
        c.SetRelPos(QPointF(p.x() / r.width(), p.y() / r.height()));
    }
}

void EditImageCornerSet::SetRelCorners(const std::array<QPointF, 4> &corners)
{
    for (size_t i = 0; i < 4; ++i)
        m_corners[i].SetRelPos(corners[i]);
}

std::array<QPointF, 4> EditImageCornerSet::GetRelCorners() const
{
    return {m_corners[0].GetRelPos(), m_corners[1].GetRelPos(), m_corners[2].GetRelPos(), m_corners[3].GetRelPos()};
}

void EditImageCornerSet::PlaceAt(const std::array<QPointF, 4> &scenePoints)
{
    for (size_t i = 0; i < 4; ++i)
        m_corners[i].PlaceQuietly(m_owner ? m_owner->mapFromScene(scenePoints[i]) : scenePoints[i]);
}

QRectF EditImageCornerSet::RelBounds() const
{
    // The start values lie beyond real positions, so the first corner replaces them.
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    for (const EditImageItemHandle &c : m_corners) {
        const QPointF p = c.GetRelPos();
        x0 = std::min(x0, p.x());
        y0 = std::min(y0, p.y());
        x1 = std::max(x1, p.x());
        y1 = std::max(y1, p.y());
    }
    return QRectF(x0, y0, x1 - x0, y1 - y0);
}
