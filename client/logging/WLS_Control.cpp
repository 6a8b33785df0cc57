/*
 * Relays between a log worker and a search page. Requests go straight to the worker; its signals
 * come back to slots here, which fetch the current addresses or rows from the worker and set them
 * on the page. Both ends are held in QPointers, so a deleted one reads as null and the call is
 * dropped.
 */
#include "WLS_Control.h"

#include "DeviceRegistry.h"
#include "LogThread.h"
#include "WidgetLogsSearching.h"

WLS_Control::WLS_Control(QObject *parent)
    : QObject(parent)
{
}

WLS_Control::~WLS_Control()
{
    if (m_worker)
        m_worker->StopThread();
}

void WLS_Control::SetLogThread(LogThread *worker)
{
    m_worker = worker;
}

LogThread *WLS_Control::logThread() const
{
    return m_worker;
}

void WLS_Control::SetPage(WidgetLogsSearching *page)
{
    m_page = page;
    // The page is kept even without a worker, but then nothing is connected, and a later
    // SetLogThread does not make up for it.
    if (!page || !m_worker)
        return;
    connect(m_worker, &LogThread::signal_UpdateIpDeviceInfo, this, &WLS_Control::slot_UpdateIpDeviceInfo,
            Qt::AutoConnection);
    connect(m_worker, &LogThread::signal_UpdateDiskSize, page, &WidgetLogsSearching::slot_UpdateDiskSize,
            Qt::QueuedConnection);
    // Queued, so the slot runs from this object's event loop and touches the page in that thread.
    // It reads the worker's list as it stands then, not as it was when the signal was sent.
    connect(m_worker, &LogThread::singal_UpdateIps, this, &WLS_Control::slot_UpdateIps, Qt::QueuedConnection);
    connect(m_worker, &LogThread::signal_UpdateItemTotalCount, this, &WLS_Control::slot_UpdateItemTotalCount,
            Qt::QueuedConnection);
    connect(m_worker, &LogThread::signal_UpdateItems, this, &WLS_Control::slot_UpdateItems, Qt::QueuedConnection);
    connect(m_worker, &LogThread::signal_ExportFinished, page, &WidgetLogsSearching::slot_ExportFinished,
            Qt::QueuedConnection);
}

void WLS_Control::StartLogThread()
{
    // The hub's start hook: the worker runs from here until WaitLogThread.
    if (m_worker)
        m_worker->StartThread();
}

void WLS_Control::WaitLogThread()
{
    if (m_worker)
        m_worker->StopThread();
}

void WLS_Control::RequestItemCount(const QString &ip, const QDateTime &from, const QDateTime &to)
{
    if (m_worker)
        m_worker->QueryCount(ip, from, to);
}

void WLS_Control::RequestItems(const QString &ip, const QDateTime &from, const QDateTime &to, int page, int rowsPerPage)
{
    if (m_worker)
        m_worker->QueryPage(ip, from, to, page, rowsPerPage);
}

void WLS_Control::ExportToCsv(const QString &path, const QString &ip, const QDateTime &from, const QDateTime &to)
{
    if (m_worker)
        m_worker->ExportToCsv(path, ip, from, to);
}

void WLS_Control::refreshDeviceList(const QMap<QString, PtrDeviceData> &devices)
{
    // The worker learns the addresses even while no page is set.
    if (m_worker)
        for (auto it = devices.constBegin(); it != devices.constEnd(); ++it)
            m_worker->AddIp(it.key());
    if (!m_page)
        return;
    // Cleared before refilling, so devices gone from the map leave the page too.
    m_page->ClearDevices();
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it)
        m_page->AddDevice(it.key());
}

void WLS_Control::followDevices(const DeviceRegistry *registry)
{
    if (!registry)
        return;
    // Nothing is filled in until the first change. The map is read when the signal arrives, and
    // the connection ends with either object, so the captured pointers are not used after that.
    connect(registry, &DeviceRegistry::devicesChanged, this,
            [this, registry] { refreshDeviceList(registry->devices()); });
}

void WLS_Control::refreshLogs()
{
    if (m_worker)
        m_worker->RequestScan();
}

void WLS_Control::slot_UpdateIpDeviceInfo()
{
    slot_UpdateIps();
}

void WLS_Control::slot_UpdateIps()
{
    if (m_worker && m_page)
        m_page->SetDeviceIps(m_worker->GetIpList());
}

void WLS_Control::slot_UpdateItemTotalCount(int count)
{
    if (m_page)
        m_page->SetItemTotalCount(count);
}

void WLS_Control::slot_UpdateItems()
{
    if (m_worker && m_page)
        m_page->SetItems(m_worker->GetItems());
}
