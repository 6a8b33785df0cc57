/*
 * Queues measured samples from other threads and writes them to an SQLite table on a worker
 * thread, which also reads pages of the table back. Samples collect in eight parallel column
 * lists; once enough wait, append() moves them to a batch, raises a flag and wakes the worker.
 * While that flag is up the batch belongs to the worker, and new samples keep collecting in the
 * pending lists. Page requests take the same wake-up path, and their rows are published under the
 * shared mutex before a signal tells the page. startStore() must come first, since samples are
 * refused until then.
 */
#include "DataBaseThread.h"

#include "AppPaths.h"
#include "ThreadStop.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <chrono>

namespace {

// Longest wait for the store to end after a stop: the batch in hand inserted, the file closed.
constexpr int kStopWaitMs = 10000;

// A connection of its own, so the store never takes over another part's default one.
const char kConnectionName[] = "DataFlowStore";

} // namespace

QString dataFlowObjectLabel(int flagType, int flagIndex)
{
    static const char *const prefixes[] = {"Sp", "Li", "Bx"};
    // Guards the index into prefixes; a further kind needs both a new prefix and a wider bound.
    if (flagType < 0 || flagType > 2)
        return QString();
    return QStringLiteral("%1%2").arg(QLatin1String(prefixes[flagType])).arg(flagIndex + 1);
}

DataBaseThread &dataFlowStore()
{
    // Built at the first call, which the language makes thread-safe, and destroyed at program
    // exit.
    static DataBaseThread store;
    return store;
}

DataBaseThread::DataBaseThread(QObject *parent)
    : QThread(parent)
{
}

DataBaseThread::~DataBaseThread()
{
    // The worker uses the members of this object, so it has to end before they are destroyed.
    stopStore();
    joinBeforeDestruction(*this, kStopWaitMs, "DataBaseThread");
}

void DataBaseThread::setPassword(const QString &password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = password;
}

QString DataBaseThread::databasePath() { return AppPaths::filePath(QStringLiteral("kxoiData.db")); }

QString DataBaseThread::errorFilePath() { return AppPaths::filePath(QStringLiteral("c/sqlAlarm.txt")); }

void DataBaseThread::startStore()
{
    // Both tests are needed: after a stop the accepting flag is already down while the old worker
    // may still be running.
    if (m_accepting.load() || isRunning())
        return;
    // Raised before the thread starts, because run() loops only while it is set and would
    // otherwise end at once.
    m_accepting.store(true);
    m_batchReady.store(false);
    m_selectRequested.store(false);
    start(QThread::InheritPriority);
}

void DataBaseThread::stopStore()
{
    // Lowered before the wake, so that the woken worker finds its loop condition false.
    m_accepting.store(false);
    wakeWorker();
    // Joined even when it ended by itself (failed open): a worker still finishing is not
    // "running" any more, yet touches its thread object.
    if (!stopThreadWithin(*this, kStopWaitMs, "DataBaseThread"))
        return;
    m_batchReady.store(false);
    m_selectRequested.store(false);
}

void DataBaseThread::enqueue(qint64 timeMs, const QString &ip, int flagType, int flagIndex, float max, float min,
                             float avg)
{
    append(QVariant(timeMs), ip, flagType, flagIndex, max, min, avg);
}

void DataBaseThread::enqueue(const QString &time, const QString &ip, int flagType, int flagIndex, float max,
                             float min, float avg)
{
    append(QVariant(time), ip, flagType, flagIndex, max, min, avg);
}

void DataBaseThread::append(const QVariant &time, const QString &ip, int flagType, int flagIndex, float max,
                            float min, float avg)
{
    if (!m_accepting.load())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    // All eight lists grow together, so the length of the first is the number of waiting samples.
    if (m_pending[0].size() >= m_pendingCapacity) {
        ++m_dropped;
        if (!m_dropLogged) {
            m_dropLogged = true;
            qWarning().noquote() << "DataFlow:" << m_pending[0].size()
                                 << "samples wait for the database; further samples are dropped (dropped so far:"
                                 << m_dropped << ")";
        }
        return;
    }
    // The braced text form of a UUID has 38 characters, the width of the key column. The order of
    // these lines is the column order of the table and of the insert.
    m_pending[0] << QUuid::createUuid().toString();
    m_pending[1] << time;
    m_pending[2] << QString(ip.constData(), ip.size()); // unshared: freed on the worker thread
    m_pending[3] << flagType;
    m_pending[4] << flagIndex;
    m_pending[5] << max;
    m_pending[6] << min;
    m_pending[7] << avg;
    // The 31st sample triggers the hand-over. If the worker still holds a batch, samples go on
    // piling up here until an append finds the flag down.
    if (m_pending[0].size() <= kBatchThreshold || m_batchReady.load())
        return;
    for (int c = 0; c < kColumns; ++c) {
        m_batch[c] = m_pending[c];
        m_pending[c].clear();
    }
    m_dropLogged = false;
    m_batchReady.store(true);
    m_wake.notify_one();
}

int DataBaseThread::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending[0].size();
}

void DataBaseThread::setPendingCapacity(int samples)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // At least 31: with a capacity of 30 the 31st sample would be dropped, the threshold never
    // crossed and no batch ever handed over.
    m_pendingCapacity = std::max(samples, kBatchThreshold + 1);
}

quint64 DataBaseThread::droppedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_dropped;
}

void DataBaseThread::wakeWorker()
{
    // Under the mutex, so the wake cannot fall between the worker's test and its wait.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wake.notify_one();
}

