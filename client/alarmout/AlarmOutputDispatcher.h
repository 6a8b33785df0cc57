#pragma once

#include "HttpAlarmOutTiming.h"

#include <QHash>
#include <QString>
#include <QThreadPool>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

// Runs alarm-output switches on pool threads so nobody waits for a device. Switches for one
// device run one after another in the order they were posted ("on" then "off" never lands
// reversed); different devices run side by side.
class AlarmOutputDispatcher
{
public:
    // Switches one device's output; true when it was accepted. Called on a pool thread.
    using Sender = std::function<bool(const QString &deviceIp, const QString &user, const QString &password, bool on)>;
    using Done = std::function<void(bool accepted)>;

    // Without a sender: HttpAlarmOutCmd with the given timing.
    explicit AlarmOutputDispatcher(Sender sender = Sender(), const HttpAlarmOutTiming &timing = HttpAlarmOutTiming());
    // Drops what is still queued and waits for the running switches (they use the dispatcher
    // to their end), in rounds with a log line each.
    ~AlarmOutputDispatcher();
    AlarmOutputDispatcher(const AlarmOutputDispatcher &) = delete;
    AlarmOutputDispatcher &operator=(const AlarmOutputDispatcher &) = delete;

    // Queues a switch and returns at once; `done` runs on the pool thread afterwards.
    void post(const QString &deviceIp, const QString &user, const QString &password, bool on, Done done = Done());
    // Waits until nothing is queued or running; false when `msecs` (if not negative) ran out.
    bool waitForIdle(int msecs = -1);

    // The program's dispatcher.
    static AlarmOutputDispatcher &instance();

private:
    struct Job
    {
        QString user, password;
        bool on = false;
        Done done;
    };
    void drain(const QString &deviceIp);

    Sender m_sender;
    int m_stopRoundMs = 0;
    QThreadPool m_pool;
    std::mutex m_lock;
    std::condition_variable m_idle;
    QHash<QString, std::deque<Job>> m_lanes; // a device has a lane while its drainer runs
    bool m_stopping = false;
};
