// Temperature alarms: object, image and global alarms, the warning dialog with its mute,
// the alarm sound, rail units off and the held alarm output; the event packets of cameras with
// intelligent analysis and the alarm captures with their hold-off.
#include "SessionAlarms.h"

#include "AlarmPushSink.h"
#include "PyranoThread.h"

#include "AdditionTaskDialogApi.h"
#include "AlarmOutputSender.h"
#include "CaptureFileNames.h"
#include "DebugExeParams.h"
#include "EventAreaConfig.h"
#include "EventWarningLines.h"
#include "IntelligentNamesTable.h"
#include "MtAlarmDialogApi.h"
#include "ProgramSettings.h"
#include "ReleaseWhenIdle.h"
#include "SessionAlarmPeers.h"
#include "SessionDecoder.h"
#include "SettingsHelpers.h"
#include "WarningCruisePopup.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSoundEffect>
#include <QUrl>

#include <cstring>

namespace {

QString s_alarmSoundFile = QStringLiteral(":/res/alarmSound.wav");

// The process-wide alarm sound, made by the application on its thread at start-up
// (sharedAlarmSound); sessions only use it. Its playing state is mirrored for the session
// threads, which may only ask whether it plays.
QSoundEffect *s_alarmSound = nullptr;
std::atomic<bool> s_alarmSoundPlaying{false};

// Packet kinds, compared with the first four bytes of an event packet as u32At reads them.
constexpr uint32_t kEventResult = 0xABCD1000u;
constexpr uint32_t kMotionArea = 0xABCD1001u;
constexpr uint32_t kMotionAreaPlus = 0xABCD1002u;
// Upper limit for a kMotionArea packet and the fixed size of the buffer that keeps it; a shorter
// packet is padded with zeros to this length.
constexpr int kMotionAreaBytes = 664;
constexpr int kMotionAreaPlusBytes = 848;

// Reads a little-endian value byte by byte, so neither the host's byte order nor the alignment of
// offset matters. Bytes 00 10 CD AB give 0xABCD1000. There is no bounds check: the caller must
// already know that offset + 4 bytes are present.
uint32_t u32At(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The two-byte counterpart of u32At, with the same duty on the caller: offset + 2 must lie inside
// the packet.
uint16_t u16At(const char *data, int offset)
{
    const auto *p = reinterpret_cast<const uint8_t *>(data) + offset;
    return uint16_t(p[0] | p[1] << 8);
}

} // namespace

// Hands out the setting itself, so a caller can assign to it. A new value reaches the shared sound
// only through connectReactions, and only while that sound is neither loaded nor loading. Access
// is not locked.
QString &alarmSoundFileSetting() { return s_alarmSoundFile; }

QSoundEffect *sharedAlarmSound()
{
    QCoreApplication *app = QCoreApplication::instance();
    // A QSoundEffect belongs to the thread that makes it, so it is created only on the
    // application's thread. A first call from another thread creates nothing and returns null; a
    // later call from the right thread can still make it.
    if (!s_alarmSound && app && QThread::currentThread() == app->thread()) {
        s_alarmSound = new QSoundEffect;
        QObject::connect(s_alarmSound, &QSoundEffect::playingChanged,
                         [] { s_alarmSoundPlaying.store(s_alarmSound->isPlaying()); });
    }
    return s_alarmSound;
}

// Keeps only a reference: the session must outlive this object, since almost every method reaches
// back into it.
SessionAlarms::SessionAlarms(PyranoThread &session)
    : m_session(session)
{
}

// Defined here, where the dialog headers are included, because destroying the owned dialogs needs
// their complete types.
SessionAlarms::~SessionAlarms() = default;

// Copies the factories. Bits already set by saidNothingHanded stay set, so a peer reported missing
// once is not reported again after a second call.
void SessionAlarms::setPeers(const SessionAlarmPeers &peers)
{
    m_peers = peers;
}

// A session handed no such peer shows or sends nothing; it says so once, not at every alarm.
void SessionAlarms::saidNothingHanded(Missing missing, const char *what) const
{
    const unsigned bit = 1u << missing;
    // fetch_or returns the bits as they were before, so test and set are one step: when two
    // threads find the same peer missing together, one of them logs. A missing value of 2 uses bit
    // 4, independent of the other peers.
    if (m_saidNothingHanded.fetch_or(bit) & bit)
        return;
    qInfo().noquote() << QStringLiteral("Reruvere-VID: the session was handed no %1").arg(QLatin1String(what));
}

// Both arrive queued on the session's own thread (the GUI thread), from whichever thread
// raised the alarm. Alarms repeat with every packet while they hold, so at most one call of
// each is waiting: a later request rides on the one already posted (the dialog slot absorbs
// repeats anyway; for the sound the latest request counts).
void SessionAlarms::connectReactions()
{
    // The direct connection runs the lambda in the emitting thread, where it only sets flags and
    // posts; the queued call inside postWarningDialog does the change of thread. A queued
    // connection here would put one event in the queue for every repeated alarm, before the flags
    // could merge them.
    QObject::connect(&m_session, &PyranoThread::signal_CruiseDialg, &m_session, [this](bool) { postWarningDialog(); },
                     Qt::DirectConnection);
    QObject::connect(&m_session, &PyranoThread::signal_SoundAlarmOpen, &m_session, [this](bool on) { postSound(on); },
                     Qt::DirectConnection);
    QSoundEffect *sound = s_alarmSound;
    // Leaves a sound that is loaded or loading alone, so a new session does not interrupt the one
    // other sessions use; only an empty or failed sound gets a source.
    if (sound && sound->status() != QSoundEffect::Ready && sound->status() != QSoundEffect::Loading)
        sound->setSource(QUrl::fromLocalFile(s_alarmSoundFile));
}

void SessionAlarms::postWarningDialog()
{
    // exchange makes the first caller the one that posts; the others return until the posted call
    // has started.
    if (m_dialogPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &m_session,
        [this] {
            // Cleared before the slot runs, not after, so an alarm raised while the slot is busy
            // posts a new call instead of being lost.
            m_dialogPosted.store(false);
            m_session.slot_timerDone_CruiseDialog();
        },
        Qt::QueuedConnection);
}

void SessionAlarms::postSound(bool on)
{
    // The value is stored before the posted flag is tested, so a call already waiting picks it up.
    // Requests true then false before the event loop runs give one slot call, with false.
    m_soundRequest.store(on);
    if (m_soundPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        &m_session,
        [this] {
            m_soundPosted.store(false);
            m_session.slot_SoundAlarmOpen(m_soundRequest.load());
        },
        Qt::QueuedConnection);
}

// ---- Object and image alarms to the camera ----

void SessionAlarms::storeRequest(AlarmObject type, int index, int guiMode, float high, float low)
{
    // Device kind 1 gets the command at once over its channel. For other kinds the request is
    // parked in a slot for its object type until takeRequest collects it.
    const int mode = guiToProtocolAlarmMode(guiMode);
    if (m_session.deviceKind() == 1) {
        HaiSiTcpThead &channel = *m_session.GetHaiSiTcpThead();
        if (type == AlarmPointObject)
            channel.Send_SetAlarmPoint(index, ALARM_TYPE(mode), high, low);
        else if (type == AlarmLineObject)
            channel.Send_SetAlarmLine(index, ALARM_TYPE(mode), high, low);
        else
            channel.Send_SetAlarmRect(index, ALARM_TYPE(mode), high, low);
        return;
    }
    // While a request of this type waits, a newer one is dropped, not queued or merged; the caller
    // is not told.
    if (m_pending[type].load(std::memory_order_acquire))
        return; // one request per object type at a time
    m_requests[type] = AlarmRequest{index, mode, high, low, 1, 1};
    // The flag is set last, with release order, so a thread that sees it in takeRequest also sees
    // the complete request.
    m_pending[type].store(true, std::memory_order_release);
}

bool SessionAlarms::takeRequest(AlarmObject type, AlarmRequest &out)
{
    if (!m_pending[type].load(std::memory_order_acquire))
        return false;
    // Copy first, then clear the flag: once it is clear, storeRequest may overwrite the slot.
    out = m_requests[type];
    m_pending[type].store(false, std::memory_order_release);
    return true;
}

// Only device kind 1 has a path for this; for other kinds the call does nothing.
void SessionAlarms::sendImageAlarm(int guiMode, float high, float low)
{
    if (m_session.deviceKind() == 1)
        m_session.GetHaiSiTcpThead()->Send_SetImageAlarm(ALARM_TYPE(guiToProtocolAlarmMode(guiMode)), high, low);
}

void SessionAlarms::setGlobalAlarm(const GlobalMtAlarm &alarm)
{
    std::lock_guard<std::mutex> lock(m_globalMutex);
    m_globalAlarm = alarm;
}

GlobalMtAlarm SessionAlarms::globalAlarm() const
{
    // Returns a copy made under the lock, so limits and mode come from the same setGlobalAlarm
    // call even when another thread changes them.
    std::lock_guard<std::mutex> lock(m_globalMutex);
    return m_globalAlarm;
}

// ---- Alarm rules ----

namespace {
// An object counts when it is enabled (CtrlFlag non-zero) and bit 0 of its alarm flag is set. A
// flag of 3 counts, a flag of 2 does not.
template <typename Object>
bool anyAlarming(const Object *objects, int count)
{
    for (int i = 0; i < count; ++i)
        if (objects[i].CtrlFlag && (objects[i].AlarmType.AlarmlFlag & 1u))
            return true;
    return false;
}
} // namespace

// Needs all three arrays to be present and non-empty, otherwise the answer is false. The search
// stops at the first alarming object.
bool SessionAlarms::findAlarm(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                              const MT_RECT *rects, int rectCount)
{
    if (!points || !lines || !rects || pointCount <= 0 || lineCount <= 0 || rectCount <= 0)
        return false;
    return anyAlarming(points, pointCount) || anyAlarming(lines, lineCount) || anyAlarming(rects, rectCount);
}

// Narrower than findAlarm: only boxes count, and only those with alarm type 0. A null array gives
// false.
bool SessionAlarms::findHighAlarm(const MT_RECT *rects, int count)
{
    for (int i = 0; rects && i < count; ++i)
        if (rects[i].CtrlFlag && (rects[i].AlarmType.AlarmlFlag & 1u) && rects[i].AlarmType.enAlarmType == 0)
            return true;
    return false;
}

namespace {
// The camera's image alarm by its rule: 0 maximum above high, 1 minimum below low,
// 2 maximum inside the range, 3 maximum outside it.
bool imageAlarmRaised(const MT_IMG_INFO &i)
{
    const float high = i.AlarmType.HighTemper;
    const float low = i.AlarmType.LowTemper;
    // The limits themselves behave differently by rule. With high 80 and a maximum of exactly 80,
    // rule 0 and rule 3 stay quiet while rule 2 holds. An unknown rule never raises an alarm.
    switch (i.AlarmType.enAlarmType) {
    case 0:
        return i.MaxTemper > high;
    case 1:
        return i.MinTemper < low;
    case 2:
        return i.MaxTemper >= low && i.MaxTemper <= high;
    case 3:
        return i.MaxTemper > high || i.MaxTemper < low;
    default:
        return false;
    }
}
} // namespace

void SessionAlarms::checkCameraAlarms()
{
    bool objectAlarm = false;
    MT_IMG_INFO info;
    // EnablePopup governs only the object alarms checked here; the image alarm's pop-up follows
    // AutoPopUp in afterAlarm. Both may ask for the dialog in one pass, which postWarningDialog
    // merges.
    const bool popUp = ProgramSettings::snapshot()->EnablePopup;
    {
        const auto s = m_session.m_measurement.snapshot();
        if (popUp)
            objectAlarm = findAlarm(s->readPoints.data(), int(s->readPoints.size()), s->readLines.data(),
                                    int(s->readLines.size()), s->readRects.data(), int(s->readRects.size()));
        info = s->imgInfo;
    }
    if (objectAlarm)
        emit m_session.signal_CruiseDialg(false);
    const bool imageAlarm = imageAlarmRaised(info);
    // Called even without an image alarm, because forwardPush looks for alarming measurement
    // objects itself.
    forwardPush(info, imageAlarm); // alarm web push
    afterAlarm(imageAlarm);
}

void SessionAlarms::afterAlarm(bool raised)
{
    if (!raised)
        return;
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    if (settings->AutoPopUp)
        emit m_session.signal_CruiseDialg(false);
    // The hold-off is shared with alarmCapture, so a picture taken there also blocks this one.
    // This method only tests whether a hold is set; expireCaptureHold is what ends it.
    if (settings->AutoCapture && m_captureHold.load() <= 0) {
        requestAlarmPicture(m_session.m_measurement.snapshot()->imgInfo.MaxTemper);
        startCaptureHold(20);
    }
    if (settings->AutoRecord && m_session.decoder())
        emit m_session.signal_StartRecordAlarmVideo(4, 0);
}

void SessionAlarms::requestAlarmPicture(float max)
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    m_session.requestAlarmPicture(captureFileName(ip + QLatin1Char('-')), 0, max);
}

