#pragma once
// The program-wide writer of the temperature log: the relay, a controller on a worker
// thread of its own (so no database wait ever reaches the GUI) and the bookkeeping that
// turns the live view's once-a-second samples into the controller's statements. Made after
// the application object when the page is switched on; gone before it.
#include "TemperatureLogSettings.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

class Dummy;
class QThread;
class QTimer;
class WLM_Control;

struct TemperatureLogTiming
{
    int deleteOldDataMs = 3600 * 1000; // old-data removal of every camera seen, hourly
    int reconnectMs = 10 * 1000;       // a database that could not be opened is tried again
    // At exit the worker gets half of this to write what is queued; then the rest is dropped
    // and the other half is for the statement it is in. One still waiting on a server that
    // stopped answering is left behind (the exit is bounded).
    int stopWaitMs = 2000;
};

class TemperatureLogService : public QObject
{
    Q_OBJECT
public:
    TemperatureLogService(const TemperatureLogSettings &settings, const TemperatureLogTiming &timing = {},
                          QObject *parent = nullptr);
    ~TemperatureLogService() override;

    // The program's instance, null when the temperature log is off.
    static TemperatureLogService *instance();
    static void setInstance(TemperatureLogService *service);
    // True once a writer's worker was left behind at exit: the program then ends without
    // running static destructors, which the worker may still be inside of.
    static bool workerLeftBehind();

    // Samples handed to the worker and not yet taken up. At kMaxQueuedSamples new ones are
    // dropped (counted, logged) until the queue is down to half; at kBehindSamples one log
    // line says the database falls behind.
    static constexpr int kMaxQueuedSamples = 3600;
    static constexpr int kBehindSamples = 30;
    int queuedSamples() const { return m_queued->load(); }

    Dummy *relay() const { return m_relay; }
    WLM_Control *controller() const { return m_controller; }

    // One sample of one camera (GUI thread): the camera's table and its device-list row the
    // first time (again when its address or name changes), then the row of the sample.
    void addSample(const QString &mac, const QString &ip, const QString &name, float max, float avg, float min);

private:
    void deleteOldData();
    void reconnectIfClosed();
    void stopWorker();

    struct Camera
    {
        QString ip;
        QString name;
    };
    Dummy *m_relay = nullptr;
    WLM_Control *m_controller = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stopSwitch;
    QThread *m_thread = nullptr;
    QTimer *m_deleteTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    QHash<QString, Camera> m_cameras;
    int m_stopWaitMs = 0;
    // Shared with the worker's connections, which may outlive the service.
    std::shared_ptr<std::atomic<int>> m_queued = std::make_shared<std::atomic<int>>(0);
    int m_dropped = 0;     // dropped with the queue full, not yet counted in a log line
    bool m_dropping = false;
    bool m_behindLogged = false;
};
