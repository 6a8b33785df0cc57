/*
 * Drags a widget by keeping its grab offset constant: a frame corner at (100, 50) pressed at (110,
 * 70) stores (10, 20), which each move subtracts.
 */
#include "ReportBoxGrab.h"

#include <QMouseEvent>
#include <QWidget>

bool ReportBoxGrab::press(const QWidget &box, QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return false;
    m_offset = event->globalPos() - box.frameGeometry().topLeft();
    event->accept();
    return true;
}

bool ReportBoxGrab::drag(QWidget &box, QMouseEvent *event) const
{
    if (!(event->buttons() & Qt::LeftButton))
        return false;
    box.move(event->globalPos() - m_offset);
    event->accept();
    return true;
}