// Checks the limits set on the client against the latest picture values and starts the reactions.
// Unlike afterAlarm, it does not consult the capture hold-off.
void SessionAlarms::runGlobalAlarm()
{
    const GlobalMtAlarm alarm = globalAlarm();
    const MT_IMG_INFO info = m_session.m_measurement.snapshot()->imgInfo;
    if (!isGlobalAlarmRaised(info, alarm)) {
        // Asks for silence only while something plays, so quiet passes post nothing. The mirrored
        // flag is read because the sound object itself belongs to the application's thread.
        if (s_alarmSoundPlaying.load())
            emit m_session.signal_SoundAlarmOpen(false);
        return;
    }
    forwardPush(info, true); // alarm web push
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    // A running cruise path brings up the dialog even with AutoPopUp off.
    if (settings->AutoPopUp || m_session.GetCurrentCruisePath() >= 0)
        emit m_session.signal_CruiseDialg(false);
    // Emitted with the setting's value, so an alarm with SoundAlarm switched off also stops a
    // sound that is still playing.
    emit m_session.signal_SoundAlarmOpen(settings->SoundAlarm);
    if (settings->AutoCapture)
        requestAlarmPicture(info.MaxTemper);
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    SessionDecoder *d = m_session.decoder();
    // The recording check keeps a lasting alarm from requesting a new recording on every pass.
    if (settings->AutoRecord && d && !d->IsAviRecording())
        emit m_session.signal_requestStartRecording(1, recordBaseName(ip + QLatin1Char('-')));
}

