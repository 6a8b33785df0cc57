#pragma once

#include "CDeviceData.h"
#include "MtInfoRow.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class DeviceRegistry;
class LogThread;
class WidgetLogsSearching;

// The log-search page's controller: forwards the page's requests to the log worker and
// brings counts, rows and device lists back to the page. Owns neither.
class WLS_Control : public QObject
{
    Q_OBJECT
public:
    explicit WLS_Control(QObject *parent = nullptr);
    ~WLS_Control() override;

    // The worker is handed over before SetPage, which makes the connections.
    void SetLogThread(LogThread *worker);
    LogThread *logThread() const;
    void SetPage(WidgetLogsSearching *page);

    void StartLogThread();
    void WaitLogThread();

    void RequestItemCount(const QString &ip, const QDateTime &from, const QDateTime &to);
    void RequestItems(const QString &ip, const QDateTime &from, const QDateTime &to, int page, int rowsPerPage);
    void ExportToCsv(const QString &path, const QString &ip, const QDateTime &from, const QDateTime &to);
    // The managed devices' addresses, in the map's order; they stay known to the worker.
    void refreshDeviceList(const QMap<QString, PtrDeviceData> &devices);
    // From now on the device list follows every change of the registry.
    void followDevices(const DeviceRegistry *registry);
    // A fresh scan of the log folder (the page was shown).
    void refreshLogs();

public slots:
    void slot_UpdateIpDeviceInfo();
    void slot_UpdateIps();
    void slot_UpdateItemTotalCount(int count);
    void slot_UpdateItems();

private:
    QPointer<LogThread> m_worker;
    QPointer<WidgetLogsSearching> m_page;
};
