#include "PyranoThread.h"

#include "CaptureFileNames.h"
#include "SessionDecoder.h"
#include "StreamStats.h"
#include "ThreadStop.h"
#include "ProgramSettings.h"

#include <QDebug>
#include <QDesktopServices>
#include <QHostAddress>
#include <QUrl>

#include <cstring>

#include <unistd.h>

PyranoThread::PyranoThread(QObject *parent)
    : QThread(parent)
{
    connect(&m_ptz.cruise().timer, &QTimer::timeout, this, &PyranoThread::slot_timerDone_Cruise);
    m_alarms.connectReactions();
}

PyranoThread::~PyranoThread()
{
    m_control.closeFaceCamera();
    stopSession();
    joinBeforeDestruction(*this, m_run.timing().stopWaitMs, "PyranoThread");
    m_writer.finish();
    m_links.shutDown();
}

int PyranoThread::deviceKind() const
{
    SessionDecoder *d = decoder();
    return d ? d->GetDeviceKind() : 0;
}

bool PyranoThread::IsHaiSiDevice() const { return deviceKind() == 1; }

void PyranoThread::SetClock(std::shared_ptr<const SessionClock> clock) { m_run.setClock(std::move(clock)); }

void PyranoThread::slot_glogalMtAlarm(int mode, float high, float low)
{
    if (deviceKind() != 1)
        m_alarms.setGlobalAlarm(GlobalMtAlarm{mode, double(high), double(low)});
}

void PyranoThread::SetManagedDevice(const PtrDeviceData &device)
{
    m_attached.setDevice(device);
    if (device) {
        device->session = this;
        m_measurement.setReferenceTemp(double(device->referenceTemp));
    }
    m_commandChannel.setDeviceRecord(device);
}

void PyranoThread::SetLocalUdpPort(int port)
{
    m_udpLoop.setLocalPort(uint16_t(port));
    m_commandChannel.setLocalUdpPort(uint16_t(port));
}

bool PyranoThread::IsConnected() const
{
    if (isStopping())
        return false; // as it was once a stop that waited had returned
    if (deviceKind() == 1)
        return m_commandChannel.isConnected();
    return m_tcpLoop.isConnected() && isRunning();
}

void PyranoThread::startSession()
{
    if (isStopping())
        return deferStart();
    if (deviceKind() == 2)
        return startFaceCamera();
    if (m_run.running() || isRunning())
        return;
    m_run.setRunning(true);
    prepareRun();
    m_run.beginRun();
    m_run.wakeup().clear();
    ProgramSettings::publish(); // what the session's threads act on from now
    start();
}

// What a run starts from: the camera's alarm rule, and nothing left of the last run.
void PyranoThread::prepareRun()
{
    restoreGlobalAlarm();
    m_alarms.clearIoHold();
    resetSessionState();
    m_control.pendingRequests().clear();
    m_ptz.cruise().stop();
}

// The last run's links or writer may still be ending: the start follows the stop.
void PyranoThread::deferStart()
{
    if (m_stop.deferStart())
        qDebug() << "Reruvere-VID: session start once the last stop has ended";
}

void PyranoThread::startFaceCamera()
{
    m_control.loginFaceCamera(decoder());
    qDebug() << "Reruvere-VID: kind 2 session: face camera logged in";
}

// The camera's global alarm rule outlives its sessions.
void PyranoThread::restoreGlobalAlarm()
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    QMap<QString, GlobalMtAlarm> &alarms = GlobalMtAlarmMap();
    if (!alarms.contains(ip))
        alarms.insert(ip, GlobalMtAlarm{});
    m_alarms.setGlobalAlarm(alarms.value(ip));
}

void PyranoThread::keepGlobalAlarm()
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    GlobalMtAlarm alarm;
    GetGlobalMtAlarm(alarm);
    GlobalMtAlarmMap().insert(ip, alarm);
}

bool PyranoThread::stopSession()
{
    requestStop();
    const bool ended = waitForStop();
    // Waited for here: stops still in flight have nothing left to do.
    m_stop.dropInFlight();
    completeStop();
    return ended;
}

bool PyranoThread::requestStop()
{
    m_control.closeFaceCamera();
    m_stop.begin();
    // The flag goes first, so the session thread cannot start the channel again behind us.
    if (m_run.takeRunning() || isRunning())
        m_stop.keepAlarm();
    m_run.wakeup().wake();
    m_links.requestStop();
    if (isRunning() || m_links.running() || m_writer.active())
        return true;
    // Nothing runs: the waits return at once.
    waitForStop();
    return false;
}

bool PyranoThread::waitForStop()
{
    const std::unique_lock<std::mutex> turn = m_stop.waitTurn();
    m_links.waitForStop();
    // Joined even when it ended by itself (a failed bind), so nothing it touched is still
    // in flight when the caller goes on.
    if (!stopThreadWithin(*this, m_run.timing().stopWaitMs, "PyranoThread"))
        return false;
    m_run.awaitRunEnd();
    m_writer.finish();
    m_stop.waited();
    return true;
}

