#pragma once

#include <QObject>
#include <QStringList>

// Stands in for the live view's PTZ panel, which receives the thermal panel's cruise hot
// keys; it records each call in order.
class PtzControlFake : public QObject
{
    Q_OBJECT
public:
    QStringList calls;

public slots:
    void slot_DoCruise(int path, bool on) { calls << QStringLiteral("DoCruise %1 %2").arg(path).arg(int(on)); }
    void slot_StopAll_GuiDao() { calls << QStringLiteral("StopAll_GuiDao"); }
};
