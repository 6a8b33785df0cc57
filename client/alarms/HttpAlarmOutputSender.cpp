#include "HttpAlarmOutputSender.h"

#include "AlarmOutputDispatcher.h"

#include <future>
#include <memory>

void HttpAlarmOutputSender::SendAlarmOutCmd(const QString &deviceIp, const QString &user, const QString &password,
                                            bool on)
{
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    AlarmOutputDispatcher::instance().post(deviceIp, user, password, on, [done](bool accepted) { done->set_value(accepted); });
    // A switch dropped at shut-down breaks the promise, which ends the wait too.
    result.wait();
}
