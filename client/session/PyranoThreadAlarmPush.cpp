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
        for (const MT_LINE &l : m_readLines)
            if (!raised && alarming(l.CtrlFlag, l.AlarmType)) {
                alarm.temperature = l.MaxTemper;
                alarm.x = l.MaxPt.x;
                alarm.y = l.MaxPt.y;
                raised = true;
            }
        for (const MT_RECT &r : m_readRects)
            if (!raised && alarming(r.CtrlFlag, r.AlarmType)) {
                alarm.temperature = r.MaxTemper;
                alarm.x = r.MaxPt.x;
                alarm.y = r.MaxPt.y;
                raised = true;
            }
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
