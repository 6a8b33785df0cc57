#include "TemperatureLogService.h"

#include "Dummy.h"
#include "WLM_Control.h"

#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {
QPointer<TemperatureLogService> g_instance;
}

TemperatureLogService *TemperatureLogService::instance() { return g_instance.data(); }
void TemperatureLogService::setInstance(TemperatureLogService *service) { g_instance = service; }

TemperatureLogService::TemperatureLogService(const TemperatureLogSettings &settings,
                                             const TemperatureLogTiming &timing, QObject *parent)
    : QObject(parent)
{
    // In the order of the program-wide objects: relay, controller, worker thread.
    m_relay = new Dummy;
    m_controller = new WLM_Control;
    TemperatureLogSettings writerSettings = settings;
    writerSettings.ioTimeoutSeconds = qMax(settings.ioTimeoutSeconds, 60);
    m_controller->setSettings(writerSettings);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("TemperatureLog"));
    m_controller->moveToThread(m_thread);

    connect(m_relay, &Dummy::sigConnectMySQL, m_controller, &WLM_Control::ConnectMySQL);
    connect(m_relay, &Dummy::sigDisconnectMySQL, m_controller, &WLM_Control::DisconnectMySQL);
    connect(m_relay, &Dummy::sigInsertMacTable, m_controller, &WLM_Control::InsertSqlTable);
    connect(m_relay, &Dummy::sigTry2DeleteOldData, m_controller, &WLM_Control::Try2DeleteOldData);
    connect(m_relay, &Dummy::sigInsertAlarmItem, m_controller, &WLM_Control::InsertAlarmItem);
    m_thread->start();

    // The schema first, then the connection; everything the writer sends queues behind them.
    WLM_Control *c = m_controller;
    QMetaObject::invokeMethod(c, [c] {
        c->IniMySqlEnv();
        c->ConnectMySQL();
    }, Qt::QueuedConnection);

    m_deleteTimer = new QTimer(this);
    connect(m_deleteTimer, &QTimer::timeout, this, &TemperatureLogService::deleteOldData);
    m_deleteTimer->start(timing.deleteOldDataMs);
    m_reconnectTimer = new QTimer(this);
    connect(m_reconnectTimer, &QTimer::timeout, this, &TemperatureLogService::reconnectIfClosed);
    m_reconnectTimer->start(timing.reconnectMs);
}

TemperatureLogService::~TemperatureLogService()
{
    if (g_instance == this)
        g_instance = nullptr;
    // The controller closes its connection and goes on the thread it lives in; then the
    // thread ends and the relay goes last.
    WLM_Control *c = m_controller;
    m_controller = nullptr;
    QMetaObject::invokeMethod(c, [c] { delete c; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    delete m_relay;
}

void TemperatureLogService::addSample(const QString &mac, const QString &ip, const QString &name, float max,
                                      float avg, float min)
{
    const QString table = WLM_Control::tableNameOf(mac);
    if (table.isEmpty())
        return;
    auto it = m_cameras.find(mac);
    if (it == m_cameras.end()) {
        emit m_controller->signal_newMacTable(mac);
        emit m_controller->signal_ReplaceDevicelist(mac, ip, name);
        m_relay->emitTry2DeleteOldData(mac);
        m_cameras.insert(mac, Camera{ip, name});
    } else if (it->ip != ip || it->name != name) {
        emit m_controller->signal_ReplaceDevicelist(mac, ip, name);
        *it = Camera{ip, name};
    }
    m_relay->emitInsertMacTable(table, max, avg, min);
}

void TemperatureLogService::deleteOldData()
{
    for (auto it = m_cameras.cbegin(); it != m_cameras.cend(); ++it)
        m_relay->emitTry2DeleteOldData(it.key());
}

void TemperatureLogService::reconnectIfClosed()
{
    // Tables of cameras seen while the database was away are made once it is back.
    WLM_Control *c = m_controller;
    QPointer<TemperatureLogService> self(this);
    QMetaObject::invokeMethod(c, [c, self] {
        if (c->IsConnected() || !c->IniMySqlEnv() || !c->ConnectMySQL())
            return;
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), [self] {
            if (!self)
                return;
            for (auto it = self->m_cameras.cbegin(); it != self->m_cameras.cend(); ++it) {
                emit self->m_controller->signal_newMacTable(it.key());
                emit self->m_controller->signal_ReplaceDevicelist(it.key(), it->ip, it->name);
            }
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}