namespace {
// The first alarming measurement object's hottest point (a spot's own reading).
bool firstAlarmingObject(const std::vector<MT_POINT> &points, const std::vector<MT_LINE> &lines,
                         const std::vector<MT_RECT> &rects, AlarmPush &alarm)
{
    auto alarming = [](uint32_t ctrl, const MtAlarmInfo &a) { return ctrl && (a.AlarmlFlag & 1u); };
    for (const MT_POINT &p : points)
        if (alarming(p.CtrlFlag, p.AlarmType)) {
            alarm.temperature = p.Temper;
            alarm.x = p.stPt.x;
            alarm.y = p.stPt.y;
            return true;
        }
    // Lines and boxes report their hottest point alike.
    const auto hottest = [&](const auto &objects) {
        for (const auto &o : objects)
            if (alarming(o.CtrlFlag, o.AlarmType)) {
                alarm.temperature = o.MaxTemper;
                alarm.x = o.MaxPt.x;
                alarm.y = o.MaxPt.y;
                return true;
            }
        return false;
    };
    return hottest(lines) || hottest(rects);
}

// Always true, so the caller can assign the result straight to its raised flag.
bool pictureMaximum(const MT_IMG_INFO &info, AlarmPush &alarm)
{
    alarm.temperature = info.MaxTemper;
    alarm.x = info.stMaxPt.x;
    alarm.y = info.stMaxPt.y;
    return true;
}
} // namespace

