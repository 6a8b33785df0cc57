/*
 * Drags itself sideways with the left button: the press stores the grip offset, and each move
 * derives a new x from it, which the owner may replace before the handle goes there.
 */
#include "PaletteRangeHandle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

PaletteRangeHandle::PaletteRangeHandle(QWidget *parent) : QWidget(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("widgetTwoHandles"));
}

void PaletteRangeHandle::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}

void PaletteRangeHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint g = event->screenPos().toPoint();
    // Pointer at 500 and handle at 120 store 380; a pointer at 510 then gives x 130.
    m_pressX = g.x() - frameGeometry().x();
    m_pressY = g.y() - frameGeometry().y();
    event->accept();
}

void PaletteRangeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    m_target = event->screenPos().toPoint().x() - m_pressX;
    emit WillMoveTo(m_target);
    move(m_target, y());
    emit EndMove(m_type);
    event->accept();
}
