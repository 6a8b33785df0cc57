/*
 * Answers searches over the daily SQLite log files on a thread of its own. Callers leave their
 * requests under `m_mutex` and wake the worker, which takes them all at once, works without the
 * lock and reports by signals. A scan of the log folder builds an index of camera, day and file
 * name, and `filesFor` picks from it the files a count, a page or an export has to read. A file
 * that cannot be read is logged and skipped, so results cover the readable ones.
 */
#include "LogThread.h"

#include "AtomicFileWrite.h"
#include "FileHelpers.h"
#include "MtSnapshotRecord.h"
#include "ThreadStop.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStorageInfo>

#include <cmath>

namespace {

// Zero-padded from the year down to the second, so comparing two such texts in SQL compares their
// times.
const char kTimeFormat[] = "yyyy-MM-dd hh:mm:ss";

// One log file opened read-only on the worker's thread under a connection name of its own;
// the connection is removed when the reader goes (after its queries, which live inside).
class LogFileReader
{
public:
    LogFileReader(const QString &path, const QString &connection) : m_connection(connection)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        // Read-only also means that a missing file fails to open instead of being created. A file
        // locked by another connection is retried for up to 2000 ms.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        m_open = db.open();
        if (!m_open)
            m_error = db.lastError().text();
    }
    ~LogFileReader()
    {
        {
            // The inner block ends this handle's life before `removeDatabase`, which needs every
            // handle of the connection gone. The `false` keeps the lookup from opening a closed
            // connection again.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    LogFileReader(const LogFileReader &) = delete;
    LogFileReader &operator=(const LogFileReader &) = delete;

    bool isOpen() const { return m_open; }
    QString error() const { return m_error; }
    // A handle or query made from this must go before the reader does; the callers get that by
    // declaring the reader first.
    QSqlDatabase db() const { return QSqlDatabase::database(m_connection, false); }

private:
    QString m_connection;
    bool m_open = false;
    QString m_error;
};

// The rows of one camera within the inclusive range; `tail` adds order, limit and offset.
QString selectText(const QString &what, const QString &tail = QString())
{
    // The three placeholders are filled by position in `bindRange`, so their order here and the
    // order there must change together.
    return QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"dateTime\" >= ? AND \"dateTime\" <= ? AND \"ip\" = ?%3")
        .arg(what, mtInfoTableName(), tail);
}

void bindRange(QSqlQuery &q, const LogQuery &query)
{
    q.addBindValue(query.from.toString(QLatin1String(kTimeFormat)));
    q.addBindValue(query.to.toString(QLatin1String(kTimeFormat)));
    q.addBindValue(query.ip);
}

mtInfoRow rowOf(const QSqlQuery &q)
{
    // Values are keyed by column position, so a row from `SELECT *` follows the table's own column
    // order.
    mtInfoRow row;
    const QSqlRecord record = q.record();
    for (int i = 0; i < record.count(); ++i)
        row.insert(i, q.value(i));
    return row;
}

// Quoted where the sqlite3 shell quotes a text: blanks and control characters, quotes,
// apostrophes, the separator and anything beyond ASCII.
QString csvField(const QString &text)
{
    bool quote = false;
    for (const QChar c : text)
        if (c.unicode() <= 0x20 || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(',')
            || c.unicode() >= 0x7f) {
            quote = true;
            break;
        }
    if (!quote)
        return text;
    // Inner quotes are doubled and the whole is wrapped: say "hi" becomes "say ""hi""". An empty
    // text has nothing to quote and stays empty.
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

LogThread::LogThread(QObject *parent)
    : QThread(parent)
    , m_logDir(appLogDir())
{
    setObjectName(QStringLiteral("LogThread"));
    qDebug().noquote() << "LogThread Construct";
}

LogThread::~LogThread()
{
    qDebug().noquote() << "LogThread Destruct";
    // `StopThread` can return on its time limit with the thread still at work, hence the join that
    // follows before the members are destroyed.
    StopThread();
    joinBeforeDestruction(*this, m_timing.stopWaitMs, "LogThread");
}

void LogThread::setLogDir(const QString &dir)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The index is left as it is, so it lists the previous folder's file names until the next
    // scan.
    m_logDir = dir;
}

QString LogThread::logDir() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logDir;
}