// Camera-reported temperature alarms handed to the alarm push sink: the first alarming
// measurement object's hottest point, or else the whole picture's when its alarm holds.
void SessionAlarms::forwardPush(const MT_IMG_INFO &info, bool imageAlarm)
{
    // The local shared pointer keeps the sink alive for the whole call, even if it is replaced
    // meanwhile.
    const std::shared_ptr<const AlarmPushSink> sink = alarmPushSink();
    if (!sink)
        return;
    AlarmPush alarm;
    bool raised = false;
    {
        const auto s = m_session.m_measurement.snapshot();
        raised = firstAlarmingObject(s->readPoints, s->readLines, s->readRects, alarm);
        // Name and model stay at their defaults when no device is attached; the alarm is still
        // pushed.
        if (const PtrDeviceData &device = m_session.m_attached.device()) {
            alarm.name = device->deviceName;
            alarm.model = device->modelName;
        }
    }
    if (!raised && imageAlarm)
        raised = pictureMaximum(info, alarm);
    if (!raised)
        return;
    int port = 0;
    m_session.GetDeviceAddress(alarm.ip, port);
    (*sink)(alarm);
}

// ---- Reactions on the GUI thread ----

void SessionAlarms::openWarningDialog()
{
    if (m_warningDialogOpen || isPopUpMuted())
        return;
    // Comes before the factory check, so the cruise call is made even when no dialog can be shown.
    // A muted or already open pop-up returns earlier and leaves the cruise alone.
    m_session.slot_DoCrusiePath(-1);
    if (!m_peers.warningDialog) {
        saidNothingHanded(NoWarningDialog, "alarm warning pop-up");
        return;
    }
    std::unique_ptr<WarningCruisePopup> dialog = m_peers.warningDialog();
    if (!dialog)
        return;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    m_warningDialogOpen = true;
    dialog->SetIpAddr(ip);
    PyranoThread *s = &m_session;
    QObject::connect(dialog.get(), &WarningCruisePopup::signal_EnableCruise, s, &PyranoThread::slot_timerDone_CruiseEnable);
    QObject::connect(dialog.get(), &WarningCruisePopup::signal_EnableAlarmOut, s, &PyranoThread::slot_Do_AlarmOut);
    QObject::connect(dialog.get(), &WarningCruisePopup::signal_StopPopUp, s, &PyranoThread::slot_StopPopUp);
    QObject::connect(dialog.get(), &WarningCruisePopup::signal_StopAll_GuiDao, s, &PyranoThread::slot_StopAll_GuiDao);
    // The member takes ownership before open, because the finish callback finds its dialog by
    // comparing with this member.
    m_warningDialog = std::move(dialog);
    WarningCruisePopup *const opened = m_warningDialog.get();
    opened->open([this, opened] {
        // A late finish of an earlier dialog must not close or release the one that has since
        // taken its place.
        if (m_warningDialog.get() != opened)
            return;
        m_warningDialogOpen = false;
        releaseWhenIdle(&m_session, m_warningDialog, opened);
    });
}

