/*
 * Defines the program-wide settings as globals, resets them, and gives other threads two ways to
 * read them. Text settings can be read and assigned one at a time under a shared lock. For a
 * consistent set, publish() copies the globals into an immutable ProgramSettingsValues and swaps
 * it in, and snapshot() hands that copy out. The application object's thread republishes on each
 * snapshot, while workers get the last published copy, so a changed global reaches them with the
 * next publish.
 */
#include "ProgramSettings.h"

#include "AppPaths.h"
#include "DebugExeParams.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>
#include <mutex>

// Constant-initialised, so the pointer is ready when the definition of AbsoluteFocusTimingTable
// below converts it during static initialisation.
const char *const DefaultAbsoluteFocusTimingTable = "1s,20\n5s,40\n10s,80\n";

// Every setting with its built-in value, once: the definitions and resetProgramSettings
// are both generated from this list.
#define MORAVEL_SETTINGS(X) \
    X(int32_t, s_LanguageType, Lan_English) \
    X(QString, LockUsername, QStringLiteral("admin")) \
    X(QString, LockPassword, QStringLiteral("90716")) \
    X(QStringList, LibraryDirs, QStringList()) \
    X(int32_t, VideoPacketMinute, 30) \
    X(int32_t, SeqPacketFrame, 1000) \
    X(int32_t, SeqPacketSize, 1024) \
    X(QString, defaultImgPath, QString()) \
    X(QString, defaultVideoPath, QString()) \
    X(QString, defaultSeqPath, QString()) \
    X(bool, EnableSeqStorageQuota, false) \
    X(bool, EnableSeqOverwrite, false) \
    X(int32_t, SeqStorageQuota, 32) \
    X(int32_t, captureMode, 0) \
    X(int32_t, recordingMode, 0) \
    X(int32_t, DeletePicturesDays, 7) \
    X(bool, EnableDeletePicturesDays, true) \
    X(int32_t, ReportPageSize, 0) \
    X(bool, ReportUseLogo, true) \
    X(bool, ReportUseHeader, true) \
    X(bool, ReportUseFooter, true) \
    X(QString, ReportLogo, QString()) \
    X(QString, ReportHeader, QString()) \
    X(QString, ReportFooter, QString()) \
    X(bool, HighTempIndication, true) \
    X(bool, LowTempIndication, true) \
    X(double, FirstTemp, 37.5) \
    X(double, SecondTemp, 37.0) \
    X(double, HighTemp, 35.0) \
    X(int32_t, ColorFirstAlarm, 255) \
    X(int32_t, ColorSecondAlarm, 2474495) \
    X(int32_t, ColorThreeAlarm, 65280) \
    X(int32_t, CbCaptureAlarmType, 0) \
    X(int32_t, CbVoiceAlarmType, 0) \
    X(int32_t, CbIOAlarmType, 0) \
    X(bool, EnableIOAlarm, false) \
    X(double, AbnormalTemp, 42.0) \
    X(int32_t, ScreenshotInterval, 10) \
    X(bool, EnableCaptureAlarm, false) \
    X(bool, AiMt, true) \
    X(double, s_wnd1a1, 1.0) \
    X(double, s_wnd1b1, 0.0) \
    X(double, s_wnd1a2, 1.0) \
    X(double, s_wnd1b2, 0.0) \
    X(bool, s_wnd1Enable, false) \
    X(int32_t, wnd1Pt0x, 0) \
    X(int32_t, wnd1Pt0y, 0) \
    X(int32_t, wnd1Pt1x, 0) \
    X(int32_t, wnd1Pt1y, 0) \
    X(double, s_wnd3a1, 1.0) \
    X(double, s_wnd3b1, 0.0) \
    X(double, s_wnd3a2, 1.0) \
    X(double, s_wnd3b2, 0.0) \
    X(bool, s_wnd3Enable, false) \
    X(bool, bShowFaceBox, true) \
    X(int32_t, nIoDelayIndex, 0) \
    X(bool, AutoFocusTimingCommand, false) \
    X(int32_t, AutoFocusTimingInterval, 3) \
    X(bool, AbsoluteFocusTimingCommand, false) \
    X(QString, AbsoluteFocusTimingTable, QString::fromLatin1(DefaultAbsoluteFocusTimingTable)) \
    X(bool, autoSyncWithPcTime, false) \
    X(bool, AutoPopUp, true) \
    X(bool, SoundAlarm, false) \
    X(bool, AutoCapture, true) \
    X(bool, AutoRecord, false) \
    X(int32_t, RecordDelayTime, 10) \
    X(bool, SoundAlarmRegionalInvasion, false) \
    X(bool, SoundAlarmCrossBorderAlarm, false) \
    X(bool, SoundAlarmMotionDetection_Poly, false) \
    X(bool, EnableWebServer, false) \
    X(QString, WebServerHost, QStringLiteral("https://notify.example.com")) \
    X(QString, RequstTokenAPIEndpoint, QStringLiteral("/api/v1.0/auth/token")) \
    X(QString, RequstTokenAPIClientID, QStringLiteral("Wq7LnB3xVe9KzT2cHs8MdR4yPj6GfA5u")) \
    X(QString, RequstTokenAPIClientSecret, \
      QStringLiteral("Zr4_Kc8NwQ2vLx6HbT9mYe3PdG7sJf1Ua5RiWo0Xn_Bk8EqCt6VhMy2Sg4Lz9Fp3")) \
    X(QString, RequstTokenAPIGrantType, QStringLiteral("client_credentials")) \
    X(QString, NotificationAPIEndpoint, QStringLiteral("/api/v1.0/notification/notify")) \
    X(bool, LensControlPelcoD, false) \
    X(bool, LensControlITP, true) \
    X(int32_t, RendererType, 0) \
    X(bool, bUSingOutlineText, false) \
    X(bool, MarkerSync, true) \
    X(int32_t, maxStyle, 0) \
    X(int32_t, videoZoom, 0) \
    X(QString, ScheduledRecordingDir, QString()) \
    X(bool, enablePlaySettings, false) \
    X(QString, AlarmLogDir, QString())