void LogThread::StartThread()
{
    // The flag is raised here rather than in the body, so a stop right after the start
    // still finds it and waits for the thread.
    if (m_running.exchange(true))
        return;
    if (!isRunning())
        start(QThread::InheritPriority);
}

void LogThread::StopThread()
{
    // Only the call that lowers the flag goes on to wait; a further one returns at once.
    if (!m_running.exchange(false))
        return;
    {
        // `run` tests the flag with this mutex held just before it waits. Notifying under the same
        // mutex means the worker either sees the lowered flag or is already waiting and gets
        // woken; the wake-up cannot fall in between.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_wake.notify_all();
    }
    if (!stopThreadWithin(*this, m_timing.stopWaitMs, "LogThread"))
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
}

void LogThread::QueryCount(const QString &ip, const QDateTime &from, const QDateTime &to)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One slot for each kind of request: a newer count replaces one the worker has not taken yet,
    // so three quick calls may give a single answer, for the last range.
    m_pending.insert(LogRequestCount, LogQuery{ip, from, to, 0, 0});
    m_wake.notify_all();
}

void LogThread::QueryPage(const QString &ip, const QDateTime &from, const QDateTime &to, int page, int pageSize)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.insert(LogRequestPage, LogQuery{ip, from, to, page, pageSize});
    m_wake.notify_all();
}

void LogThread::ExportToCsv(const QString &path, const QString &ip, const QDateTime &from, const QDateTime &to)
{
    qDebug().noquote() << "LogThread::ExportToCsv " + selectText(QStringLiteral("*")) << ip
                       << from.toString(QLatin1String(kTimeFormat)) << to.toString(QLatin1String(kTimeFormat));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.insert(LogRequestExport, LogQuery{ip, from, to, 0, 0});
    // Set under the same lock as its query, so the worker takes a path and a query that belong
    // together.
    m_exportPath = path;
    m_wake.notify_all();
}

void LogThread::RequestScan()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A flag rather than a queue: several requests before the worker's next pass make one scan.
    m_scanRequested = true;
    m_wake.notify_all();
}

mtInfoRows LogThread::GetItems() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The copy is made under the lock because the worker swaps in a new page there; until the
    // first page is ready the list is empty.
    return m_items;
}

QStringList LogThread::GetIpList() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList list = m_ips.values();
    // The set has no order of its own. Sorting is by text, so "10" comes before "9".
    list.sort();
    return list;
}

void LogThread::AddIp(const QString &ip)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Known cameras are only ever added, here and by the scan, so one without any log file stays
    // in the list. No signal is sent from here.
    m_ips.insert(ip);
}

QMap<QString, QMap<QString, QString>> LogThread::logIndex() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_index;
}

QStringList LogThread::columnNames()
{
    // The export writes these names above the values of `SELECT *`, matched by position alone, so
    // the order has to be that of the table's columns.
    return {QStringLiteral("index"),        QStringLiteral("dateTime"),      QStringLiteral("ip"),
            QStringLiteral("ftMaxTemper"),  QStringLiteral("ftMinTemper"),   QStringLiteral("ftAvgTemper"),
            QStringLiteral("s16MaxGray"),   QStringLiteral("s16MinGray"),    QStringLiteral("s16AvgGray"),
            QStringLiteral("stMaxPt.x"),    QStringLiteral("stMaxPt.y"),     QStringLiteral("stMinPt.x"),
            QStringLiteral("stMinPt.y"),    QStringLiteral("ftTransCoff"),   QStringLiteral("ftReviseTemper"),
            QStringLiteral("u8Hum"),        QStringLiteral("ftEmissivity"),  QStringLiteral("ftBKTemper"),
            QStringLiteral("u32ObjDistX10")};
}

