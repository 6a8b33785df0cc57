#pragma once

// Helpers shared by the report page's tests: mouse events through a view's viewport.
#include <QApplication>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>

namespace reporttest {

// A move with buttons held (QTest's own move sends none).
inline void moveWith(QWidget *target, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, pos, target->mapToGlobal(pos), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

// Press at `from`, move in steps to `to` with the left button held, release at `to`.
inline void drag(QWidget *target, const QPoint &from, const QPoint &to, int steps = 4)
{
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        moveWith(target, from + (to - from) * i / steps, Qt::LeftButton);
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
}

// Runs the deletions the report's items leave to the event loop.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace reporttest
