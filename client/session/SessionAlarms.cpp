// Temperature alarms: object, image and global alarms, the warning dialog with its mute,
// the alarm sound, rail units off and the held alarm output.
#include "PyranoThread.h"

#include "AdditionTaskDialogApi.h"
#include "AlarmOutputSender.h"
#include "CaptureFileNames.h"
#include "DebugExeParams.h"
#include "MtAlarmDialogApi.h"
#include "ProgramSettings.h"
#include "ReleaseWhenIdle.h"
#include "SessionAlarmPeers.h"
#include "SessionDecoder.h"
#include "SettingsHelpers.h"
#include "WarningCruisePopup.h"
#include "WorkerSettings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSoundEffect>
#include <QUrl>

namespace {

QString s_alarmSoundFile = QStringLiteral(":/res/alarmSound.wav");

// The process-wide alarm sound, made by the application on its thread at start-up
// (sharedAlarmSound); sessions only use it. Its playing state is mirrored for the session
// threads, which may only ask whether it plays.
QSoundEffect *s_alarmSound = nullptr;
std::atomic<bool> s_alarmSoundPlaying{false};

} // namespace

SessionAlarmPeers &sessionAlarmPeers()
{
    static SessionAlarmPeers peers;
    return peers;
}

QString &alarmSoundFileSetting() { return s_alarmSoundFile; }

QSoundEffect *sharedAlarmSound()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!s_alarmSound && app && QThread::currentThread() == app->thread()) {
        s_alarmSound = new QSoundEffect;
        QObject::connect(s_alarmSound, &QSoundEffect::playingChanged,
                         [] { s_alarmSoundPlaying.store(s_alarmSound->isPlaying()); });
    }
    return s_alarmSound;
}

