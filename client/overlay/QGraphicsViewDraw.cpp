/*
 * Keeps drawn points, lines, boxes and circles in proportion when the view changes size.
 * resizeEvent compares the view size stored in the scene with the new one, scales the items by the
 * two ratios and hides the view meanwhile; a one-shot timer then calls slot_AfterResize to show it
 * again.
 */
#include "QGraphicsViewDraw.h"

#include "QGraphicsItemFlagCircle.h"
#include "QGraphicsItemFlagLine.h"
#include "QGraphicsItemFlagPoint.h"
#include "QGraphicsItemFlagRect.h"
#include "QGraphicsSceneDraw.h"

#include <QResizeEvent>
#include <QTimer>

#include <cstdlib>

QGraphicsViewDraw::QGraphicsViewDraw(QWidget *parent) : QGraphicsView(parent) {}

void QGraphicsViewDraw::slot_AfterResize()
{
    show();
}

void QGraphicsViewDraw::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    auto *drawScene = qobject_cast<QGraphicsSceneDraw *>(scene());
    const int newW = std::abs(event->size().width()), newH = std::abs(event->size().height());
    int oldW = -1, oldH = -1;
    if (drawScene) {
        // The old size has to be read before setViewSize is called, since the ratios compare the
        // two.
        oldW = drawScene->viewWidth;
        oldH = drawScene->viewHeight;
        drawScene->setViewSize(newW, newH);
    }
    hide();
    // A size that is not positive gives no usable ratio, so the items then stay where they are.
    if (drawScene && newW > 0 && newH > 0 && oldW > 0 && oldH > 0) {
        // Going from 640x480 to 1280x480 makes sx 2 and sy 1, so a point at (100, 50) moves to
        // (200, 50).
        const float sx = float(double(newW) / oldW), sy = float(double(newH) / oldH);
        for (QGraphicsItem *item : drawScene->items()) {
            // The casts below rest on type() returning 0 to 3 for exactly these classes; items of
            // other types are left alone.
            switch (item->type()) {
            case 0: {
                auto *spot = static_cast<QGraphicsItemFlagPoint *>(item);
                const QPointF p = spot->scenePos();
                spot->hide();
                spot->setItemPos(QPointF(p.x() * sx, p.y() * sy));
                spot->show();
                drawScene->setHoverState(0);
                break;
            }
            case 1:
                item->hide();
                static_cast<QGraphicsItemFlagLine *>(item)->scaleHandles(sx, sy);
                item->show();
                drawScene->setHoverState(0);
                break;
            case 2:
                item->hide();
                static_cast<QGraphicsItemFlagRect *>(item)->scaleHandles(sx, sy);
                item->show();
                drawScene->setHoverState(0);
                break;
            case 3:
                static_cast<QGraphicsItemFlagCircle *>(item)->scaleHandles(sx, sy);
                drawScene->setHoverState(0);
                break;
            default: break;
            }
        }
    }
    QTimer::singleShot(10, this, &QGraphicsViewDraw::slot_AfterResize);
}
