#pragma once

#include "GlobalMtAlarm.h"
#include "SessionAlarmPeers.h"

#include <QByteArray>
#include <QtGlobal>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class AdditionTaskDialogApi;
class MtAlarmDialogApi;
class PyranoThread;
class QString;
class WarningCruisePopup;
struct MT_IMG_INFO;
struct MT_LINE;
struct MT_POINT;
struct MT_RECT;

// The temperature alarms of one session: object-alarm requests for the camera, the rules run
// on every reading, the warning dialog with its mute, the alarm sound, the held alarm output
// and the capture hold-off. Readings, commands and signals are those of the session served;
// hold-offs, mutes and holds read its clock.
class SessionAlarms
{
public:
    // An object-alarm request waiting for the device-kind-0 measurement loop.
    struct AlarmRequest
    {
        int index = 0;
        int mode = 4; // camera protocol numbering
        float high = 0.0f;
        float low = 0.0f;
        uint16_t switch1 = 1;
        uint16_t switch2 = 1;
    };
    enum AlarmObject { AlarmPointObject = 0, AlarmLineObject = 1, AlarmRectObject = 2 };

    explicit SessionAlarms(PyranoThread &session);
    ~SessionAlarms();
    SessionAlarms(const SessionAlarms &) = delete;
    SessionAlarms &operator=(const SessionAlarms &) = delete;

    // The dialogs and the alarm-output command this session opens and sends (GUI thread,
    // before the session starts); unset entries mean none.
    void setPeers(const SessionAlarmPeers &peers);
    const SessionAlarmPeers &peers() const { return m_peers; }

    // The queued reactions of the warning dialog and the sound (the session's own thread).
    void connectReactions();

    void storeRequest(AlarmObject type, int index, int guiMode, float high, float low);
    bool takeRequest(AlarmObject type, AlarmRequest &out);
    bool isRequestPending(AlarmObject type) const { return m_pending[type].load(); }
    void sendImageAlarm(int guiMode, float high, float low);
    void setGlobalAlarm(const GlobalMtAlarm &alarm);
    GlobalMtAlarm globalAlarm() const;

    static bool findAlarm(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                          const MT_RECT *rects, int rectCount);
    static bool findHighAlarm(const MT_RECT *rects, int count);
    void checkCameraAlarms();
    void afterAlarm(bool raised);
    void runGlobalAlarm();
    void forwardPush(const MT_IMG_INFO &info, bool imageAlarm);

    void openWarningDialog();
    bool isWarningDialogOpen() const { return m_warningDialogOpen; }
    bool isPopUpMuted() const;
    void clearPopUpMute() { m_popUpMuteUntilMs = -1; }
    void mutePopUp(int seconds);
    static void playSound(bool on);
    void stopRailUnits();

    bool alarmOutputOn() const;
    void humanIoAlarm(bool on);
    int ioHoldSeconds() const { return m_ioHoldSeconds; }
    void clearIoHold() { m_ioHoldSeconds = 0; }
    void alarmOutputJob(bool on, const QString &deviceIp, const QString &user, const QString &password) const;

    void showMtAlarmDialog();
    void showAdditionalTasks();

    // The alarm-capture hold-off in seconds; 0 while none runs.
    int captureHold() const { return m_captureHold.load(); }
    void startCaptureHold(int seconds);
    void expireCaptureHold(qint64 nowMs);
    void clearCaptureHold() { m_captureHold.store(0); }

    // The event packets of cameras with intelligent analysis: an event result captures the
    // alarm and may sound it; a motion-area record is kept for the event dialog.
    void processEventPacket(const char *data, int length);
    // A warning line per set bit of the camera's two event flag bytes, named from the area
    // names of the extended event record; the window is reported when one was set.
    void logEventWarnings(const uint8_t *flags);
    QByteArray eventIni() const;
    QByteArray eventIniPlus() const;
    // A picture of the alarm, a radiometric one or a snapshot as set, within the hold-off.
    void alarmCapture();

private:
    enum Missing { NoWarningDialog, NoMtAlarmDialog, NoAdditionTaskDialog, NoAlarmOutput };
    void saidNothingHanded(Missing missing, const char *what) const;
    void switchAlarmOutput(bool on);
    bool holdIoAlarm(bool on);
    void requestAlarmPicture(float max);
    void postWarningDialog();
    void postSound(bool on);

    PyranoThread &m_session;
    SessionAlarmPeers m_peers;
    mutable std::atomic<unsigned> m_saidNothingHanded{0}; // a bit per Missing
    AlarmRequest m_requests[3];
    std::atomic<bool> m_pending[3] = {};
    mutable std::mutex m_globalMutex;
    GlobalMtAlarm m_globalAlarm; // under m_globalMutex
    qint64 m_popUpMuteUntilMs = -1; // GUI thread; -1: not muted
    // The open dialogs belong to the session: one that goes while a dialog is open takes it
    // along, and no answer of it reaches a session that is gone.
    bool m_warningDialogOpen = false;
    std::unique_ptr<WarningCruisePopup> m_warningDialog;
    std::unique_ptr<MtAlarmDialogApi> m_mtAlarmDialog;
    std::unique_ptr<AdditionTaskDialogApi> m_additionTaskDialog;
    int m_ioHoldSeconds = 0;
    qint64 m_ioStartMs = 0;
    std::atomic<qint64> m_captureStartMs{0};
    std::atomic<int> m_captureHold{0};
    std::atomic<bool> m_dialogPosted{false}; // a warning-dialog call waits on the GUI thread
    std::atomic<bool> m_soundPosted{false};
    std::atomic<bool> m_soundRequest{false};
    mutable std::mutex m_eventMutex; // the event packets come on the channel's thread
    QByteArray m_eventIni = QByteArray(664, '\0'); // under m_eventMutex
    QByteArray m_eventIniPlus = QByteArray(848, '\0'); // likewise
};