QString LogThread::csvValue(const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (value.type() == QVariant::Double) {
        // As SQLite writes a REAL: 15 significant digits, and always a decimal point.
        const double d = value.toDouble();
        // NaN is neither above nor below zero and so ends as an empty field, like a null.
        if (!std::isfinite(d))
            return d > 0 ? QStringLiteral("Inf") : (d < 0 ? QStringLiteral("-Inf") : QString());
        // 25 is printed as "25" and becomes "25.0"; 1e20 is printed as "1e+20" and gets its ".0"
        // before the exponent, "1.0e+20"; 36.6 already has its point and stays.
        QString text = QString::asprintf("%.15g", d);
        if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
            text += QLatin1String(".0");
        else if (!text.contains(QLatin1Char('.'))) {
            const int e = text.indexOf(QLatin1Char('e'));
            text.insert(e, QLatin1String(".0"));
        }
        return text;
    }
    return csvField(value.toString());
}

void LogThread::run_updateIpLogoInfo()
{
    const QString dir = logDir();
    const QFileInfoList files =
        QDir(dir).entryInfoList({QStringLiteral("*.mtg")}, QDir::Files | QDir::Readable, QDir::Name);
    QMap<QString, QMap<QString, QString>> index;
    for (const QFileInfo &file : files) {
        QString ip;
        QString day;
        if (!parseRecordFileName(file.fileName(), ip, day))
            continue;
        // One file for each camera and day: should two names parse to the same pair, the later in
        // name order wins.
        index[ip][day] = file.fileName();
    }
    bool ipsChanged = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The folder was read without the lock; it is held just to publish the finished index, so
        // callers are not kept waiting on the disk.
        m_index = index;
        // Every camera of the index is known to have logs.
        for (auto it = index.constBegin(); it != index.constEnd(); ++it)
            if (!m_ips.contains(it.key())) {
                m_ips.insert(it.key());
                ipsChanged = true;
            }
    }
    // Emitted after the lock is released, so a directly connected slot can call `logIndex` or
    // `GetIpList` without blocking on the mutex. The list of cameras is announced only when it has
    // grown.
    emit signal_UpdateIpDeviceInfo();
    if (ipsChanged)
        emit singal_UpdateIps();
}

QStringList LogThread::filesFor(const LogQuery &query) const
{
    // Year, month, day as digits sort as text in date order, which the map lookup below needs. A
    // range from 22:00 to 03:00 on the next day takes both days' files; the time bounds in the SQL
    // then trim the hours.
    const QString first = query.from.date().toString(QStringLiteral("yyyyMMdd"));
    const QString last = query.to.date().toString(QStringLiteral("yyyyMMdd"));
    QStringList files;
    std::lock_guard<std::mutex> lock(m_mutex);
    // An unknown camera gives an empty map and so no files. The paths come out in ascending day
    // order, on which the row order of pages and exports across files depends.
    const QMap<QString, QString> days = m_index.value(query.ip);
    for (auto it = days.lowerBound(first); it != days.constEnd() && it.key() <= last; ++it)
        files.append(m_logDir + QLatin1Char('/') + it.value());
    return files;
}

qint64 LogThread::runCount(const LogQuery &query)
{
    qint64 total = 0;
    for (const QString &path : filesFor(query)) {
        // The object's address and a running number make the name unique, since `addDatabase`
        // would replace an open connection of the same name.
        LogFileReader reader(path, QStringLiteral("logsearch-%1-%2").arg(quintptr(this)).arg(++m_connectionSerial));
        QSqlQuery q(reader.db());
        // The comma operator slips the binding in between `prepare` and `exec`; a failure at any
        // step skips the rest and adds nothing to the total.
        if (!reader.isOpen() || !q.prepare(selectText(QStringLiteral("COUNT(*)"))) || (bindRange(q, query), !q.exec())
            || !q.next()) {
            qWarning().noquote() << "LogThread: cannot read" << path << ":"
                                 << (reader.isOpen() ? q.lastError().text() : reader.error());
            continue;
        }
        total += q.value(0).toLongLong();
    }
    return total;
}

