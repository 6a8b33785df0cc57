#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The alarm pop-up a session opens on an alarm (the events subsystem's `DialogWarningCruise`
// behind an adapter). Its answers arrive as signals while it is open.
class WarningCruisePopup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WarningCruisePopup() override = default;
    virtual void SetIpAddr(const QString &ip) = 0;
    // Shows the dialog and returns at once; `finished` runs once when the operator closes
    // it. Destroying the dialog closes it without calling `finished`.
    virtual void open(std::function<void()> finished) = 0;

signals:
    void signal_EnableCruise(bool on);
    void signal_EnableAlarmOut(bool on);
    void signal_StopPopUp(int seconds);
    void signal_StopAll_GuiDao();
};
