/*
 * Copies the program-wide settings that workers act on out of the GUI thread's variables into one
 * value. Numbers and flags are copied first without a lock, because the thread that assigns them
 * is also the one that runs this code; the texts follow under a shared lock. A field added to the
 * struct must be copied here too, or workers keep seeing its built-in default.
 */
#include "ProgramSettingsValues.h"

#include "DebugExeParams.h"
#include "ProgramSettings.h"

#include <mutex>

ProgramSettingsValues ProgramSettingsValues::fromGlobals()
{
    ProgramSettingsValues s;
    // The leading :: is needed: inside this member function the bare name would mean the struct's
    // own field.
    s.VideoPacketMinute = ::VideoPacketMinute;
    s.SeqPacketSize = ::SeqPacketSize;
    s.EnableSeqStorageQuota = ::EnableSeqStorageQuota;
    s.EnableSeqOverwrite = ::EnableSeqOverwrite;
    s.SeqStorageQuota = ::SeqStorageQuota;
    s.captureMode = ::captureMode;
    s.DeletePicturesDays = ::DeletePicturesDays;
    s.HighTemp = ::HighTemp;
    s.AiMt = ::AiMt;
    s.EnableIOAlarm = ::EnableIOAlarm;
    s.nIoDelayIndex = ::nIoDelayIndex;
    s.AutoPopUp = ::AutoPopUp;
    s.SoundAlarm = ::SoundAlarm;
    s.AutoCapture = ::AutoCapture;
    s.AutoRecord = ::AutoRecord;
    s.SoundAlarmRegionalInvasion = ::SoundAlarmRegionalInvasion;
    s.SoundAlarmCrossBorderAlarm = ::SoundAlarmCrossBorderAlarm;
    s.SoundAlarmMotionDetection_Poly = ::SoundAlarmMotionDetection_Poly;
    s.RendererType = ::RendererType;
    s.enablePlaySettings = ::enablePlaySettings;
    s.EnablePopup = ::EnablePopup;
    s.EnableImageCapture = ::EnableImageCapture;
    s.AlarmCaptureTime = ::AlarmCaptureTime;
    // The texts under the lock their writers take.
    std::shared_lock<std::shared_mutex> lock(textSettingsLock());
    s.defaultImgPath = ::defaultImgPath;
    s.defaultVideoPath = ::defaultVideoPath;
    s.defaultSeqPath = ::defaultSeqPath;
    s.ScheduledRecordingDir = ::ScheduledRecordingDir;
    s.AlarmLogDir = ::AlarmLogDir;
    s.alarmCaptureDir = ::alarmCaptureDir;
    return s;
}