bool SessionAlarms::isPopUpMuted() const
{
    // A negative end time means no mute was ever set. The end is exclusive: a mute of 60 seconds
    // set at 5000 ms holds at 64999 and is over at 65000.
    return m_popUpMuteUntilMs >= 0 && m_session.m_run.clock().nowMs() < m_popUpMuteUntilMs;
}

void SessionAlarms::mutePopUp(int seconds)
{
    if (isPopUpMuted())
        return; // a running mute is not shortened
    // Widened before multiplying, so a long mute cannot overflow an int.
    m_popUpMuteUntilMs = m_session.m_run.clock().nowMs() + qint64(seconds) * 1000;
}

void SessionAlarms::playSound(bool on)
{
    QSoundEffect *sound = s_alarmSound;
    if (!sound)
        return;
    if (!on) {
        if (sound->isPlaying())
            sound->stop();
        return;
    }
    // A sound that has not finished loading is skipped, not queued. A repeated alarm does not
    // restart one that is playing, so each start plays through once.
    if (sound->status() == QSoundEffect::Ready && !sound->isPlaying()) {
        sound->setLoopCount(1);
        sound->setVolume(0.8);
        sound->play();
    }
}

void SessionAlarms::stopRailUnits()
{
    if (!m_session.m_attached.device())
        return;
    const int address = m_session.m_attached.device()->railAddress;
    // Four commands go out in this order, all to the rail address of the attached device.
    for (int unitOff : {26, 28, 22, 24})
        m_session.SendRailUnitCmd(unitOff, address);
    qDebug() << "slot_StopAll_GuiDao ";
}

