#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>

class QWidget;

// One running search or ONVIF query of the device page. It owns the sockets and timers of the
// run, so ending the run (finished, replaced by a new one, or its controller gone) closes them
// all, and it puts the wait cursor back on every one of those paths.
class DeviceSearchRun : public QObject
{
    Q_OBJECT
public:
    enum CursorKind { NoCursor, OverrideCursor };
    DeviceSearchRun(QObject *parent, CursorKind cursor);
    // Gives `widget` the wait cursor while the run lasts, then the cursor it had.
    DeviceSearchRun(QObject *parent, QWidget *widget);
    ~DeviceSearchRun() override;
    // The widget is going itself: its cursor is left as it is.
    void forgetWidget() { m_widget = nullptr; }

private:
    bool m_override = false;
    QPointer<QWidget> m_widget;
    QCursor m_kept;
};
