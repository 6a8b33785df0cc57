#include "WorkerSettings.h"

#include "DebugExeParams.h"
#include "ProgramSettings.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace {

std::mutex &snapshotMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const WorkerSettings> &snapshot()
{
    static std::shared_ptr<const WorkerSettings> current = std::make_shared<const WorkerSettings>();
    return current;
}

bool onSettingsThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

WorkerSettings WorkerSettings::fromGlobals()
{
    WorkerSettings s;
    s.captureMode = ::captureMode;
    s.AutoCapture = ::AutoCapture;
    s.AutoPopUp = ::AutoPopUp;
    s.AutoRecord = ::AutoRecord;
    s.SoundAlarm = ::SoundAlarm;
    s.SoundAlarmCrossBorderAlarm = ::SoundAlarmCrossBorderAlarm;
    s.SoundAlarmMotionDetection_Poly = ::SoundAlarmMotionDetection_Poly;
    s.SoundAlarmRegionalInvasion = ::SoundAlarmRegionalInvasion;
    s.EnableIOAlarm = ::EnableIOAlarm;
    s.nIoDelayIndex = ::nIoDelayIndex;
    s.EnablePopup = ::EnablePopup;
    s.EnableImageCapture = ::EnableImageCapture;
    s.AlarmCaptureTime = ::AlarmCaptureTime;
    return s;
}

void WorkerSettings::publish()
{
    auto next = std::make_shared<const WorkerSettings>(fromGlobals());
    std::lock_guard<std::mutex> lock(snapshotMutex());
    snapshot().swap(next);
    // The old snapshot is freed here or by the last worker still holding it.
}

std::shared_ptr<const WorkerSettings> WorkerSettings::current()
{
    if (onSettingsThread())
        publish();
    std::lock_guard<std::mutex> lock(snapshotMutex());
    return snapshot();
}

void WorkerSettings::replaceAlarmCaptureTime(int32_t seen, int32_t value)
{
    auto replace = [seen, value] {
        if (::AlarmCaptureTime != seen)
            return; // changed meanwhile: the newer value stays
        ::AlarmCaptureTime = value;
        publish();
    };
    if (onSettingsThread()) {
        replace();
        return;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), replace, Qt::QueuedConnection);
}
