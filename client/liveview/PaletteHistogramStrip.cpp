/*
 * Draws itself through the widget style and announces each resize with the old and new size, after
 * the base class has handled it.
 */
#include "PaletteHistogramStrip.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

PaletteHistogramStrip::PaletteHistogramStrip(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("WidgetHistogram"));
}

void PaletteHistogramStrip::paintEvent(QPaintEvent *)
{
    // A QWidget subclass shows its style sheet background only if it paints PE_Widget itself.
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void PaletteHistogramStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    emit resizeSignal(event->oldSize(), event->size());
}
