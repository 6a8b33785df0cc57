#include "AlarmOutputPeers.h"

#include "DialogAdditionTask.h"
#include "HttpAlarmOutputSender.h"
#include "SessionAlarmPeers.h"

#include <memory>

void addAlarmOutputPeers(SessionAlarmPeers &peers)
{
    peers.additionTaskDialog = [] { return std::make_unique<DialogAdditionTask>(nullptr); };
    peers.alarmOutput = [] { return std::make_unique<HttpAlarmOutputSender>(); };
}
