#include "AlarmOutputDispatcher.h"

#include "HttpAlarmOutCmd.h"

#include <QDebug>

#include <algorithm>
#include <chrono>

AlarmOutputDispatcher::AlarmOutputDispatcher(Sender sender, const HttpAlarmOutTiming &timing)
    : m_sender(std::move(sender))
    , m_stopRoundMs(std::max(timing.senderWaitMs, 1))
{
    if (!m_sender)
        m_sender = [timing](const QString &deviceIp, const QString &user, const QString &password, bool on) {
            HttpAlarmOutCmd cmd;
            cmd.setTiming(timing);
            return cmd.SendAlarmOutCmd(deviceIp, user, password, on);
        };
    m_pool.setMaxThreadCount(4);
}

AlarmOutputDispatcher::~AlarmOutputDispatcher()
{
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_stopping = true;
        for (auto &lane : m_lanes)
            lane.clear();
    }
    for (int round = 1; !m_pool.waitForDone(m_stopRoundMs); ++round)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: alarm-output switches did not end within %1 ms (round %2); "
                                               "waited for on, they use the dispatcher to their end")
                                    .arg(m_stopRoundMs)
                                    .arg(round);
}

AlarmOutputDispatcher &AlarmOutputDispatcher::instance()
{
    static AlarmOutputDispatcher dispatcher;
    return dispatcher;
}

void AlarmOutputDispatcher::post(const QString &deviceIp, const QString &user, const QString &password, bool on,
                                 Done done)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_stopping)
        return;
    const bool running = m_lanes.contains(deviceIp);
    m_lanes[deviceIp].push_back(Job{user, password, on, std::move(done)});
    if (!running)
        m_pool.start([this, deviceIp] { drain(deviceIp); });
}

void AlarmOutputDispatcher::drain(const QString &deviceIp)
{
    while (true) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(m_lock);
            auto lane = m_lanes.find(deviceIp);
            if (lane->empty()) {
                m_lanes.erase(lane);
                if (m_lanes.isEmpty())
                    m_idle.notify_all();
                return;
            }
            job = std::move(lane->front());
            lane->pop_front();
        }
        const bool accepted = m_sender(deviceIp, job.user, job.password, job.on);
        if (job.done)
            job.done(accepted);
    }
}

bool AlarmOutputDispatcher::waitForIdle(int msecs)
{
    std::unique_lock<std::mutex> lock(m_lock);
    if (msecs < 0) {
        m_idle.wait(lock, [this] { return m_lanes.isEmpty(); });
        return true;
    }
    return m_idle.wait_for(lock, std::chrono::milliseconds(msecs), [this] { return m_lanes.isEmpty(); });
}
