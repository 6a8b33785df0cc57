/*
 * Routes input on a measurement item: the Delete key goes to the shared state, other keys to the
 * base class, and a double click opens the properties dialog after the base class has seen it.
 */
#include "MeasureItem.h"

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>

MeasureItem::MeasureItem(QGraphicsSceneDraw *scene, QMenu *menu, int kind, int number)
    : ShapeItem(movableShape(), true), m_state(this, scene, kind, number), m_menu(menu)
{
}

MeasureItem::~MeasureItem() = default;

void MeasureItem::keyPressEvent(QKeyEvent *event)
{
    if (m_state.deleteOnKey(event))
        return; // the item may be gone
    QGraphicsItem::keyPressEvent(event);
}

void MeasureItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    editProperties();
}
