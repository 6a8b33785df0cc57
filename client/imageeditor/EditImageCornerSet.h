#pragma once

#include "EditImageItemHandle.h"

#include <QPointF>
#include <QRectF>

#include <array>

class QGraphicsItem;

// The four corner handles of a box or a circle, clockwise from corner 0, and the rule that
// keeps them a rectangle: a corner dragged across the opposite one turns the shape inside
// out, the indexes move on from corner to corner and the dragged corner stays under the
// pointer.
class EditImageCornerSet
{
public:
    // Makes the corners children of `owner` (indexes 0 to 3, in that order) showing while
    // `showFlag` is set.
    void Attach(QGraphicsItem *owner, const uint8_t *showFlag);
    void Detach();

    EditImageItemHandle &at(int i) { return m_corners[size_t(i)]; }
    std::array<const EditImageItemHandle *, 4> handles() const
    {
        return {&m_corners[0], &m_corners[1], &m_corners[2], &m_corners[3]};
    }
    const EditImageItemHandle &at(int i) const { return m_corners[size_t(i)]; }

    // The normalised rectangle of corners 0 and 2 in the owner's coordinates.
    QRectF SpanRect() const;
    // Re-lays the corners after corner `a` moved; returns the new rectangle (owner
    // coordinates). Corners level with the opposite one stay where they are.
    QRectF OnHandleMoved(int a);
    // Relative positions from the corners' scene positions over the scene rectangle.
    void UpdateRelPositions();
    void SetRelCorners(const std::array<QPointF, 4> &corners);
    std::array<QPointF, 4> GetRelCorners() const;
    // The corners' scene positions as given; the owner is already in place.
    void PlaceAt(const std::array<QPointF, 4> &scenePoints);
    // Bounding rectangle of the four relative positions.
    QRectF RelBounds() const;

private:
    QGraphicsItem *m_owner = nullptr;
    std::array<EditImageItemHandle, 4> m_corners;
};
