#pragma once

#include "MtRecords.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QThread>
#include <QVector>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <functional>

// One sample of one camera for the measurement log: its address, the moment and its image
// information.
struct MtLogSample
{
    QString ip;
    QDateTime time;
    MT_IMG_INFO info{};
};

// Writes the measurement logs on a thread of its own: each sample becomes a row of table
// "mtInfo" in "[ip][yyyyMMdd].mtg" of the log folder (made with the table and an index on
// "dateTime" when new), one transaction per file and batch. A batch is handed over with
// append(); the sample's time chooses the day.
class MtLogWriter : public QThread
{
    Q_OBJECT
public:
    explicit MtLogWriter(QObject *parent = nullptr);
    ~MtLogWriter() override;

    // Before StartThread: the folder (default appLogDir()) and the clock that stamps the
    // samples handed over by appendInfo (default the local time).
    void setLogDir(const QString &dir);
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    void StartThread();
    // Writes what is still queued, then ends the thread.
    void StopThread();

    void append(const QVector<MtLogSample> &batch);
    // Rows written so far and batches still queued (for the hand-over and for tests).
    qint64 writtenRows() const { return m_written.load(); }
    bool isIdle() const;

    // The file name of a camera and day; empty when the address is not a plain IPv4 text.
    static QString fileName(const QString &ip, const QDate &day);

signals:
    void signal_BatchWritten(int rows);

protected:
    void run() override;

private:
    struct OpenLog
    {
        QString day;
        QString connection;
    };
    int writeBatch(const QVector<MtLogSample> &batch);
    QString openFor(const QString &ip, const QString &day, const QString &file);
    void closeAll();

    std::function<QDateTime()> m_clock;
    QString m_logDir;
    std::atomic<bool> m_running{false};
    std::atomic<qint64> m_written{0};
    // std::mutex: its hand-overs are visible to ThreadSanitizer (Qt's are not instrumented).
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    QVector<QVector<MtLogSample>> m_queue; // under m_mutex
    bool m_busy = false;                   // under m_mutex: a batch is being written
    // Worker thread only: the open file of each camera.
    QMap<QString, OpenLog> m_open;
    quint64 m_serial = 0;
};