// ---- Alarm output held for a minimum time ----

bool SessionAlarms::alarmOutputOn() const
{
    return m_session.m_measurement.snapshot()->imgInfo.reserved1[4] != 0;
}

// The state follows only a command that was sent: without a running channel client and
// camera would disagree.
void SessionAlarms::switchAlarmOutput(bool on)
{
    HaiSiTcpThead &channel = *m_session.GetHaiSiTcpThead();
    if (!channel.isRunning()) {
        qDebug() << "Reruvere-VID: alarm output" << (on ? "on" : "off") << "not sent: command channel not running";
        return;
    }
    channel.Send_SetDspAlarmIO(on ? 1 : 0);
    m_session.m_measurement.setAlarmOutputFlag(on);
}

// Compares the wanted state with the last known one and sends only on a difference, so repeated
// calls with the same result cause no traffic.
void SessionAlarms::humanIoAlarm(bool on)
{
    const bool state = alarmOutputOn();
    bool wanted = on;
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    // With a delay chosen, the hold decides instead of the raw input. While EnableIOAlarm is off
    // the output is wanted off, and holdIoAlarm is not called, so a hold neither starts nor
    // expires.
    if (settings->nIoDelayIndex > 0)
        wanted = settings->EnableIOAlarm && holdIoAlarm(on);
    if (wanted != state)
        switchAlarmOutput(wanted);
}

// Whether the held output stays on: an alarm starts the hold, which runs its full time.
bool SessionAlarms::holdIoAlarm(bool on)
{
    // An alarm during a running hold does not restart it; the start time belongs to the first one.
    if (on && m_ioHoldSeconds <= 0) {
        m_ioHoldSeconds = ioAlarmDelaySeconds();
        m_ioStartMs = m_session.m_run.clock().nowMs();
    }
    if (m_ioHoldSeconds <= 0)
        return false;
    // The call that finds the hold expired still returns true; the next one decides afresh. With a
    // 10 second hold begun at 0, a call at 10000 ms keeps it, one at 10001 ms clears it but still
    // reports on, and the following call gives off, or starts a new hold if the alarm persists.
    if (double(m_session.m_run.clock().nowMs() - m_ioStartMs) / 1000.0 > m_ioHoldSeconds)
        m_ioHoldSeconds = 0;
    return true;
}

// Works only from its arguments and the factory; each call makes its own sender, destroyed when
// the command returns.
void SessionAlarms::alarmOutputJob(bool on, const QString &deviceIp, const QString &user, const QString &password) const
{
    if (!m_peers.alarmOutput) {
        saidNothingHanded(NoAlarmOutput, "alarm output sender");
        return;
    }
    if (std::unique_ptr<AlarmOutputSender> sender = m_peers.alarmOutput())
        sender->SendAlarmOutCmd(deviceIp, user, password, on);
}

// ---- Capture hold-off ----

void SessionAlarms::startCaptureHold(int seconds)
{
    // The start time is stored before the length. The other way round, expireCaptureHold could
    // pair the new length with an old start and end the hold at once.
    m_captureStartMs.store(m_session.m_run.clock().nowMs());
    m_captureHold.store(seconds);
}

void SessionAlarms::expireCaptureHold(qint64 nowMs)
{
    const int hold = m_captureHold.load();
    // The limit is exclusive: a 20 second hold begun at 1000 ms still stands at 21000 and is
    // cleared at 21001. A hold of zero or less is not touched.
    if (hold > 0 && nowMs - m_captureStartMs.load() > qint64(hold) * 1000)
        m_captureHold.store(0);
}

// ---- Dialogs ----

