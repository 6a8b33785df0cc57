#pragma once

#include <QString>

#include <cstdint>

// The program-wide settings that camera sessions, the command channel, recorders and the other
// worker threads act on, copied into one value. The GUI thread owns the settings themselves
// (ProgramSettings.h) and publishes a fresh copy of this after every change; a worker takes the
// published copy when its work begins (a connection, a recording, a file, an alarm) and reads
// only that, so a save in the middle never tears what it sees. The names are those of the
// settings; the defaults are their built-in values.
struct ProgramSettingsValues
{
    // Storage.
    int32_t VideoPacketMinute = 30;
    int32_t SeqPacketSize = 1024; // MiB
    bool EnableSeqStorageQuota = false;
    bool EnableSeqOverwrite = false;
    int32_t SeqStorageQuota = 32; // GiB
    QString defaultImgPath;
    QString defaultVideoPath;
    QString defaultSeqPath;
    int32_t captureMode = 0;
    int32_t DeletePicturesDays = 7;
    QString ScheduledRecordingDir;
    QString AlarmLogDir;

    // Body temperature and the alarm output.
    double HighTemp = 35.0;
    bool AiMt = true;
    bool EnableIOAlarm = false;
    int32_t nIoDelayIndex = 0;

    // Alarm actions.
    bool AutoPopUp = true;
    bool SoundAlarm = false;
    bool AutoCapture = true;
    bool AutoRecord = false;
    bool SoundAlarmRegionalInvasion = false;
    bool SoundAlarmCrossBorderAlarm = false;
    bool SoundAlarmMotionDetection_Poly = false;

    // Display.
    int32_t RendererType = 0;
    // The per-camera play settings choose the picture's source (RTSP, JPEG or raw frames).
    bool enablePlaySettings = false;

    // "debug.ini".
    bool EnablePopup = true;
    bool EnableImageCapture = false;
    int32_t AlarmCaptureTime = 30;
    QString alarmCaptureDir; // ends with "/"

    // The settings as they are now; GUI thread only.
    static ProgramSettingsValues fromGlobals();
};