mtInfoRows LogThread::runPage(const LogQuery &query)
{
    mtInfoRows rows;
    if (query.pageSize <= 0 || query.page < 0)
        return rows;
    // Pages count from 0, and the product is widened first so that it cannot overflow an int. Page
    // 2 of 50 rows skips 100: with files of 80, 60 and 100 rows, the first is passed over and
    // leaves 20 to skip, the second gives its last 40 rows and the third its first 10.
    qint64 skip = qint64(query.page) * query.pageSize;
    qint64 wanted = query.pageSize;
    for (const QString &path : filesFor(query)) {
        if (wanted <= 0)
            break;
        LogFileReader reader(path, QStringLiteral("logsearch-%1-%2").arg(quintptr(this)).arg(++m_connectionSerial));
        if (!reader.isOpen()) {
            qWarning().noquote() << "LogThread: cannot read" << path << ":" << reader.error();
            continue;
        }
        // A day wholly before the page is only counted, so later pages do not read it.
        QSqlQuery count(reader.db());
        if (!count.prepare(selectText(QStringLiteral("COUNT(*)"))) || (bindRange(count, query), !count.exec())
            || !count.next()) {
            qWarning().noquote() << "LogThread: cannot read" << path << ":" << count.lastError().text();
            continue;
        }
        const qint64 inFile = count.value(0).toLongLong();
        count.finish();
        if (skip >= inFile) {
            skip -= inFile;
            continue;
        }
        QSqlQuery q(reader.db());
        q.setForwardOnly(true);
        // The index settles the order of rows logged within the same second; without it two
        // queries could order them differently, and a row might show on two pages or on none.
        if (!q.prepare(selectText(QStringLiteral("*"),
                                  QStringLiteral(" ORDER BY \"dateTime\", \"index\" LIMIT %1 OFFSET %2")
                                      .arg(wanted)
                                      .arg(skip)))) {
            qWarning().noquote() << "LogThread: cannot read" << path << ":" << q.lastError().text();
            continue;
        }
        bindRange(q, query);
        if (!q.exec()) {
            qWarning().noquote() << "LogThread: cannot read" << path << ":" << q.lastError().text();
            continue;
        }
        while (q.next() && wanted > 0) {
            rows.append(rowOf(q));
            --wanted;
        }
        // The offset was used up in this file, so the following ones are read from their first
        // row.
        skip = 0;
    }
    return rows;
}

int LogThread::runExport(const QString &path, const LogQuery &query)
{
    // `QSaveFile` writes to a temporary file and replaces the target only on commit, so an export
    // that fails leaves an earlier file at this path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << "LogThread: cannot write" << path << ":" << file.errorString();
        return -1;
    }
    const QString eol = QStringLiteral("\r\n");
    QString header;
    for (const QString &name : columnNames())
        header += (header.isEmpty() ? QString() : QStringLiteral(",")) + csvField(name);
    // Written before any log is opened: an export that matches no rows still yields a file with
    // this header, and the result is 0, not -1.
    file.write((header + eol).toUtf8());
    int written = 0;
    for (const QString &logFile : filesFor(query)) {
        LogFileReader reader(logFile,
                             QStringLiteral("logsearch-%1-%2").arg(quintptr(this)).arg(++m_connectionSerial));
        QSqlQuery q(reader.db());
        // Keeps the driver from caching rows already passed, so a long export does not hold them
        // all in memory.
        q.setForwardOnly(true);
        if (!reader.isOpen() || !q.prepare(selectText(QStringLiteral("*"), QStringLiteral(" ORDER BY \"dateTime\", \"index\"")))
            || (bindRange(q, query), !q.exec())) {
            qWarning().noquote() << "LogThread: cannot read" << logFile << ":"
                                 << (reader.isOpen() ? q.lastError().text() : reader.error());
            continue;
        }
        while (q.next()) {
            QString line;
            const int columns = q.record().count();
            for (int i = 0; i < columns; ++i) {
                if (i)
                    line += QLatin1Char(',');
                line += csvValue(q.value(i));
            }
            file.write((line + eol).toUtf8());
            ++written;
            if (!m_running.load())
                break;
        }
    }
    QString error;
    if (!AtomicFileWrite::finish(file, &error)) {
        qWarning().noquote() << "LogThread: cannot write" << path << ":" << error;
        return -1;
    }
    return written;
}

