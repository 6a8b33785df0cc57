#pragma once
// Recording fakes of the dialogs and the alarm-output command a session opens.
#include "AdditionTaskDialogApi.h"
#include "AlarmOutputSender.h"
#include "MtAlarmDialogApi.h"
#include "SessionAlarmPeers.h"
#include "WarningCruisePopup.h"

#include <QCoreApplication>
#include <QStringList>

#include <functional>
#include <memory>

// What the fakes saw, in order.
struct AlarmPeerLog
{
    QStringList calls;
    int warningRuns = 0;
    // The warning dialog's answer, given while it runs.
    std::function<void(WarningCruisePopup &)> answer;
    // Mt alarm dialog: emitted from its save button while it runs.
    std::function<void(MtAlarmDialogApi &)> mtAnswer;
};

class FakeWarningCruise : public WarningCruisePopup
{
public:
    explicit FakeWarningCruise(AlarmPeerLog &log) : m_log(log) {}
    void SetIpAddr(const QString &ip) override { m_log.calls << "warning ip " + ip; }
    int exec() override
    {
        ++m_log.warningRuns;
        m_log.calls << "warning exec";
        // A modal dialog runs a nested loop: alarms queued meanwhile arrive while it is open.
        QCoreApplication::processEvents();
        if (m_log.answer)
            m_log.answer(*this);
        return 0;
    }
    void answerStopPopUp(int seconds) { emit signal_StopPopUp(seconds); }
    void answerStopAll() { emit signal_StopAll_GuiDao(); }
    void answerCruise(bool on) { emit signal_EnableCruise(on); }

private:
    AlarmPeerLog &m_log;
};

class FakeMtAlarmDialog : public MtAlarmDialogApi
{
public:
    explicit FakeMtAlarmDialog(AlarmPeerLog &log) : m_log(log) {}
    void SetImageAlarm(const MT_IMG_INFO &info) override
    {
        m_log.calls << QString("mt image alarm %1 %2").arg(info.AlarmType.enAlarmType).arg(info.AlarmType.HighTemper);
    }
    void SetTempUnit(uint16_t unit) override { m_log.calls << QString("mt unit %1").arg(unit); }
    void InitStyle() override { m_log.calls << "mt style"; }
    int exec() override
    {
        m_log.calls << "mt exec";
        if (m_log.mtAnswer)
            m_log.mtAnswer(*this);
        return 0;
    }
    void save(int mode, float high, float low) { emit signal_SetImgaeAlarm(mode, high, low); }
    void global(int mode, float high, float low) { emit signal_glogalMtAlarm(mode, high, low); }

private:
    AlarmPeerLog &m_log;
};

class FakeAdditionTask : public AdditionTaskDialogApi
{
public:
    explicit FakeAdditionTask(AlarmPeerLog &log) : m_log(log) {}
    void LoadAlarmOutParams(const QString &ip) override { m_log.calls << "addition load " + ip; }
    int exec() override
    {
        m_log.calls << "addition exec";
        return 0;
    }

private:
    AlarmPeerLog &m_log;
};

class FakeAlarmOutput : public AlarmOutputSender
{
public:
    explicit FakeAlarmOutput(AlarmPeerLog &log) : m_log(log) {}
    void SendAlarmOutCmd(const QString &ip, const QString &user, const QString &password, bool on) override
    {
        m_log.calls << QString("alarm out %1 %2 %3 %4").arg(ip, user, password).arg(on);
    }

private:
    AlarmPeerLog &m_log;
};

// Installs the fakes for the life of the object.
struct FakeAlarmPeers
{
    AlarmPeerLog log;
    FakeAlarmPeers()
    {
        SessionAlarmPeers &p = sessionAlarmPeers();
        p.warningDialog = [this] { return std::make_unique<FakeWarningCruise>(log); };
        p.mtAlarmDialog = [this] { return std::make_unique<FakeMtAlarmDialog>(log); };
        p.additionTaskDialog = [this] { return std::make_unique<FakeAdditionTask>(log); };
        p.alarmOutput = [this] { return std::make_unique<FakeAlarmOutput>(log); };
    }
    ~FakeAlarmPeers() { sessionAlarmPeers() = SessionAlarmPeers{}; }
};
