/*
 * Watches the window's own mouse events and moves it while the left button is held. Press and move
 * are consumed during a drag; the release is passed on.
 */
#include "TitleDragFilter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

TitleDragFilter::TitleDragFilter(QWidget *window, int titleHeight)
    : QObject(window), m_window(window), m_titleHeight(titleHeight)
{
    window->installEventFilter(this);
}

bool TitleDragFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::LeftButton && e->pos().y() <= m_titleHeight) {
            m_dragging = true;
            // With the frame at (100, 50) and a press at (130, 60) the offset is (30, 10), so a
            // move to (200, 100) puts the frame at (170, 90).
            m_offset = e->globalPos() - m_window->frameGeometry().topLeft();
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging && (e->buttons() & Qt::LeftButton)) {
            m_window->move(e->globalPos() - m_offset);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return false;
}
