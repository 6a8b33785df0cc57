#pragma once

// The program-wide settings: plain process-wide variables named after their "gui.json"
// keys, holding their built-in values before main runs. The GUI thread reads and assigns
// them directly; "gui.json" is read into them at start-up and written from them at exit
// (GuiSettingsFile.h).
//
// Worker threads never read them: after every change the GUI thread publishes a copy of what
// workers act on (ProgramSettings::publish), and a worker reads the copy it took when its work
// began (ProgramSettings::snapshot). Text settings are replaced with writeTextSetting /
// writeTextListSetting, so the copy is never taken while a text is half replaced.

#include "PlayerSettings.h"
#include "ProgramSettingsValues.h"
#include "TempUnits.h" // the display units TempUnit and DistanceUnit

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <shared_mutex>

// User-interface languages.
enum LanguageType : int32_t {
    Lan_System = 0,
    Lan_Chinese = 1,
    Lan_English = 2,
    Lan_Russian = 3,
    Lan_Spanish = 4,
    Lan_Korean = 5,
    Lan_Germany = 6,
};

// Language and units ("Language"; "TempUnit" and "DistanceUnit" are declared in TempUnits.h).
extern int32_t s_LanguageType;

// Screen-lock account (group "Lock").
extern QString LockUsername;
extern QString LockPassword; // never written to a log

// File library (key "Library"): root folders, forward slashes, in display order.
extern QStringList LibraryDirs;

// Storage (group "Storage").
extern int32_t VideoPacketMinute;
extern int32_t SeqPacketFrame;
extern int32_t SeqPacketSize; // MiB
extern QString defaultImgPath;
extern QString defaultVideoPath;
extern QString defaultSeqPath;
extern bool EnableSeqStorageQuota;
extern bool EnableSeqOverwrite;
extern int32_t SeqStorageQuota; // GiB
extern int32_t captureMode;
extern int32_t recordingMode;
extern int32_t DeletePicturesDays;
extern bool EnableDeletePicturesDays;

// Report (group "Report").
extern int32_t ReportPageSize;
extern bool ReportUseLogo;
extern bool ReportUseHeader;
extern bool ReportUseFooter;
extern QString ReportLogo;
extern QString ReportHeader;
extern QString ReportFooter;

// Temperature markers (group "Temper").
extern bool HighTempIndication;
extern bool LowTempIndication;

// Body temperature (group "BodyTemper"); temperatures in Celsius, colours 0x00BBGGRR.
extern double FirstTemp;
extern double SecondTemp;
extern double HighTemp;
extern int32_t ColorFirstAlarm;
extern int32_t ColorSecondAlarm;
extern int32_t ColorThreeAlarm;
extern int32_t CbCaptureAlarmType;
extern int32_t CbVoiceAlarmType;
extern int32_t CbIOAlarmType;
extern bool EnableIOAlarm;
extern double AbnormalTemp;
extern int32_t ScreenshotInterval;
extern bool EnableCaptureAlarm;
extern bool AiMt;
extern double s_wnd1a1;
extern double s_wnd1b1;
extern double s_wnd1a2;
extern double s_wnd1b2;
extern bool s_wnd1Enable;
extern int32_t wnd1Pt0x;
extern int32_t wnd1Pt0y;
extern int32_t wnd1Pt1x;
extern int32_t wnd1Pt1y;
extern double s_wnd3a1;
extern double s_wnd3b1;
extern double s_wnd3a2;
extern double s_wnd3b2;
extern bool s_wnd3Enable;
extern bool bShowFaceBox;
extern int32_t nIoDelayIndex;

// Timed lens commands (group "TimingCommand").
extern bool AutoFocusTimingCommand;
extern int32_t AutoFocusTimingInterval;
extern bool AbsoluteFocusTimingCommand;
extern QString AbsoluteFocusTimingTable;
// The table a load puts in place of an empty one.
extern const char *const DefaultAbsoluteFocusTimingTable;

// Time (group "TimeSettings").
extern bool autoSyncWithPcTime;

// Alarm actions (group "Alarm").
extern bool AutoPopUp;
extern bool SoundAlarm;
extern bool AutoCapture;
extern bool AutoRecord;
extern int32_t RecordDelayTime;
extern bool SoundAlarmRegionalInvasion;
extern bool SoundAlarmCrossBorderAlarm;
extern bool SoundAlarmMotionDetection_Poly;

// Notification web service (group "WebServer"); the client id and secret are never logged.
extern bool EnableWebServer;
extern QString WebServerHost;
extern QString RequstTokenAPIEndpoint;
extern QString RequstTokenAPIClientID;
extern QString RequstTokenAPIClientSecret;
extern QString RequstTokenAPIGrantType;
extern QString NotificationAPIEndpoint;

// Lens control (group "LensControl").
extern bool LensControlPelcoD;
extern bool LensControlITP;

// Display and recording (single keys).
extern int32_t RendererType; // 0 Direct3D, 1 GDI, 2 OpenGL
extern bool bUSingOutlineText;
extern bool MarkerSync; // key "sync"
extern int32_t maxStyle;
extern int32_t videoZoom;
extern QString ScheduledRecordingDir;
extern bool enablePlaySettings;

// Play settings (key "PlaySettings"): record i belongs to video window i.
constexpr int PlaySettingsCount = 4;
extern PlayerSettings PlaySettings[PlaySettingsCount];

// Not stored: the folder of alarm pictures (starts empty) and the user's writable
// application-configuration folder, taken before main runs.
extern QString AlarmLogDir;
extern QString AppConfigDir;

// Puts every setting above (and the display units) back to its built-in value, and publishes.
void resetProgramSettings();

// The workers' view of the settings above (and of the "debug.ini" alarm settings).
class ProgramSettings
{
public:
    // Publishes the settings as they are now; GUI thread only, after every change.
    static void publish();
    // The last published copy. On the GUI thread (or without an application) the settings
    // are published first, so it sees its own changes at once.
    static std::shared_ptr<const ProgramSettingsValues> snapshot();
    // Puts `value` into "/Alarm/AlarmCaptureTime" on the GUI thread (at once when called there,
    // queued otherwise), unless the setting no longer holds `seen` by then.
    static void replaceAlarmCaptureTime(int32_t seen, int32_t value);
};

// The lock that guards the text and text-list settings against a worker thread copying
// one while the GUI thread replaces it.
std::shared_mutex &textSettingsLock();
QString readTextSetting(const QString &setting);
QStringList readTextListSetting(const QStringList &setting);
void writeTextSetting(QString &setting, const QString &value);
void writeTextListSetting(QStringList &setting, const QStringList &value);
