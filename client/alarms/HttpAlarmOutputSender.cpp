#include "HttpAlarmOutputSender.h"

#include "AlarmOutputDispatcher.h"
#include "HttpAlarmOutTiming.h"

#include <QDebug>

#include <chrono>
#include <future>
#include <memory>

void HttpAlarmOutputSender::SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password,
                                            bool on)
{
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    AlarmOutputDispatcher::instance().post(deviceIp, user, password, on, [done](bool accepted) { done->set_value(accepted); });
    // A switch dropped at shut-down breaks the promise, which ends the wait too. One still
    // running past the bound goes on alone: the promise is shared with it.
    const int boundMs = HttpAlarmOutTiming().senderWaitMs;
    if (result.wait_for(std::chrono::milliseconds(boundMs)) != std::future_status::ready)
        qWarning().noquote() << QStringLiteral("Reruvere-VID: alarm-output switch of %1 not done within %2 ms; not waited for")
                                    .arg(deviceIp)
                                    .arg(boundMs);
}
