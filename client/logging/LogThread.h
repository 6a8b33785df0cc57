#pragma once

#include "MtInfoRow.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>

// The kinds of request the log-search worker keeps, at most one pending each.
enum LogRequestKind { LogRequestCount = 0, LogRequestPage = 1, LogRequestExport = 2 };

// One pending request: the camera, the time range and, for a page, its index and size.
struct LogQuery
{
    QString ip;
    QDateTime from;
    QDateTime to;
    int page = 0;
    int pageSize = 0;
};

// Intervals of the log-search worker; tests shrink them.
struct LogThreadTiming
{
    int diskSizePeriodMs = 60000; // free space of the log folder's file system is sent this often
    int stopWaitMs = 10000;       // longest wait for the thread after a stop: the request in hand
};

// The worker behind the log-search page: indexes the daily measurement logs
// "[ip][yyyyMMdd].mtg" of the log folder, and counts, pages through and exports one camera's
// rows of a time range on its own thread. Requests only store themselves (the latest of a
// kind wins); results come back by signals and copying getters.
class LogThread : public QThread
{
    Q_OBJECT
public:
    explicit LogThread(QObject *parent = nullptr);
    ~LogThread() override;

    // Before StartThread: the folder read (default appLogDir()) and the intervals.
    void setLogDir(const QString &dir);
    QString logDir() const;
    void setTiming(const LogThreadTiming &timing) { m_timing = timing; }

    void StartThread();
    void StopThread();
    bool isRunningFlag() const { return m_running.load(); }

    void QueryCount(const QString &ip, const QDateTime &from, const QDateTime &to);
    void QueryPage(const QString &ip, const QDateTime &from, const QDateTime &to, int page, int pageSize);
    void ExportToCsv(const QString &path, const QString &ip, const QDateTime &from, const QDateTime &to);
    // Asks the worker's thread for a new scan of the log folder.
    void RequestScan();

    mtInfoRows GetItems() const;
    QStringList GetIpList() const;
    void AddIp(const QString &ip);
    // The log index: camera IP -> (eight-digit day -> file name).
    QMap<QString, QMap<QString, QString>> logIndex() const;

    // The export's column titles and the text of one value as the sqlite3 shell writes it.
    static QStringList columnNames();
    static QString csvValue(const QVariant &value);

public slots:
    void run_updateIpLogoInfo();

signals:
    void signal_UpdateIpDeviceInfo();
    void signal_UpdateDiskSize(float freeGiB, float totalGiB);
    void singal_UpdateIps();
    void signal_UpdateItemTotalCount(int count);
    void signal_UpdateItems();
    // An export ended: the number of rows written, or -1 when the file could not be written.
    void signal_ExportFinished(QString path, int rows);

protected:
    void run() override;

private:
    // Files of the index for `ip` whose day lies within the range, in day order.
    QStringList filesFor(const LogQuery &query) const;
    qint64 runCount(const LogQuery &query);
    mtInfoRows runPage(const LogQuery &query);
    int runExport(const QString &path, const LogQuery &query);
    void sendDiskSize();

    LogThreadTiming m_timing;
    std::atomic<bool> m_running{false};
    // std::mutex: its hand-overs are visible to ThreadSanitizer (Qt's are not instrumented).
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    // Guarded by m_mutex.
    QString m_logDir;
    QMap<QString, QMap<QString, QString>> m_index;
    QSet<QString> m_ips;
    QMap<int, LogQuery> m_pending;
    QString m_exportPath;
    mtInfoRows m_items;
    bool m_scanRequested = false;
    quint64 m_connectionSerial = 0; // worker thread only
};