void PyranoThread::initAlarms()
{
    m_clock = std::make_shared<SteadySessionClock>();
    // Both arrive queued on the session's own thread (the GUI thread), from whichever thread
    // raised the alarm. Alarms repeat with every packet while they hold, so at most one call
    // of each is waiting: a later request rides on the one already posted (the dialog slot
    // absorbs repeats anyway; for the sound the latest request counts).
    connect(
        this, &PyranoThread::signal_CruiseDialg, this,
        [this](bool) {
            if (!m_dialogPosted.exchange(true))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_dialogPosted.store(false);
                        slot_timerDone_CruiseDialog();
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    connect(
        this, &PyranoThread::signal_SoundAlarmOpen, this,
        [this](bool on) {
            m_soundRequest.store(on);
            if (!m_soundPosted.exchange(true))
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_soundPosted.store(false);
                        slot_SoundAlarmOpen(m_soundRequest.load());
                    },
                    Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    QSoundEffect *sound = s_alarmSound;
    if (sound && sound->status() != QSoundEffect::Ready && sound->status() != QSoundEffect::Loading)
        sound->setSource(QUrl::fromLocalFile(s_alarmSoundFile));
}

void PyranoThread::SetClock(std::shared_ptr<const SessionClock> clock)
{
    if (clock)
        m_clock = std::move(clock);
}

// ---- Object and image alarms to the camera ----

void PyranoThread::storeAlarmRequest(AlarmObject type, int index, int guiMode, float high, float low)
{
    const int mode = guiToProtocolAlarmMode(guiMode);
    if (deviceKind() == 1) {
        switch (type) {
        case AlarmPointObject:
            m_commandChannel.Send_SetAlarmPoint(index, ALARM_TYPE(mode), high, low);
            break;
        case AlarmLineObject:
            m_commandChannel.Send_SetAlarmLine(index, ALARM_TYPE(mode), high, low);
            break;
        case AlarmRectObject:
            m_commandChannel.Send_SetAlarmRect(index, ALARM_TYPE(mode), high, low);
            break;
        }
        return;
    }
    if (m_alarmPending[type].load(std::memory_order_acquire))
        return; // one request per object type at a time
    m_alarmRequests[type] = AlarmRequest{index, mode, high, low, 1, 1};
    m_alarmPending[type].store(true, std::memory_order_release);
}

bool PyranoThread::takeAlarmRequest(AlarmObject type, AlarmRequest &out)
{
    if (!m_alarmPending[type].load(std::memory_order_acquire))
        return false;
    out = m_alarmRequests[type];
    m_alarmPending[type].store(false, std::memory_order_release);
    return true;
}

void PyranoThread::slot_AlarmPoint(int index, int guiMode, float high, float low)
{
    storeAlarmRequest(AlarmPointObject, index, guiMode, high, low);
}

void PyranoThread::slot_AlarmLine(int index, int guiMode, float high, float low)
{
    storeAlarmRequest(AlarmLineObject, index, guiMode, high, low);
}

void PyranoThread::slot_AlarmRect(int index, int guiMode, float high, float low)
{
    storeAlarmRequest(AlarmRectObject, index, guiMode, high, low);
}

void PyranoThread::slot_SetImageAlarm(int guiMode, float high, float low)
{
    if (deviceKind() == 1)
        m_commandChannel.Send_SetImageAlarm(ALARM_TYPE(guiToProtocolAlarmMode(guiMode)), high, low);
}

void PyranoThread::slot_glogalMtAlarm(int mode, float high, float low)
{
    if (deviceKind() == 1)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_globalAlarm = GlobalMtAlarm{mode, double(high), double(low)};
}

void PyranoThread::GetGlobalMtAlarm(GlobalMtAlarm &out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_globalAlarm;
}

// ---- Alarm rules ----

bool PyranoThread::FindAlarm(const MT_POINT *points, int pointCount, const MT_LINE *lines, int lineCount,
                             const MT_RECT *rects, int rectCount) const
{
    if (!points || !lines || !rects || pointCount <= 0 || lineCount <= 0 || rectCount <= 0)
        return false;
    for (int i = 0; i < pointCount; ++i)
        if (points[i].CtrlFlag && (points[i].AlarmType.AlarmlFlag & 1u))
            return true;
    for (int i = 0; i < lineCount; ++i)
        if (lines[i].CtrlFlag && (lines[i].AlarmType.AlarmlFlag & 1u))
            return true;
    for (int i = 0; i < rectCount; ++i)
        if (rects[i].CtrlFlag && (rects[i].AlarmType.AlarmlFlag & 1u))
            return true;
    return false;
}

bool PyranoThread::FindHighAlarm(const MT_RECT *rects, int count) const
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

void PyranoThread::checkCameraAlarms()
{
    bool objectAlarm = false;
    MT_IMG_INFO info;
    const bool popUp = WorkerSettings::current()->EnablePopup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (popUp)
            objectAlarm = FindAlarm(m_readPoints.data(), int(m_readPoints.size()), m_readLines.data(),
                                    int(m_readLines.size()), m_readRects.data(), int(m_readRects.size()));
        info = m_imgInfo;
    }
    if (objectAlarm)
        emit signal_CruiseDialg(false);
    const bool imageAlarm = imageAlarmRaised(info);
    forwardAlarmPush(info, imageAlarm); // alarm web push
    AfterAlarm(imageAlarm);
}

float PyranoThread::objectTemperature(int kind, uint32_t index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (kind == 0 && index < m_readPoints.size())
        return m_readPoints[index].Temper;
    if (kind == 1 && index < m_readLines.size())
        return m_readLines[index].MaxTemper;
    if (kind == 2 && index < m_readRects.size())
        return m_readRects[index].MaxTemper;
    return m_imgInfo.MaxTemper; // the object's reading has not come: the picture's maximum
}

void PyranoThread::AfterAlarm(bool raised)
{
    if (!raised)
        return;
    const std::shared_ptr<const WorkerSettings> settings = WorkerSettings::current();
    if (settings->AutoPopUp)
        emit signal_CruiseDialg(false);
    if (settings->AutoCapture && m_alarmCaptureHold.load() <= 0) {
        QString ip;
        int port = 0;
        GetDeviceAddress(ip, port);
        float max;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            max = m_imgInfo.MaxTemper;
        }
        requestAlarmPicture(captureFileName(ip + QLatin1Char('-')), 0, max);
        m_alarmCaptureStartMs.store(m_clock->nowMs());
        m_alarmCaptureHold.store(20);
    }
    if (settings->AutoRecord && decoder())
        emit signal_StartRecordAlarmVideo(4, 0);
}

void PyranoThread::runGlobalAlarm()
{
    GlobalMtAlarm alarm;
    MT_IMG_INFO info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        alarm = m_globalAlarm;
        info = m_imgInfo;
    }
    if (!isGlobalAlarmRaised(info, alarm)) {
        if (s_alarmSoundPlaying.load())
            emit signal_SoundAlarmOpen(false);
        return;
    }
    forwardAlarmPush(info, true); // alarm web push
    const std::shared_ptr<const WorkerSettings> settings = WorkerSettings::current();
    if (settings->AutoPopUp || m_cruise.pathIndex.load() >= 0)
        emit signal_CruiseDialg(false);
    emit signal_SoundAlarmOpen(settings->SoundAlarm);
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    if (settings->AutoCapture)
        requestAlarmPicture(captureFileName(ip + QLatin1Char('-')), 0, info.MaxTemper);
    SessionDecoder *d = decoder();
    if (settings->AutoRecord && d && !d->IsAviRecording())
        emit signal_requestStartRecording(1, recordBaseName(ip + QLatin1Char('-')));
}

