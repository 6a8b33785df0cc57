#include "DeviceSearchRun.h"

#include <QApplication>
#include <QWidget>

DeviceSearchRun::DeviceSearchRun(QObject *parent, CursorKind cursor)
    : QObject(parent), m_override(cursor == OverrideCursor)
{
    if (m_override)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

DeviceSearchRun::DeviceSearchRun(QObject *parent, QWidget *widget) : QObject(parent), m_widget(widget)
{
    if (widget) {
        m_kept = widget->cursor();
        widget->setCursor(Qt::WaitCursor);
    }
}

DeviceSearchRun::~DeviceSearchRun()
{
    if (m_override)
        QApplication::restoreOverrideCursor();
    if (m_widget)
        m_widget->setCursor(m_kept);
}
