#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariant>

#include <atomic>
#include <condition_variable>
#include <mutex>

// One row of the data-flow table as the page shows it: time, IP, object label, maximum,
// minimum, average.
struct DataFlowRow
{
    QString time;
    QString ip;
    QString label;
    QString max;
    QString min;
    QString avg;
};

// "Sp", "Li" or "Bx" and the object number from 1 ("Li3" for line index 2); empty for
// any other kind.
QString dataFlowObjectLabel(int flagType, int flagIndex);

// The data-flow store: measured object temperatures in the SQLite table DataFlow of
// "kxoiData.db" in the application folder. Session threads queue samples; the store's own
// thread inserts them in batches of more than 30, one transaction each, and reads the
// table back on request, one page at a time. The samples waiting while a batch is in flight
// are capped: a sample that does not fit is dropped and counted. The worker sleeps until
// there is something to do.
class DataBaseThread : public QThread
{
    Q_OBJECT
public:
    static constexpr int kBatchThreshold = 30;
    static constexpr int kDefaultPendingCapacity = 20000;
    static constexpr int kPageRows = 500;

    explicit DataBaseThread(QObject *parent = nullptr);
    ~DataBaseThread() override;

    // The store's password setting; SQLite does not use it, it is never logged.
    void setPassword(const QString &password);

    void startStore();
    void stopStore();
    bool isAccepting() const { return m_accepting.load(); }

    void enqueue(qint64 timeMs, const QString &ip, int flagType, int flagIndex, float max, float min, float avg);
    void enqueue(const QString &time, const QString &ip, int flagType, int flagIndex, float max, float min, float avg);

    // Asks the worker to read the first page of the table; true when a request was already
    // waiting.
    bool requestSelect();
    // The same for the page of at most kPageRows rows from row `offset` (in insertion order).
    bool requestSelectPage(int offset);
    QList<DataFlowRow> selectedRows() const;
    // Where the selected page starts and how many rows the table held when it was read.
    int selectedOffset() const;
    int selectedTotal() const;

    // Samples queued and not yet handed to the worker (for the tests).
    int pendingCount() const;
    // The most samples that wait while a batch is in flight; more are dropped.
    void setPendingCapacity(int samples);
    // Samples dropped because the pending list was full.
    quint64 droppedCount() const;

    // The database file and the file that receives the error text of a failed open.
    static QString databasePath();
    static QString errorFilePath();

signals:
    void signalSelectSuccess();

protected:
    void run() override;

private:
    static constexpr int kColumns = 8;
    void append(const QVariant &time, const QString &ip, int flagType, int flagIndex, float max, float min, float avg);
    void insertBatch(const QString &connection);
    void selectPage(const QString &connection, int offset);
    void wakeWorker();

    std::atomic<bool> m_accepting{false};
    std::atomic<bool> m_batchReady{false};
    std::atomic<bool> m_selectRequested{false};
    std::atomic<int> m_selectOffset{0};
    // The lists, the batch hand-over and the result rows; a plain mutex that ThreadSanitizer sees.
    mutable std::mutex m_mutex;
    QVariantList m_batch[kColumns];
    QVariantList m_pending[kColumns];
    std::condition_variable m_wake; // with m_mutex: a batch, a select or the stop
    QList<DataFlowRow> m_rows;
    int m_rowsOffset = 0;
    int m_rowsTotal = 0;
    int m_pendingCapacity = kDefaultPendingCapacity;
    quint64 m_dropped = 0;
    bool m_dropLogged = false; // one log line per run of drops
    QString m_password;
};

// The program-wide store; nothing starts it by itself.
DataBaseThread &dataFlowStore();