#define MORAVEL_DEFINE_SETTING(type, name, value) type name = value;
// Expands to one definition per entry, such as int32_t VideoPacketMinute = 30; so a new entry gets
// its global and its reset value together.
MORAVEL_SETTINGS(MORAVEL_DEFINE_SETTING)
#undef MORAVEL_DEFINE_SETTING

// Constant-initialised from the record's member defaults, which are those of
// initPlayerSettings, so the records are valid before any other initialiser runs.
PlayerSettings PlaySettings[PlaySettingsCount];

// Not in the list above, so a reset leaves the folder as it is.
QString AppConfigDir = AppPaths::configDir();

// The inner block releases the lock before publish() runs: std::shared_mutex is not recursive, so
// a locking read on this thread while the values are collected could deadlock.
void resetProgramSettings()
{
    {
        std::unique_lock<std::shared_mutex> lock(textSettingsLock());
#define MORAVEL_RESET_SETTING(type, name, value) name = value;
        MORAVEL_SETTINGS(MORAVEL_RESET_SETTING)
#undef MORAVEL_RESET_SETTING
    }
    for (PlayerSettings &record : PlaySettings)
        initPlayerSettings(record);
    // The units are not in the list and need their own reset; publishing afterwards lets workers
    // see the defaults without waiting for the next snapshot on the application thread.
    TempUnit = 0;
    DistanceUnit = 0;
    ProgramSettings::publish();
}

std::shared_mutex &textSettingsLock()
{
    static std::shared_mutex lock;
    return lock;
}

// The copy is made before the lock is released. Pass the global itself: a temporary copy as the
// argument would already have been read outside the lock.
QString readTextSetting(const QString &setting)
{
    std::shared_lock<std::shared_mutex> lock(textSettingsLock());
    return setting;
}

QStringList readTextListSetting(const QStringList &setting)
{
    std::shared_lock<std::shared_mutex> lock(textSettingsLock());
    return setting;
}

// The caller must not already hold textSettingsLock(), shared or exclusive, since the same thread
// cannot take it again.
void writeTextSetting(QString &setting, const QString &value)
{
    std::unique_lock<std::shared_mutex> lock(textSettingsLock());
    setting = value;
}

void writeTextListSetting(QStringList &setting, const QStringList &value)
{
    std::unique_lock<std::shared_mutex> lock(textSettingsLock());
    setting = value;
}

namespace {

// Read and replaced with std::atomic_load / std::atomic_store only.
std::shared_ptr<const ProgramSettingsValues> &published()
{
    // Starts with a default-constructed set, so a worker that asks before the first publish still
    // gets a non-null pointer.
    static std::shared_ptr<const ProgramSettingsValues> current = std::make_shared<const ProgramSettingsValues>();
    return current;
}

bool onSettingsThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to hand work to, so any calling thread
    // counts as the settings thread.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

// The new copy is complete before the pointer is swapped, so a reader gets the old set or the new
// one, not a mixture.
void ProgramSettings::publish()
{
    // The old copy is freed here or by the last worker still holding it.
    std::atomic_store(&published(), std::make_shared<const ProgramSettingsValues>(ProgramSettingsValues::fromGlobals()));
}

std::shared_ptr<const ProgramSettingsValues> ProgramSettings::snapshot()
{
    // Here the caller sees its own latest changes; a worker must not publish, as it would read the
    // globals while this thread may be changing them.
    if (onSettingsThread())
        publish();
    return std::atomic_load(&published());
}

// Compare and set: with seen 100 and value 160, a global still at 100 becomes 160, but one changed
// to 0 meanwhile stays 0.
void ProgramSettings::replaceAlarmCaptureTime(int32_t seen, int32_t value)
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
    // The worker does not wait. The comparison runs when the application thread's event loop
    // reaches it, so a snapshot taken right after this call may still hold the old time. The
    // lambda captures by value because this function has returned by then.
    QMetaObject::invokeMethod(QCoreApplication::instance(), replace, Qt::QueuedConnection);
}
