/*
 * Queues batches of samples from other threads and stores them in SQLite files, one file per
 * camera and day. append() only adds to the queue under m_mutex; run() takes one batch at a time,
 * writeBatch() splits it by file, and openFor() supplies the connection. The open connections
 * belong to the worker thread alone, so they need no lock, while the queue, the busy flag and the
 * folder share the mutex. A stop drains the queue before closeAll() closes the files.
 */
#include "MtLogWriter.h"

#include "FileHelpers.h"
#include "MtSnapshotRecord.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QDir>
#include <QHostAddress>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {
// Longest wait for the writer after a stop: the batch in hand inserted.
constexpr int kStopWaitMs = 10000;
} // namespace

MtLogWriter::MtLogWriter(QObject *parent)
    : QThread(parent)
    , m_logDir(appLogDir())
{
    setObjectName(QStringLiteral("MtLogWriter"));
}

MtLogWriter::~MtLogWriter()
{
    // StopThread returns early when the flag is already clear, so the join below also covers a
    // thread that outlasted an earlier stop. The members run() uses must outlive it.
    StopThread();
    joinBeforeDestruction(*this, kStopWaitMs, "MtLogWriter");
}

void MtLogWriter::setLogDir(const QString &dir)
{
    // openFor reads the folder only when it opens a file, so files already open stay where they
    // are.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_logDir = dir;
}

void MtLogWriter::StartThread()
{
    if (m_running.exchange(true))
        return;
    if (!isRunning())
        start();
}

void MtLogWriter::StopThread()
{
    if (!m_running.exchange(false))
        return;
    {
        // The flag changed outside the mutex. Taking it here means the worker is either already
        // waiting or has yet to test the flag, so the wake-up cannot fall between its test and its
        // wait.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
    if (!stopThreadWithin(*this, kStopWaitMs, "MtLogWriter"))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
}

void MtLogWriter::append(const QVector<MtLogSample> &batch)
{
    if (batch.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.append(batch);
    m_wake.notify_all();
}

bool MtLogWriter::isIdle() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queue.isEmpty() && !m_busy;
}

QString MtLogWriter::fileName(const QString &ip, const QDate &day)
{
    // The address becomes part of a path: only a plain dotted IPv4 text is taken.
    const QHostAddress address(ip);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != ip || !day.isValid())
        return QString();
    return QStringLiteral("[%1][%2].mtg").arg(ip, day.toString(QStringLiteral("yyyyMMdd")));
}

void MtLogWriter::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    for (;;) {
        QVector<MtLogSample> batch;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_queue.isEmpty() || !m_running.load(); });
            // Leaving only on an empty queue makes a stop write every queued batch first.
            if (m_queue.isEmpty())
                break;
            batch = m_queue.takeFirst();
            // Set under the same lock as the removal; otherwise isIdle() could report idle with a
            // batch in hand. The lock is then released, so append() does not wait for the disk.
            m_busy = true;
        }
        const int rows = writeBatch(batch);
        m_written.fetch_add(rows);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_busy = false;
        }
        emit signal_BatchWritten(rows);
    }
    closeAll();
    // The thread's last writes are handed over through the mutex, which StopThread takes after
    // the join (a join inside Qt is out of ThreadSanitizer's sight).
    std::lock_guard<std::mutex> lock(m_mutex);
}

