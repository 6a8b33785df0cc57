/*
 * Refits the scene's picture whenever the view is resized, passing on the new size if the scene is
 * an EditImageGraphicsScene.
 */
#include "EditImageGraphicsView.h"

#include "EditImageGraphicsScene.h"

#include <QResizeEvent>

EditImageGraphicsView::EditImageGraphicsView(QWidget *parent)
    : QGraphicsView(parent)
{
    setAlignment(Qt::AlignCenter);
}

void EditImageGraphicsView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (auto *s = qobject_cast<EditImageGraphicsScene *>(scene()))
        s->FitToView(event->size().width(), event->size().height());
}