void LogThread::sendDiskSize()
{
    // The nearest existing folder on the way to the log folder names the file system.
    QString path = QFileInfo(logDir()).absoluteFilePath();
    // Climbs one folder at a time and ends at the root, whose parent path is itself. If
    // /data/logs/cam is missing along with /data/logs, the space of /data is reported.
    while (!QFileInfo::exists(path) && QFileInfo(path).absolutePath() != path)
        path = QFileInfo(path).absolutePath();
    const QStorageInfo storage(path);
    if (!storage.isValid())
        return;
    const double gib = 1024.0 * 1024.0 * 1024.0;
    emit signal_UpdateDiskSize(float(double(storage.bytesAvailable()) / gib), float(double(storage.bytesTotal()) / gib));
}

void LogThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    // The first scan comes before any request is served, so a query left before the start already
    // finds an index.
    run_updateIpLogoInfo();
    sendDiskSize();
    QDeadlineTimer nextDiskSize(m_timing.diskSizePeriodMs);
    while (m_running.load()) {
        QMap<int, LogQuery> pending;
        QString exportPath;
        bool scan = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // Requests left while the worker was busy are seen here without a wake-up. A plain
            // `if` is enough: a wake-up with nothing to do leads to one empty pass, and the wait
            // lasts no longer than until the disk size is due.
            if (m_pending.isEmpty() && !m_scanRequested && m_running.load())
                m_wake.wait_for(lock, std::chrono::milliseconds(qMax<qint64>(0, nextDiskSize.remainingTime())));
            // Swapping empties the shared map and lets the lock go, so callers can post new
            // requests during a long query.
            pending.swap(m_pending);
            exportPath = m_exportPath;
            scan = m_scanRequested;
            m_scanRequested = false;
        }
        if (!m_running.load())
            break;
        if (nextDiskSize.hasExpired()) {
            sendDiskSize();
            nextDiskSize.setRemainingTime(m_timing.diskSizePeriodMs);
        }
        // Done ahead of the queries taken in the same pass, so they already use the fresh index.
        if (scan)
            run_updateIpLogoInfo();
        if (pending.contains(LogRequestCount)) {
            const qint64 total = runCount(pending.value(LogRequestCount));
            // The signal carries an int, so a larger total is capped at INT_MAX instead of
            // wrapping round.
            emit signal_UpdateItemTotalCount(int(qMin<qint64>(total, INT_MAX)));
        }
        if (pending.contains(LogRequestPage)) {
            mtInfoRows rows = runPage(pending.value(LogRequestPage));
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // The previous page ends up in `rows` and is freed after the lock is released. The
                // signal follows the swap, so a slot calling `GetItems` finds the new page.
                m_items.swap(rows);
            }
            emit signal_UpdateItems();
        }
        if (pending.contains(LogRequestExport)) {
            const int rows = runExport(exportPath, pending.value(LogRequestExport));
            // Sent after a failure too, with -1 as the number of rows.
            emit signal_ExportFinished(exportPath, rows);
        }
    }
    // Handed over through the mutex, which StopThread takes after the join.
    std::lock_guard<std::mutex> lock(m_mutex);
}
