#include "ReportGraphicsView.h"

ReportGraphicsView::ReportGraphicsView(QWidget *parent) : QGraphicsView(parent)
{
    setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}
