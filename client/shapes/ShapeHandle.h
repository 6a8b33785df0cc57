#pragma once

#include "ShapeGeometry.h"

#include <QGraphicsItem>

#include <functional>

// The small square drag handle of every shape: a line's ends, a box's or circle's corners, a
// polygon's vertices. It draws itself while its owner shows handles or while it is selected
// itself, and hands its moves to the owner through the hooks below; `notify` off lets an
// owner place its own handles without hearing back.
class ShapeHandle : public QGraphicsItem
{
public:
    // `type` is the item type the owner's scene tells handles by; `geometryChanges` adds
    // Qt's geometry-change notices to the scene-position ones every handle asks for.
    explicit ShapeHandle(int type, bool geometryChanges, QGraphicsItem *parent = nullptr);
    ~ShapeHandle() override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return m_type; }
    static int size() { return 11; }

    // While this says so the handle shows; without it the handle draws its outline only.
    void setShownWhile(std::function<bool()> shown) { m_shown = std::move(shown); }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool notifies() const { return m_notify; }
    void setNotifies(bool on) { m_notify = on; }
    // Moves the handle to a point of its parent without telling the parent.
    void placeQuietly(const QPointF &pos);

protected:
    // The operator (or anyone but the owner) is about to move the handle to `next`.
    virtual void moving(const QPointF &next) { Q_UNUSED(next); }
    // The handle has moved.
    virtual void moved() {}
    // The mouse let go of the handle.
    virtual void released() {}

    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    std::function<bool()> m_shown;
    int m_type;
    int m_index = 0;
    bool m_notify = true;
};

// Moves an owner's handles where a zoom about the scene's origin takes them, telling no one.
template <class Handles>
void scaleHandlesAboutSceneOrigin(const QGraphicsItem &owner, const Handles &handles, float sx, float sy)
{
    for (ShapeHandle *h : handles)
        h->placeQuietly(owner.mapFromScene(ShapeGeometry::scaledScenePoint(h->scenePos(), sx, sy)));
}
