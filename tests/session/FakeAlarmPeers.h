#pragma once
// Recording fakes of the dialogs and the alarm-output command a session opens.
#include "AdditionTaskDialogApi.h"
#include "AlarmOutputSender.h"
#include "MtAlarmDialogApi.h"
#include "PyranoThread.h"
#include "SessionAlarmPeers.h"
#include "WarningCruisePopup.h"

#include <QCoreApplication>
#include <QMap>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

// What the fakes saw, in order.
struct AlarmPeerLog
{
    QStringList calls;
    int warningRuns = 0;
    // The warning dialog's answer, given while it runs.
    std::function<void(WarningCruisePopup &)> answer;
    // Mt alarm dialog: emitted from its save button while it is open.
    std::function<void(MtAlarmDialogApi &)> mtAnswer;
    // false: the dialogs stay open until the test answers through `close`.
    bool closeByThemselves = true;
    // Closes the dialogs still open, as the operator would; false when none was.
    bool closeOpen()
    {
        if (open.isEmpty())
            return false;
        const auto waiting = open;
        open.clear();
        for (const std::function<void()> &finish : waiting)
            finish();
        return true;
    }
    // The answers of the dialogs still open, by dialog; a dialog destroyed takes its own.
    QMap<const void *, std::function<void()>> open;
    int destroyed = 0;
};

// A dialog fake's end: the answer is given on the next pass of the event loop, so what is
// queued meanwhile arrives while it is open; or the dialog waits for the test.
inline void finishLater(AlarmPeerLog &log, QObject *dialog, std::function<void()> finish)
{
    if (!log.closeByThemselves) {
        log.open.insert(dialog, std::move(finish));
        return;
    }
    QTimer::singleShot(0, dialog, std::move(finish));
}

inline void dropped(AlarmPeerLog &log, QObject *dialog)
{
    ++log.destroyed;
    log.open.remove(dialog);
}

class FakeWarningCruise : public WarningCruisePopup
{
public:
    explicit FakeWarningCruise(AlarmPeerLog &log) : m_log(log) {}
    ~FakeWarningCruise() override { dropped(m_log, this); }
    void SetIpAddr(const QString &ip) override { m_log.calls << "warning ip " + ip; }
    void open(std::function<void()> finished) override
    {
        ++m_log.warningRuns;
        m_log.calls << "warning open";
        finishLater(m_log, this, [this, finished] {
            if (m_log.answer)
                m_log.answer(*this);
            finished();
        });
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
    ~FakeMtAlarmDialog() override { dropped(m_log, this); }
    void SetImageAlarm(const MT_IMG_INFO &info) override
    {
        m_log.calls << QString("mt image alarm %1 %2").arg(info.AlarmType.enAlarmType).arg(info.AlarmType.HighTemper);
    }
    void SetTempUnit(uint16_t unit) override { m_log.calls << QString("mt unit %1").arg(unit); }
    void InitStyle() override { m_log.calls << "mt style"; }
    void open(std::function<void()> finished) override
    {
        m_log.calls << "mt open";
        finishLater(m_log, this, [this, finished] {
            if (m_log.mtAnswer)
                m_log.mtAnswer(*this);
            finished();
        });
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
    ~FakeAdditionTask() override { dropped(m_log, &m_context); }
    void LoadAlarmOutParams(const QString &ip) override { m_log.calls << "addition load " + ip; }
    void open(std::function<void()> finished) override
    {
        m_log.calls << "addition open";
        finishLater(m_log, &m_context, std::move(finished));
    }

private:
    AlarmPeerLog &m_log;
    QObject m_context; // not a QObject itself: its answer goes with this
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

// The fakes, handed to a session as its owner hands it the real ones; they write to `log`,
// which lives as long as the object.
struct FakeAlarmPeers
{
    AlarmPeerLog log;
    SessionAlarmPeers peers()
    {
        SessionAlarmPeers p;
        p.warningDialog = [this] { return std::make_unique<FakeWarningCruise>(log); };
        p.mtAlarmDialog = [this] { return std::make_unique<FakeMtAlarmDialog>(log); };
        p.additionTaskDialog = [this] { return std::make_unique<FakeAdditionTask>(log); };
        p.alarmOutput = [this] { return std::make_unique<FakeAlarmOutput>(log); };
        return p;
    }
    void handTo(PyranoThread &session) { session.setAlarmPeers(peers()); }
};
