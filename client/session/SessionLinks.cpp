// The command channel, the upgrade server and the data links of a session, and the camera's
// address.

#include "SessionLinks.h"

#include "HaiSiTcpThead.h"
#include "MutiDataThread.h"
#include "ProgramSettings.h"
#include "PyranoThread.h"
#include "TipDialogRef.h"
#include "UpgradeTcpThread.h"

#include <QDebug>

SessionLinks::SessionLinks(PyranoThread &session, HaiSiTcpThead &channel)
    : m_session(session)
    , m_channel(channel)
{
    m_upgradeServer.reset(new UpgradeTcpThread);
    m_upgradeServer->setOwner(&session);
    createDataLinks();
    connectChannel();
}

// Deleted in this order after the session's end has stopped them.
SessionLinks::~SessionLinks()
{
    m_upgradeServer.reset();
    m_rawFrameLink.reset();
    m_temperatureLink.reset();
    m_jpegLink.reset();
}

void SessionLinks::createDataLinks()
{
    m_rawFrameLink.reset(new MutiDataThread);
    m_temperatureLink.reset(new MutiDataThread);
    m_jpegLink.reset(new MutiDataThread);
    for (MutiDataThread *link : dataLinks())
        link->setOwner(&m_session);
    m_rawFrameLink->setLinkType(MutiDataThread::DATA_LINK_RAW_FRAME);
    m_temperatureLink->setLinkType(MutiDataThread::DATA_LINK_TEMPERATURE);
    m_jpegLink->setLinkType(MutiDataThread::DATA_LINK_JPEG);
    m_temperatureLink->setFrameRate(25);
    m_jpegLink->setFrameRate(1);
}

void SessionLinks::connectChannel()
{
    PyranoThread *s = &m_session;
    m_channel.setOwnerSession(s);
    QObject::connect(&m_channel, &HaiSiTcpThead::signal_queue_RefreshPresetMarkers, s,
                     &PyranoThread::signal_RefreshPresetMarkers, Qt::QueuedConnection);
    QObject::connect(&m_channel, &HaiSiTcpThead::signal_queue_DevicePresetMarkers, s,
                     &PyranoThread::signal_queue_DevicePresetMarkers, Qt::QueuedConnection);
    QObject::connect(&m_channel, &HaiSiTcpThead::signal_passfirewall, s, &PyranoThread::slot_Passfirewall,
                     Qt::QueuedConnection);
    QObject::connect(&m_channel, &HaiSiTcpThead::singal_EnableMutiDataThread, s,
                     &PyranoThread::slot_EnableMutiDataThread, Qt::QueuedConnection);
    QObject::connect(&m_channel, &HaiSiTcpThead::signal_ResDspConfig, s, &PyranoThread::slot_ResDspConfig,
                     Qt::QueuedConnection);
    // The channel's tips reach the tip dialog from the thread the session lives on (the GUI's).
    QObject::connect(&m_channel, &HaiSiTcpThead::tipRequested, s, [](const QString &text) { showTip(text); },
                     Qt::QueuedConnection);
}

void SessionLinks::setAddress(const QString &ip, int port)
{
    {
        std::lock_guard<std::mutex> lock(m_addressMutex);
        m_cameraIp = ip;
        m_commandPort = port;
    }
    m_channel.setDeviceAddress(ip, port);
}

void SessionLinks::address(QString &ip, int &port) const
{
    std::lock_guard<std::mutex> lock(m_addressMutex);
    ip = m_cameraIp;
    port = m_commandPort;
}

void SessionLinks::startChannel()
{
    QString ip;
    int port = 0;
    address(ip, port);
    std::lock_guard<std::mutex> lock(m_channelMutex);
    if (m_session.m_run.running()) {
        m_channel.setDeviceAddress(ip, port);
        m_channel.startThread();
    }
}

void SessionLinks::stop()
{
    for (MutiDataThread *link : dataLinks())
        if (link->isRunning())
            link->stopLink();
    std::lock_guard<std::mutex> lock(m_channelMutex);
    m_channel.stopThread();
}

void SessionLinks::requestStop()
{
    for (MutiDataThread *link : dataLinks())
        if (link->isRunning())
            link->requestStop();
    // Under the lock: a channel start the session thread has begun is over, and a later one
    // sees the session's flag down (the caller lowered it first).
    std::lock_guard<std::mutex> lock(m_channelMutex);
    m_channel.requestStop();
}

void SessionLinks::waitForStop()
{
    // Each one, running or not: a wait that finds a thread ended takes its end at once.
    for (MutiDataThread *link : dataLinks())
        link->waitForStop();
    m_channel.waitForStop();
}

bool SessionLinks::running() const
{
    return m_rawFrameLink->isRunning() || m_temperatureLink->isRunning() || m_jpegLink->isRunning()
           || m_channel.isRunning();
}

void SessionLinks::shutDown()
{
    stopDataLinks();
    m_channel.stopThread();
}

void SessionLinks::stopDataLinks()
{
    for (MutiDataThread *link : dataLinks())
        link->stopLink();
}

void SessionLinks::enableDataLinks(bool on)
{
    for (MutiDataThread *link : dataLinks())
        link->setEnabled(on);
    if (!on) {
        for (MutiDataThread *link : {temperatureLink(), rawFrameLink(), jpegLink()})
            link->stopLink();
        return;
    }
    // The channel asks for the links queued: a stop between its ask and this call has
    // already stopped them, and they stay stopped.
    if (!m_session.m_run.running()) {
        qInfo() << "Data links not started: the session stopped before the camera's capabilities arrived";
        return;
    }
    if (m_channel.GetCap_TempStream() && !m_temperatureLink->isRunning() && !m_temperatureLink->runFlag())
        m_temperatureLink->startLink();
    startJpegOrRawLink();
}

void SessionLinks::startJpegOrRawLink()
{
    auto stopped = [](MutiDataThread *link) { return !link->isRunning() && !link->runFlag(); };
    if (enablePlaySettings && m_session.GetPlayerSettings().bShowJpg) {
        if (m_channel.GetCap_JpegStream() && stopped(jpegLink()))
            m_jpegLink->startLink();
        return;
    }
    if (m_channel.GetCap_RawFrameStream() && stopped(rawFrameLink())) {
        const int rate = int(m_channel.rawDataFrameRate());
        qDebug() << "Reruvere-VID: SetFrameRate(rawFps) " << rate;
        m_rawFrameLink->setFrameRate(rate);
        m_rawFrameLink->startLink();
    }
}

void SessionLinks::setTransports(bool rawFrameOverTcp)
{
    m_rawFrameLink->setTcpMode(rawFrameOverTcp);
    m_temperatureLink->setTcpMode(true);
    m_jpegLink->setTcpMode(false);
    m_jpegLink->setFrameRate(1);
    m_temperatureLink->setFrameRate(25);
}

void SessionLinks::setRawFrameRate(int fps)
{
    qDebug() << "Set_StreamPro_RawFrameRate " << fps;
    m_rawFrameLink->setFrameRate(fps);
    m_rawFrameLink->applyStreamAttr();
}
