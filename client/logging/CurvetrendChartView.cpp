/*
 * Passes a wheel event to `QGraphicsView` first and then zooms the chart one step by the sign of
 * the vertical turn, however large it is; mouse presses and moves go on unchanged.
 */
#include "CurvetrendChartView.h"

#include <QWheelEvent>

CurvetrendChartView::CurvetrendChartView(QWidget *parent)
    : QtCharts::QChartView(parent)
{
}

void CurvetrendChartView::wheelEvent(QWheelEvent *event)
{
    QGraphicsView::wheelEvent(event);
    if (!chart())
        return;
    if (event->angleDelta().y() > 0)
        chart()->zoomIn();
    else
        chart()->zoomOut();
}

void CurvetrendChartView::mousePressEvent(QMouseEvent *event) { QtCharts::QChartView::mousePressEvent(event); }
void CurvetrendChartView::mouseMoveEvent(QMouseEvent *event) { QtCharts::QChartView::mouseMoveEvent(event); }
