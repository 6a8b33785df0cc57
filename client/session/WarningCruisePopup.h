#pragma once

#include <QObject>
#include <QString>

// The modal alarm pop-up a session opens on an alarm (the events subsystem's
// `DialogWarningCruise` behind an adapter). Its answers arrive as signals while it runs.
class WarningCruisePopup : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~WarningCruisePopup() override = default;
    virtual void SetIpAddr(const QString &ip) = 0;
    // Runs modally; returns when the operator closes it.
    virtual int exec() = 0;

signals:
    void signal_EnableCruise(bool on);
    void signal_EnableAlarmOut(bool on);
    void signal_StopPopUp(int seconds);
    void signal_StopAll_GuiDao();
};
