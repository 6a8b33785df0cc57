#include "WTR_Control.h"

#include "DeviceRegistry.h"
#include "HaiSiTcpThead.h"
#include "TipDialogRef.h"
#include "WidgetThermalRadar.h"

#include <QComboBox>
#include <QElapsedTimer>

namespace {
// How long a stop lets the command channel send its last request before it ends.
constexpr int kLastRequestMs = 1000;
}

WTR_Control::WTR_Control()
    : m_commandChannel(new HaiSiTcpThead)
{
    connect(m_commandChannel, &HaiSiTcpThead::signal_SuccessConnect, this, &WTR_Control::slot_SuccessConnect,
            Qt::QueuedConnection);
    connect(m_commandChannel, &HaiSiTcpThead::tipRequested, this, [](const QString &text) { showTip(text); },
            Qt::QueuedConnection);
    m_streamThread.setCommandChannel(m_commandChannel);
}

WTR_Control::~WTR_Control()
{
    stop();
    delete m_commandChannel;
    m_currentDevice.reset();
    m_devices.clear();
}

void WTR_Control::setPage(WidgetThermalRadar *page)
{
    m_page = page;
    m_streamThread.setVideoTile(page ? page->videoTile() : nullptr);
    m_streamThread.setPanorama(page ? page->panorama() : nullptr);
}

void WTR_Control::setManagedDevices(const QMap<QString, PtrDeviceData> &devices) { m_devices = devices; }

void WTR_Control::refreshDeviceList()
{
    if (!m_page)
        return;
    QComboBox *list = m_page->deviceList();
    list->clear();
    for (auto it = m_devices.cbegin(); it != m_devices.cend(); ++it)
        list->addItem(it.key());
}

void WTR_Control::followDevices(const DeviceRegistry *registry)
{
    if (!registry)
        return;
    connect(registry, &DeviceRegistry::devicesChanged, this, [this, registry] {
        setManagedDevices(registry->devices());
        refreshDeviceList();
    });
}

bool WTR_Control::play(const QString &address)
{
    stop();
    const auto it = m_devices.constFind(address);
    if (it == m_devices.cend() || !it.value())
        return false;
    m_currentDevice = it.value();
    if (m_currentDevice->channels.isEmpty() || !m_currentDevice->channels.first())
        return false;
    m_streamThread.setUrl(m_currentDevice->channels.first()->streamUrl);
    if (m_commandChannel->hostAddress() != m_currentDevice->ip) {
        m_commandChannel->setDeviceAddress(m_currentDevice->ip, m_currentDevice->commandPort());
        m_commandChannel->setDeviceRecord(m_currentDevice);
    }
    m_streamThread.startThread();
    m_commandChannel->startThread();
    return true;
}

void WTR_Control::stop()
{
    m_streamThread.stopThread();
    m_commandChannel->Send_GetStartTimeStamp(0);
    // The channel sends one queued request per pass: give the last one its pass before the
    // channel ends, or the camera would never hear it.
    if (m_commandChannel->isConnected()) {
        QElapsedTimer waited;
        waited.start();
        while (m_commandChannel->queuedRequests() > 0 && m_commandChannel->isRunning()
               && waited.elapsed() < kLastRequestMs)
            QThread::msleep(2);
    }
    m_commandChannel->stopThread();
}

bool WTR_Control::isPlaying() const
{
    return m_streamThread.isRunning() || m_streamThread.runFlag() || m_commandChannel->isRunning();
}

void WTR_Control::doZero()
{
    if (m_commandChannel->runFlag())
        m_commandChannel->Send_DoZero();
}

void WTR_Control::setPseudoColor(int index)
{
    if (m_commandChannel->runFlag())
        m_commandChannel->Send_SetColorRuler(index);
}

void WTR_Control::slot_SuccessConnect() { m_commandChannel->Send_GetStartTimeStamp(1); }