QString MtLogWriter::openFor(const QString &ip, const QString &day, const QString &file)
{
    auto it = m_open.find(ip);
    if (it != m_open.end() && it->day == day)
        return it->connection;
    // Each camera keeps one file open, so a new day replaces the old one. If opening the new file
    // then fails, no entry remains and the next batch tries again.
    if (it != m_open.end()) {
        {
            // The handle lives in its own block because Qt requires that none is left when
            // removeDatabase is called.
            QSqlDatabase old = QSqlDatabase::database(it->connection, false);
            old.close();
        }
        QSqlDatabase::removeDatabase(it->connection);
        m_open.erase(it);
    }
    QString dir;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dir = m_logDir;
    }
    if (!QDir().mkpath(dir)) {
        qWarning().noquote() << "MtLogWriter: cannot make the log folder" << dir;
        return QString();
    }
    // The serial keeps names distinct across reopenings, and the object's address keeps them
    // distinct between writers.
    const QString connection = QStringLiteral("mtlog-%1-%2").arg(quintptr(this)).arg(++m_serial);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(dir + QLatin1Char('/') + file);
        // Lets a statement wait up to two seconds for another connection's lock, such as a
        // reader's, before it fails.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = true;
            if (!db.tables().contains(mtInfoTableName()) && !q.exec(buildMtInfoCreateTable()))
                ok = false;
            // Searches select by time: the index keeps a count or a page off a full scan.
            if (ok && !q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1_dateTime\" ON \"%1\" (\"dateTime\")")
                                  .arg(mtInfoTableName())))
                ok = false;
            if (!ok)
                qWarning().noquote() << "MtLogWriter: cannot prepare" << file << ":" << q.lastError().text();
        } else {
            qWarning().noquote() << "MtLogWriter: cannot open" << file << ":" << db.lastError().text();
        }
    }
    if (!ok) {
        QSqlDatabase::removeDatabase(connection);
        return QString();
    }
    m_open.insert(ip, OpenLog{day, connection});
    return connection;
}

int MtLogWriter::writeBatch(const QVector<MtLogSample> &batch)
{
    // Samples grouped by file, in the order given.
    QMap<QString, QVector<const MtLogSample *>> byFile;
    QStringList order;
    for (const MtLogSample &sample : batch) {
        const QString file = fileName(sample.ip, sample.time.date());
        if (file.isEmpty()) {
            qWarning().noquote() << "MtLogWriter: sample dropped, not a camera address:" << sample.ip;
            continue;
        }
        if (!byFile.contains(file))
            order.append(file);
        // Pointers into the batch avoid copying samples; they hold because the batch outlives this
        // call.
        byFile[file].append(&sample);
    }
    int written = 0;
    for (const QString &file : order) {
        const QVector<const MtLogSample *> &samples = byFile[file];
        const QString ip = samples.first()->ip;
        const QString connection = openFor(ip, samples.first()->time.date().toString(QStringLiteral("yyyyMMdd")), file);
        if (connection.isEmpty())
            continue;
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        if (!db.transaction()) {
            qWarning().noquote() << "MtLogWriter: cannot write" << file << ":" << db.lastError().text();
            continue;
        }
        int rows = 0;
        {
            QSqlQuery q(db);
            MtSnapshotRecord record;
            record.setText(ip);
            bool prepared = false;
            for (const MtLogSample *sample : samples) {
                record.setImgInfo(sample->info);
                // One statement for the batch, built from the first row.
                if (!prepared && !(prepared = q.prepare(buildMtInfoInsert(record))))
                    break;
                record.stamp(sample->time);
                const QVariantList values = mtInfoRowValues(record);
                for (int v = 0; v < values.size(); ++v)
                    q.bindValue(v, values.at(v));
                if (!q.exec()) {
                    qWarning().noquote() << "MtLogWriter: row not written to" << file << ":" << q.lastError().text();
                    // A failed row is skipped, and the others still go into the transaction.
                    continue;
                }
                ++rows;
            }
            if (!prepared)
                qWarning().noquote() << "MtLogWriter: cannot write" << file << ":" << q.lastError().text();
        }
        if (!db.commit()) {
            qWarning().noquote() << "MtLogWriter: cannot write" << file << ":" << db.lastError().text();
            db.rollback();
            // Rows count only after a successful commit: with 5 inserted here and 3 committed to
            // another file, the result is 3.
            continue;
        }
        written += rows;
    }
    return written;
}

void MtLogWriter::closeAll()
{
    // Called from run(), since a Qt SQL connection may be used only by the thread that created it.
    for (const OpenLog &log : qAsConst(m_open)) {
        {
            QSqlDatabase db = QSqlDatabase::database(log.connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(log.connection);
    }
    m_open.clear();
}