bool DataBaseThread::requestSelect() { return requestSelectPage(0); }

bool DataBaseThread::requestSelectPage(int offset)
{
    // Stored before the flag is raised, so a worker that sees the request also sees its offset. A
    // second request made before the first is picked up replaces the offset, and only one page is
    // read.
    m_selectOffset.store(std::max(offset, 0));
    const bool waiting = m_selectRequested.exchange(true);
    wakeWorker();
    return waiting;
}

QList<DataFlowRow> DataBaseThread::selectedRows() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rows;
}

int DataBaseThread::selectedOffset() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowsOffset;
}

int DataBaseThread::selectedTotal() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rowsTotal;
}

void DataBaseThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    const QString connection = QLatin1String(kConnectionName);
    {
        // Opened inside run() because a Qt SQL connection may only be used by the thread that
        // created it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        QString password;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            password = m_password;
        }
        db.setHostName(QStringLiteral("localhost"));
        db.setDatabaseName(databasePath());
        db.setUserName(QStringLiteral("root"));
        db.setPassword(password);
        if (!db.open(QStringLiteral("root"), password)) {
            const QString error = db.lastError().text();
            qWarning().noquote() << "DataFlow: cannot open" << databasePath() << ":" << error;
            QDir().mkpath(QFileInfo(errorFilePath()).path());
            QFile file(errorFilePath());
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(error.toUtf8());
        } else {
            QSqlQuery create(db);
            // Fails harmlessly when the table exists.
            create.prepare(QStringLiteral("create table DataFlow ( uuid varchar(38) primary key,time UNSIGNED BIG INT "
                                          ",ip varchar(15),flagType int ,flagIndex int ,max float,min float,avg float)"));
            create.exec();
            while (m_accepting.load()) {
                if (m_batchReady.load())
                    insertBatch(connection);
                // The flag is taken down before the read, so a request arriving during it causes
                // another round instead of being lost.
                if (m_selectRequested.exchange(false))
                    selectPage(connection, m_selectOffset.load());
                std::unique_lock<std::mutex> lock(m_mutex);
                // The slice only guards against a wake that never comes; work wakes it.
                m_wake.wait_for(lock, std::chrono::seconds(1), [this] {
                    return !m_accepting.load() || m_batchReady.load() || m_selectRequested.load();
                });
            }
            db.close();
        }
    }
    // The inner block has ended, so no QSqlDatabase or query object still refers to the
    // connection; Qt requires that before removal.
    QSqlDatabase::removeDatabase(connection);
    // Matters after a failed open, when nobody called stopStore(): samples are refused from here
    // on, and the store can be started again.
    m_accepting.store(false);
}

void DataBaseThread::insertBatch(const QString &connection)
{
    QVariantList batch[kColumns];
    {
        // The lock covers just the copy, so the threads adding samples do not wait for the disk.
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int c = 0; c < kColumns; ++c)
            batch[c] = m_batch[c];
    }
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into DataFlow values(?,?,?,?,?,?,?,?)"));
    // Each bound value is a whole column; execBatch() builds row i from element i of all eight
    // lists.
    for (int c = 0; c < kColumns; ++c)
        insert.addBindValue(batch[c]);
    if (!db.transaction())
        qWarning().noquote() << "DataFlow: transaction not begun:" << db.lastError().text();
    if (!insert.execBatch())
        qWarning().noquote() << "DataFlow: insert of" << batch[0].size() << "rows failed:" << insert.lastError().text();
    if (!db.commit()) {
        qWarning().noquote() << "DataFlow: commit failed:" << db.lastError().text();
        db.rollback();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int c = 0; c < kColumns; ++c)
            m_batch[c].clear();
    }
    // Comes last: once it is down, append() may fill m_batch again, so the batch must already be
    // empty.
    m_batchReady.store(false);
}

void DataBaseThread::selectPage(const QString &connection, int offset)
{
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery count(db);
    int total = 0;
    if (count.exec(QStringLiteral("select count(*) from DataFlow")) && count.next())
        total = count.value(0).toInt();
    QSqlQuery select(db);
    select.prepare(QStringLiteral("select * from DataFlow order by rowid limit ? offset ?"));
    select.addBindValue(kPageRows);
    select.addBindValue(offset);
    // On failure the previous page stays in place and no signal is sent.
    if (!select.exec()) {
        qWarning().noquote() << "DataFlow: select failed:" << select.lastError().text();
        return;
    }
    QList<DataFlowRow> rows;
    while (select.next()) {
        DataFlowRow row;
        const qint64 ms = qint64(select.value(1).toULongLong());
        row.time = QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        row.ip = select.value(2).toString();
        row.label = dataFlowObjectLabel(select.value(3).toInt(), select.value(4).toInt());
        row.max = QString::number(double(select.value(5).toFloat()), 'f', 1);
        row.min = QString::number(double(select.value(6).toFloat()), 'f', 1);
        row.avg = QString::number(double(select.value(7).toFloat()), 'f', 1);
        rows.append(row);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_rows = rows;
        m_rowsOffset = offset;
        // The count is a separate query and stays 0 if it fails. With offset 500 and 20 rows read,
        // the total is therefore reported as at least 520.
        m_rowsTotal = std::max(total, offset + int(rows.size()));
    }
    // Sent after the lock is released: a directly connected slot that calls selectedRows() would
    // otherwise block on the mutex this thread holds.
    emit signalSelectSuccess();
}