void SessionAlarms::showMtAlarmDialog()
{
    if (!m_peers.mtAlarmDialog) {
        saidNothingHanded(NoMtAlarmDialog, "measurement alarm dialog");
        return;
    }
    if (m_mtAlarmDialog)
        return; // one at a time
    std::unique_ptr<MtAlarmDialogApi> dialog = m_peers.mtAlarmDialog();
    if (!dialog)
        return;
    // The dialog is filled and connected before it opens, so it starts with the camera's current
    // image alarm and unit, and no choice made in it is missed.
    dialog->SetImageAlarm(m_session.m_measurement.snapshot()->imgInfo);
    dialog->SetTempUnit(m_session.GetHaiSiTcpThead()->dspConfig().tempUnit());
    QObject::connect(dialog.get(), &MtAlarmDialogApi::signal_glogalMtAlarm, &m_session, &PyranoThread::slot_glogalMtAlarm);
    QObject::connect(dialog.get(), &MtAlarmDialogApi::signal_SetImgaeAlarm, &m_session, &PyranoThread::slot_SetImageAlarm);
    dialog->InitStyle();
    m_mtAlarmDialog = std::move(dialog);
    MtAlarmDialogApi *const opened = m_mtAlarmDialog.get();
    opened->open([this, opened] { releaseWhenIdle(&m_session, m_mtAlarmDialog, opened); });
}

void SessionAlarms::showAdditionalTasks()
{
    if (!m_peers.additionTaskDialog) {
        saidNothingHanded(NoAdditionTaskDialog, "additional task dialog");
        return;
    }
    if (m_additionTaskDialog)
        return; // one at a time
    std::unique_ptr<AdditionTaskDialogApi> dialog = m_peers.additionTaskDialog();
    if (!dialog)
        return;
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    dialog->LoadAlarmOutParams(ip);
    m_additionTaskDialog = std::move(dialog);
    AdditionTaskDialogApi *const opened = m_additionTaskDialog.get();
    // The member stays set until the release, and until then further requests are turned away.
    opened->open([this, opened] { releaseWhenIdle(&m_session, m_additionTaskDialog, opened); });
}

// Sorts a packet by its first four bytes. Each branch checks the length before it reads further,
// since the packet may end early.
void SessionAlarms::processEventPacket(const char *data, int length)
{
    if (!data || length < 4) {
        qWarning() << "Reruvere-VID: RES_EVENT packet of" << length << "bytes has no event kind; ignored";
        return;
    }
    const uint32_t kind = u32At(data, 0);
    if (kind == kEventResult) {
        if (length < 6) {
            qWarning() << "Reruvere-VID: RES_EVENT EventResult of" << length << "bytes has no alarm bits; ignored";
            return;
        }
        qDebug() << "Reruvere-VID: Event: EventResult Alarm ";
        // Runs for every event result, whatever its alarm bits; the bits only choose the sound.
        alarmCapture();
        const uint16_t bits = u16At(data, 4);
        const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
        // The masks split the word into bits 6 to 10, 0 to 4 and 11 to 15; bit 5 triggers nothing.
        // Bits 0x0840 match the first and the third test, and the two signals merge in postSound.
        if (settings->SoundAlarmMotionDetection_Poly && (bits & 0x07C0))
            emit m_session.signal_SoundAlarmOpen(true);
        if (settings->SoundAlarmCrossBorderAlarm && (bits & 0x001F))
            emit m_session.signal_SoundAlarmOpen(true);
        if (settings->SoundAlarmRegionalInvasion && (bits & 0xF800))
            emit m_session.signal_SoundAlarmOpen(true);
    } else if (kind == kMotionArea) {
        qDebug() << "Reruvere-VID: GUI_MD_AREA_BCK " << length << kMotionAreaBytes;
        if (length > kMotionAreaBytes)
            return;
        // 585 is the smallest length that contains the last byte read below, at offset 584.
        if (length < 585) {
            qWarning() << "Reruvere-VID: GUI_MD_AREA_BCK of" << length << "bytes ends before its flags; ignored";
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_eventMutex);
            // Zero-filled to full size first, so a 600 byte packet leaves 64 zero bytes at the end
            // rather than remains of the previous one.
            m_eventIni.fill('\0', kMotionAreaBytes);
            std::memcpy(m_eventIni.data(), data, size_t(length));
        }
        // Emitted after the lock is released: a slot connected directly may call eventIni, which
        // takes the same mutex.
        emit m_session.signal_queue_EventIni();
        qDebug() << "Reruvere-VID: Event: GUI_MD_AREA_BCK : " << ((u32At(data, 580) & 1u) ? "true" : "false");
        qDebug() << "Reruvere-VID: Event: globalMotionDetection " << int(uint8_t(data[584]));
    } else if (kind == kMotionAreaPlus) {
        qDebug() << "Reruvere-VID: GUI_MD_AREA_BCK_PLUS " << length << kMotionAreaPlusBytes;
    } else {
        qDebug() << "Reruvere-VID: RES_EVENT ProcessEventPacket " << "Check failure\n";
    }
}

