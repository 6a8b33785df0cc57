// Camera-reported temperature alarms handed to the alarm push sink: the first alarming
// measurement object's hottest point, or else the whole picture's when its alarm holds.
#include "AlarmPushSink.h"
#include "PyranoThread.h"

void PyranoThread::forwardAlarmPush(const MT_IMG_INFO &info, bool imageAlarm)
{
    const AlarmPushSink &sink = alarmPushSink();
    if (!sink)
        return;
    AlarmPush alarm;
    bool raised = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto alarming = [](uint32_t ctrl, const MtAlarmInfo &a) { return ctrl && (a.AlarmlFlag & 1u); };
        for (const MT_POINT &p : m_readPoints)
            if (!raised && alarming(p.CtrlFlag, p.AlarmType)) {
                alarm.temperature = p.Temper;
                alarm.x = p.stPt.x;
                alarm.y = p.stPt.y;
                raised = true;
            }
        // Lines and boxes report their hottest point alike.
        const auto hottestOfFirstAlarming = [&](const auto &objects) {
            for (const auto &o : objects)
                if (!raised && alarming(o.CtrlFlag, o.AlarmType)) {
                    alarm.temperature = o.MaxTemper;
                    alarm.x = o.MaxPt.x;
                    alarm.y = o.MaxPt.y;
                    raised = true;
                }
        };
        hottestOfFirstAlarming(m_readLines);
        hottestOfFirstAlarming(m_readRects);
        if (m_device) {
            alarm.name = m_device->deviceName;
            alarm.model = m_device->modelName;
        }
    }
    if (!raised && imageAlarm) {
        alarm.temperature = info.MaxTemper;
        alarm.x = info.stMaxPt.x;
        alarm.y = info.stMaxPt.y;
        raised = true;
    }
    if (!raised)
        return;
    int port = 0;
    GetDeviceAddress(alarm.ip, port);
    sink(alarm);
}
