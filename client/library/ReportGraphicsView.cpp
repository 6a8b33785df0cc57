#include "ReportGraphicsView.h"

#include <QScrollBar>

ReportGraphicsView::ReportGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

void ReportGraphicsView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // Built while hidden and small, the view centred its scroll bars on the page.
    if (!m_shownOnce) {
        m_shownOnce = true;
        verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    }
}