void PyranoThread::finishStop()
{
    if (m_stop.finishOne())
        completeStop();
}

void PyranoThread::completeStop()
{
    const SessionStop::Completion next = m_stop.complete();
    if (next.keepAlarm)
        keepGlobalAlarm();
    if (next.start)
        startSession();
}

void PyranoThread::resetSessionState()
{
    m_udpLoop.clearFirewallPass();
    m_udpLoop.endMtsSave();
    m_measurement.flags().hasNewMtData.store(false);
    m_measurement.flags().rawFrameCount.store(0);
    SetTempStreamEnabled(1);
    m_tcpLoop.resetFlags();
    m_measurement.resetTables(true);
}

bool PyranoThread::sleepWhileRunning(int steps, int stepMs) { return m_run.sleepWhileRunning(steps, stepMs); }

void PyranoThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    qDebug() << "Reruvere-VID: PyranoThread::run() Enter";
    // `running` was raised by startSession; raising it here again could undo a stop that
    // came before the thread got going.
    m_alarms.clearCaptureHold();
    sleepWhileRunning(m_run.timing().startDelaySteps, m_run.timing().startDelayStepMs);
    runSessions();
    m_run.setRunning(false);
    m_links.stop();
    qDebug() << "Reruvere-VID: PyranoThread::run() Leave";
    m_run.endRun();
}

void PyranoThread::runSessions()
{
    int udpFd = openChannelAndStream();
    m_measurement.clearRealInfoHead();
    for (bool firstPass = true; m_run.running(); firstPass = false)
        runPass(udpFd, firstPass);
    if (udpFd >= 0)
        ::close(udpFd);
}

// Kind 1: the stream's socket first; the channel starts only once it is bound.
int PyranoThread::openChannelAndStream()
{
    if (!m_run.running() || deviceKind() != 1)
        return -1;
    const int udpFd = openUdpSocket();
    if (m_run.running() && deviceKind() == 1 && udpFd >= 0)
        m_links.startChannel();
    return udpFd;
}

// One session of the device's present kind, then the pause before the next.
void PyranoThread::runPass(int &udpFd, bool firstPass)
{
    if (deviceKind() == 1) {
        if (udpFd < 0 && !firstPass)
            udpFd = openUdpSocket(); // a later pass binds again
        runUdpSession(udpFd);        // takes the socket; without one it ends the session
        udpFd = -1;
    } else if (deviceKind() == 0) {
        m_tcpLoop.run();
    }
    if (sleepWhileRunning(m_run.timing().reconnectSteps, m_run.timing().reconnectStepMs))
        qDebug() << "Reruvere-VID: Mt Task Prepare to Reconnect....";
}

void PyranoThread::slot_Passfirewall(int port)
{
    m_udpLoop.requestFirewallPass(port);
    m_run.wakeup().wake();
}

// Opens the camera's SD card over FTP; only a well-formed IPv4 address goes into the URL.
void PyranoThread::slot_GoToSdCard()
{
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    QHostAddress address;
    if (!address.setAddress(ip) || address.protocol() != QAbstractSocket::IPv4Protocol
        || address.toString() != ip) {
        qWarning() << "Reruvere-VID: SD card: not an IPv4 address:" << ip;
        return;
    }
    QDesktopServices::openUrl(QUrl(QStringLiteral("ftp://%1/").arg(ip)));
}

void PyranoThread::SaveMtsFile(const QString &folder)
{
    if (!sessionRunning())
        return;
    m_udpLoop.requestMtsSave(folder);
    m_run.wakeup().wake();
}

int PyranoThread::GetMtsCount() const { return m_udpLoop.mtsCount(); }

void PyranoThread::SetPlayerSettings(const PlayerSettings &settings) { m_measurement.setPlayerSettings(settings); }

PlayerSettings PyranoThread::GetPlayerSettings() const { return m_measurement.snapshot()->playerSettings; }

PlaySourceFlags PyranoThread::GetPlaySourceFlags() const
{
    const PlayerSettings s = GetPlayerSettings();
    PlaySourceFlags flags;
    flags.showRtsp = s.bShowRtsp;
    flags.showJpeg = s.bShowJpg;
    flags.showRawFrame = s.bShowRawFrame;
    return flags;
}

void PyranoThread::CaptureHumanImage()
{
    SessionDecoder *d = decoder();
    if (!d)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    const QString path = captureFileNameByDay(ip + QLatin1Char('-'));
    if (d->TileSaveImage(path)) {
        d->EmitAdd2History(path);
        qDebug() << "CaptureHumanImage " << path;
    }
}

void PyranoThread::CaptureHumanVideo()
{
    SessionDecoder *d = decoder();
    if (!d)
        return;
    QString ip;
    int port = 0;
    GetDeviceAddress(ip, port);
    d->TileSwitchRecord(aviFileNameByDay(ip + QLatin1Char('-')));
}

void PyranoThread::addFrameStats(int bytes, int frames, int width, int height)
{
    if (StreamStats *stats = m_attached.streamStats())
        stats->addStreamFrames(float(bytes), frames, width, height);
}
