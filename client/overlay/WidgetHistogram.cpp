/*
 * Paints a plain widget from its style sheet and passes the old and new size on as a signal before
 * the base class handles the resize.
 */
#include "WidgetHistogram.h"

#include "ui_WidgetHistogram.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

WidgetHistogram::WidgetHistogram(QWidget *parent) : QWidget(parent), ui(new Ui::WidgetHistogram)
{
    ui->setupUi(this);
}

WidgetHistogram::~WidgetHistogram()
{
    delete ui;
}

void WidgetHistogram::paintEvent(QPaintEvent *)
{
    // A QWidget subclass that overrides paintEvent has to draw PE_Widget itself, or its style
    // sheet background does not appear.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WidgetHistogram::resizeEvent(QResizeEvent *event)
{
    emit resizeSignal(event->oldSize(), event->size());
    QWidget::resizeEvent(event);
}

void WidgetHistogram::mouseDoubleClickEvent(QMouseEvent *event) { QWidget::mouseDoubleClickEvent(event); }
