#include "TemperatureLogService.h"

#include "Dummy.h"
#include "WLM_Control.h"

#include <QDebug>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {
QPointer<TemperatureLogService> g_instance;
std::atomic<bool> g_workerLeftBehind{false};
}

TemperatureLogService *TemperatureLogService::instance() { return g_instance.data(); }
void TemperatureLogService::setInstance(TemperatureLogService *service) { g_instance = service; }
bool TemperatureLogService::workerLeftBehind() { return g_workerLeftBehind; }

TemperatureLogService::TemperatureLogService(const TemperatureLogSettings &settings,
                                             const TemperatureLogTiming &timing, QObject *parent)
    : QObject(parent)
    , m_stopWaitMs(timing.stopWaitMs)
{
    // In the order of the program-wide objects: relay, controller, worker thread.
    m_relay = new Dummy;
    m_controller = new WLM_Control;
    TemperatureLogSettings writerSettings = settings;
    writerSettings.ioTimeoutSeconds = qMax(settings.ioTimeoutSeconds, 60);
    m_controller->setSettings(writerSettings);
    m_stopSwitch = m_controller->stopSwitch();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("TemperatureLog"));
    m_controller->moveToThread(m_thread);

    connect(m_relay, &Dummy::sigConnectMySQL, m_controller, &WLM_Control::ConnectMySQL);
    connect(m_relay, &Dummy::sigDisconnectMySQL, m_controller, &WLM_Control::DisconnectMySQL);
    // A sample leaves the queue's count as the worker takes it up.
    WLM_Control *controller = m_controller;
    connect(m_relay, &Dummy::sigInsertMacTable, m_controller,
            [controller, queued = m_queued](QString table, float max, float avg, float min) {
                --*queued;
                controller->InsertSqlTable(table, max, avg, min);
            });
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
    stopWorker();
    delete m_relay;
}

void TemperatureLogService::stopWorker()
{
    m_deleteTimer->stop();
    m_reconnectTimer->stop();
    WLM_Control *c = m_controller;
    m_controller = nullptr;
    // The controller closes its connection and goes on the thread it lives in; then the
    // thread ends.
    QMetaObject::invokeMethod(c, [c] {
        delete c;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    // A server that answers takes the queue in the first half of the wait; what is left then
    // ends at once, and only a statement already waiting on the server is waited for.
    const int waitMs = qMax(0, m_stopWaitMs);
    const bool drained = m_thread->wait(waitMs / 2);
    int unwritten = m_dropped;
    if (!drained) {
        *m_stopSwitch = true;
        unwritten += qMax(0, m_queued->load());
    }
    if (unwritten > 0)
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog %1 samples not written, dropped at exit")
                                  .arg(unwritten);
    if (drained || m_thread->wait(waitMs - waitMs / 2)) {
        delete m_thread;
    } else {
        // Stuck in a read on a server that does not answer. The thread and the controller
        // stay as they are (a running QThread cannot be deleted, and the connection is in
        // use on that thread); the program ends without waiting for them.
        g_workerLeftBehind = true;
        // Gone once the worker is done, should it come back before the program ends.
        connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        if (m_thread->isFinished())
            delete m_thread;
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog the database does not answer: writer left "
                                             "behind after %1 ms").arg(m_stopWaitMs);
    }
    m_thread = nullptr;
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
    // A database that does not keep up must not let the queue grow without end.
    const int queued = qMax(0, m_queued->load());
    if (m_dropping && queued <= kMaxQueuedSamples / 2) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog %1 samples dropped while the queue was full")
                                  .arg(m_dropped);
        m_dropping = false;
        m_dropped = 0;
    } else if (!m_dropping && queued >= kMaxQueuedSamples) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog queue full (%1 samples): new samples dropped")
                                  .arg(queued);
        m_dropping = true;
    }
    if (m_dropping) {
        ++m_dropped;
        return;
    }
    if (queued == 0) {
        m_behindLogged = false;
    } else if (queued >= kBehindSamples && !m_behindLogged) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID: TemperatureLog %1 samples wait for the database").arg(queued);
        m_behindLogged = true;
    }
    ++*m_queued;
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