// ---- Reactions on the GUI thread ----

void PyranoThread::slot_timerDone_CruiseDialog()
{
    if (m_warningDialogOpen || isPopUpMuted())
        return;
    slot_DoCrusiePath(-1);
    const SessionAlarmPeers &peers = sessionAlarmPeers();
    if (!peers.warningDialog)
        return;
    std::unique_ptr<WarningCruisePopup> dialog = peers.warningDialog();
    if (!dialog)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    m_warningDialogOpen = true;
    dialog->SetIpAddr(ip);
    connect(dialog.get(), &WarningCruisePopup::signal_EnableCruise, this, &PyranoThread::slot_timerDone_CruiseEnable);
    connect(dialog.get(), &WarningCruisePopup::signal_EnableAlarmOut, this, &PyranoThread::slot_Do_AlarmOut);
    connect(dialog.get(), &WarningCruisePopup::signal_StopPopUp, this, &PyranoThread::slot_StopPopUp);
    connect(dialog.get(), &WarningCruisePopup::signal_StopAll_GuiDao, this, &PyranoThread::slot_StopAll_GuiDao);
    m_warningDialog = std::move(dialog);
    WarningCruisePopup *const opened = m_warningDialog.get();
    opened->open([this, opened] {
        if (m_warningDialog.get() != opened)
            return;
        m_warningDialogOpen = false;
        releaseWhenIdle(this, m_warningDialog, opened);
    });
}

bool PyranoThread::isPopUpMuted() const
{
    return m_popUpMuteUntilMs >= 0 && m_clock->nowMs() < m_popUpMuteUntilMs;
}

void PyranoThread::slot_TimerProcessPopUp() { m_popUpMuteUntilMs = -1; }

void PyranoThread::slot_StopPopUp(int seconds)
{
    if (isPopUpMuted())
        return; // a running mute is not shortened
    m_popUpMuteUntilMs = m_clock->nowMs() + qint64(seconds) * 1000;
}

void PyranoThread::slot_SoundAlarmOpen(bool on)
{
    QSoundEffect *sound = s_alarmSound;
    if (!sound)
        return;
    if (!on) {
        if (sound->isPlaying())
            sound->stop();
        return;
    }
    if (sound->status() == QSoundEffect::Ready && !sound->isPlaying()) {
        sound->setLoopCount(1);
        sound->setVolume(0.8);
        sound->play();
    }
}

void PyranoThread::slot_StopAll_GuiDao()
{
    if (!m_device)
        return;
    const int address = m_device->railAddress;
    for (int unitOff : {26, 28, 22, 24})
        SendRailUnitCmd(unitOff, address);
    qDebug() << "slot_StopAll_GuiDao ";
}

