#pragma once
// The program-wide writer of the temperature log: the relay, a controller on a worker
// thread of its own (so no database wait ever reaches the GUI) and the bookkeeping that
// turns the live view's once-a-second samples into the controller's statements. Made after
// the application object when the page is switched on; gone before it.
#include "TemperatureLogSettings.h"

#include <QHash>
#include <QObject>
#include <QString>

class Dummy;
class QThread;
class QTimer;
class WLM_Control;

struct TemperatureLogTiming
{
    int deleteOldDataMs = 3600 * 1000; // old-data removal of every camera seen, hourly
    int reconnectMs = 10 * 1000;       // a database that could not be opened is tried again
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

    Dummy *relay() const { return m_relay; }
    WLM_Control *controller() const { return m_controller; }

    // One sample of one camera (GUI thread): the camera's table and its device-list row the
    // first time (again when its address or name changes), then the row of the sample.
    void addSample(const QString &mac, const QString &ip, const QString &name, float max, float avg, float min);

private:
    void deleteOldData();
    void reconnectIfClosed();

    struct Camera
    {
        QString ip;
        QString name;
    };
    Dummy *m_relay = nullptr;
    WLM_Control *m_controller = nullptr;
    QThread *m_thread = nullptr;
    QTimer *m_deleteTimer = nullptr;
    QTimer *m_reconnectTimer = nullptr;
    QHash<QString, Camera> m_cameras;
};