void SessionAlarms::logEventWarnings(const uint8_t *flags)
{
    if (!flags)
        return;
    QByteArray names;
    {
        std::lock_guard<std::mutex> lock(m_eventMutex);
        // Only the name table is copied under the lock; the lines are built and logged without
        // holding it. If the stored block is too short, mid returns fewer bytes or none.
        names = m_eventIniPlus.mid(EventAreaConfig::kNamesAt, IntelligentNamesTable::kTableBytes);
    }
    const QStringList lines = EventWarningLines(flags, names);
    for (const QString &line : lines)
        qWarning().noquote() << line;
    const int window = m_session.m_attached.windowIndex();
    // The window is enlarged only when there was something to warn about and the session is shown
    // in one; a negative index means it is not.
    if (!lines.isEmpty() && window >= 0)
        emit m_session.signalAlarmVideoMax(window);
}

// Returns a copy taken under the lock, so a packet arriving later does not change what the caller
// holds.
QByteArray SessionAlarms::eventIni() const
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    return m_eventIni;
}

void SessionAlarms::alarmCapture()
{
    QString ip;
    int port = 0;
    m_session.GetDeviceAddress(ip, port);
    // Runs on whichever thread saw the alarm: the settings come from the workers' snapshot, and
    // a hold-off put back to 30 is written into the setting by the GUI thread.
    const std::shared_ptr<const ProgramSettingsValues> settings = ProgramSettings::snapshot();
    int32_t captureTime = settings->AlarmCaptureTime;
    // Any non-zero capture mode stores a raw frame and ignores AutoCapture; mode 0 takes a decoder
    // snapshot and needs it.
    if (settings->captureMode != 0) {
        if (captureHold() > 0)
            return;
        qDebug() << "Reruvere-VID: Jpg plus " << "Alarm Capture";
        m_session.GetRawFrame(GetAlarmCaptureFilePath(ip));
        // A raw capture always gets a hold-off: zero or a negative time becomes 30 seconds, here
        // and in the setting.
        if (captureTime <= 0) {
            ProgramSettings::replaceAlarmCaptureTime(captureTime, 30);
            captureTime = 30;
        }
        startCaptureHold(captureTime);
        return;
    }
    if (!settings->AutoCapture)
        return;
    // In snapshot mode a time of 0 means no hold-off: every event takes a picture, even while a
    // hold from another path is running. Only a negative time falls back to 30.
    if (captureTime != 0 && captureHold() > 0)
        return;
    qDebug() << "Reruvere-VID: Jpg " << "Alarm Capture";
    if (SessionDecoder *d = m_session.decoder())
        d->RequestSnapshot(captureFileName(ip + QLatin1Char('-')));
    if (captureTime == 0)
        return;
    if (captureTime < 0) {
        ProgramSettings::replaceAlarmCaptureTime(captureTime, 30);
        captureTime = 30;
    }
    startCaptureHold(captureTime);
}
QByteArray SessionAlarms::eventIniPlus() const
{
    std::lock_guard<std::mutex> lock(m_eventMutex);
    return m_eventIniPlus;
}