// ---- Alarm output held for a minimum time ----

bool PyranoThread::alarmOutputOn() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_imgInfo.reserved1[4] != 0;
}

// The state follows only a command that was sent: without a running channel client and
// camera would disagree.
void PyranoThread::switchAlarmOutput(bool on)
{
    if (!m_commandChannel.isRunning()) {
        qDebug() << "Reruvere-VID: alarm output" << (on ? "on" : "off") << "not sent: command channel not running";
        return;
    }
    m_commandChannel.Send_SetDspAlarmIO(on ? 1 : 0);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_imgInfo.reserved1[4] = on ? 1 : 0;
}

void PyranoThread::slot_humanIOAlarm(bool on)
{
    const bool state = alarmOutputOn();
    if (nIoDelayIndex <= 0) {
        if (on && !state)
            switchAlarmOutput(true);
        else if (!on && state)
            switchAlarmOutput(false);
        return;
    }
    if (!EnableIOAlarm) {
        if (state)
            switchAlarmOutput(false);
        return;
    }
    if (on && m_ioAlarmHoldSeconds <= 0) {
        m_ioAlarmHoldSeconds = ioAlarmDelaySeconds();
        m_ioAlarmStartMs = m_clock->nowMs();
    }
    if (m_ioAlarmHoldSeconds > 0) {
        if (double(m_clock->nowMs() - m_ioAlarmStartMs) / 1000.0 > m_ioAlarmHoldSeconds)
            m_ioAlarmHoldSeconds = 0;
        if (!state)
            switchAlarmOutput(true);
    } else if (state) {
        switchAlarmOutput(false);
    }
}

void PyranoThread::alarmOutputJob(bool on, const QString &deviceIp, const QString &user, const QString &password)
{
    const SessionAlarmPeers &peers = sessionAlarmPeers();
    if (!peers.alarmOutput)
        return;
    if (std::unique_ptr<AlarmOutputSender> sender = peers.alarmOutput())
        sender->SendAlarmOutCmd(deviceIp, user, password, on);
}

// ---- Dialogs ----

void PyranoThread::slot_ShowDlg_MtAlarm()
{
    if (m_mtAlarmDialog)
        return; // one at a time
    const SessionAlarmPeers &peers = sessionAlarmPeers();
    if (!peers.mtAlarmDialog)
        return;
    std::unique_ptr<MtAlarmDialogApi> dialog = peers.mtAlarmDialog();
    if (!dialog)
        return;
    MT_IMG_INFO info;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        info = m_imgInfo;
    }
    dialog->SetImageAlarm(info);
    dialog->SetTempUnit(m_commandChannel.dspConfig().tempUnit());
    connect(dialog.get(), &MtAlarmDialogApi::signal_glogalMtAlarm, this, &PyranoThread::slot_glogalMtAlarm);
    connect(dialog.get(), &MtAlarmDialogApi::signal_SetImgaeAlarm, this, &PyranoThread::slot_SetImageAlarm);
    dialog->InitStyle();
    m_mtAlarmDialog = std::move(dialog);
    MtAlarmDialogApi *const opened = m_mtAlarmDialog.get();
    opened->open([this, opened] { releaseWhenIdle(this, m_mtAlarmDialog, opened); });
}

void PyranoThread::slot_Do_AdditionalTasks()
{
    if (m_additionTaskDialog)
        return; // one at a time
    const SessionAlarmPeers &peers = sessionAlarmPeers();
    if (!peers.additionTaskDialog)
        return;
    std::unique_ptr<AdditionTaskDialogApi> dialog = peers.additionTaskDialog();
    if (!dialog)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    dialog->LoadAlarmOutParams(ip);
    m_additionTaskDialog = std::move(dialog);
    AdditionTaskDialogApi *const opened = m_additionTaskDialog.get();
    opened->open([this, opened] { releaseWhenIdle(this, m_additionTaskDialog, opened); });
}
