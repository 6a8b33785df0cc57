/*
 * Runs the temperature log over one named Qt SQL connection per controller, on SQLite or MySQL.
 * IniMySqlEnv makes the database, shared tables and indexes on a short-lived connection of its
 * own; ConnectMySQL opens the lasting one, and until then the statement methods return without
 * effect. Samples go into one table per camera, alarms and devices into shared tables, and the
 * queued signals carry writes into the thread the controller lives in. Searches put their rows
 * straight into the caller's widgets, chart series and maps. The clock, the instance counter and
 * the published pointer are shared by all controllers of the process.
 */
#include "WLM_Control.h"

#include "ImageFileOpener.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QLineSeries>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTextDocument>
#include <QThread>

#include <atomic>
#include <cmath>
#include <mutex>

using QtCharts::QLineSeries;

namespace {

const char *const kDatabaseStatement =
    "CREATE DATABASE IF NOT EXISTS temperaturelog DEFAULT CHARSET utf8 COLLATE utf8_general_ci";
// The primary key on mac is what lets the "replace into" of ReplaceDevicelist overwrite a camera's
// row; without it each call would add another. readDeviceList reads the columns by position, so
// their order counts.
const char *const kDeviceListStatement =
    "CREATE table IF NOT EXISTS devicelist (mac varchar(12) primary key, ip varchar(16), name varchar(32)) ";
// fillAlarmTable selects * and reads by position, from time at 0 to jpgpath at 4: a column added
// or moved here must be followed there.
const char *const kAlarmListStatement =
    "CREATE table IF NOT EXISTS alarmlist (time bigint, mac varchar(12), type char, max float, jpgpath text) ";
// Every search, count and delete is by time (and camera): without these they were full scans.
const char *const kAlarmIndexStatements[] = {
    "CREATE INDEX IF NOT EXISTS alarmlist_time ON alarmlist (time)",
    "CREATE INDEX IF NOT EXISTS alarmlist_mac_time ON alarmlist (mac, time)",
};
// connectOptions() finds the read and write time-outs by their exact text, so a new order or
// spelling here would leave longer time-outs without effect.
const char *const kConnectOptions =
    "MYSQL_OPT_RECONNECT=1;MYSQL_OPT_CONNECT_TIMEOUT=1;MYSQL_OPT_READ_TIMEOUT=1;MYSQL_OPT_WRITE_TIMEOUT=1";
const QString kDeviceListTable = QStringLiteral("devicelist");
// Rows of one ClearAlarmItem statement: well below the bound-value limits of both backends.
constexpr int kPathsPerStatement = 500;

// Counts up and is not reset, so a new controller does not get the connection name of an earlier
// one. Atomic, because controllers may be constructed on different threads.
std::atomic<int> g_instances{0};

std::mutex &clockLock()
{
    static std::mutex m;
    return m;
}
// Empty until setClock() supplies a function. Touch it only with clockLock() held.
WLM_Control::Clock &sampleClock()
{
    static WLM_Control::Clock c;
    return c;
}

// The QPointer turns null by itself when the published controller is deleted, so published() then
// returns null instead of a stale pointer.
QPointer<WLM_Control> &publishedControl()
{
    static QPointer<WLM_Control> p;
    return p;
}

void logLine(const QString &text, bool ok, const QString &more = QString())
{
    QDebug d = qDebug().noquote();
    d << text << (ok ? "true" : "false");
    if (!more.isEmpty())
        d << more;
}

// A database name of letters, digits and underscores; anything else is refused.
bool isPlainName(const QString &name)
{
    // A database name cannot be bound like a value and becomes part of the statement text, hence
    // this test before IniMySqlEnv builds its own CREATE DATABASE.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}

QString connectOptions(const TemperatureLogSettings &s)
{
    QString options = QLatin1String(kConnectOptions);
    // Both %1 marks take the same number: with ioTimeoutSeconds = 5 the read and the write
    // time-out become 5, while the connect time-out stays 1. Values of 1 or less keep the constant
    // as it is.
    if (s.ioTimeoutSeconds > 1)
        options.replace(QStringLiteral("READ_TIMEOUT=1;MYSQL_OPT_WRITE_TIMEOUT=1"),
                        QStringLiteral("READ_TIMEOUT=%1;MYSQL_OPT_WRITE_TIMEOUT=%1").arg(s.ioTimeoutSeconds));
    // A semicolon separates the options, so a path containing one would be split into further
    // options; such a path is not added.
    if (!s.socket.isEmpty() && !s.socket.contains(QLatin1Char(';')))
        options += QStringLiteral(";UNIX_SOCKET=") + s.socket;
    return options;
}

// The client library takes the socket only for the local host name.
QString hostOf(const TemperatureLogSettings &s)
{
    return s.socket.isEmpty() ? s.host : QStringLiteral("localhost");
}

// Shows the wait cursor for the lifetime of the object, so early returns restore it too. The cast
// in the constructor leaves it off under a plain QCoreApplication, which has no cursors, and
// m_show makes the destructor undo only what this object set.
class WaitCursor
{
public:
    explicit WaitCursor(bool show) : m_show(show && qobject_cast<QApplication *>(QCoreApplication::instance()))
    {
        if (m_show)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_show)
            QApplication::restoreOverrideCursor();
    }
    // Override cursors form a stack: a copy would pop a second time and take away a cursor set by
    // other code.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_show;
};

} // namespace

WLM_Control::WLM_Control(QObject *parent)
    : QObject(parent)
    , m_connectionName(QStringLiteral("MySQLMt") + QString::number(++g_instances))
{
    // Queued, so an emit from another thread returns at once and the statement runs later from the
    // event loop of this object's thread; Qt allows a connection to be used only in the thread
    // that created it. Signals emitted by one thread arrive in order, so a new table requested
    // before its first sample is also created before it.
    connect(this, &WLM_Control::signal_newMacTable, this, &WLM_Control::slot_newMacTable, Qt::QueuedConnection);
    connect(this, &WLM_Control::signal_InsertMacTable, this, &WLM_Control::InsertSqlTable, Qt::QueuedConnection);
    connect(this, &WLM_Control::signal_ReplaceDevicelist, this, &WLM_Control::ReplaceDevicelist,
            Qt::QueuedConnection);
}

WLM_Control::~WLM_Control()
{
    DisconnectMySQL();
}

// "0011AABBCCDD" gives "mac0011AABBCCDD", with the case of the digits kept. A MAC written with
// colons gives the empty text, which callers take as the sign to run no statement.
QString WLM_Control::tableNameOf(const QString &mac)
{
    return isMac(mac) ? QStringLiteral("mac") + mac : QString();
}

bool WLM_Control::isMac(const QString &mac)
{
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{12}$"));
    return re.match(mac).hasMatch();
}

// For InsertSqlTable, which receives a finished table name instead of a MAC: the prefix is taken
// off and the rest is tested as a MAC.
bool WLM_Control::isTableName(const QString &table)
{
    return table.startsWith(QLatin1String("mac")) && isMac(table.mid(3));
}

// An empty function brings back the system time.
void WLM_Control::setClock(Clock c)
{
    std::lock_guard<std::mutex> lock(clockLock());
    sampleClock() = std::move(c);
}

qint64 WLM_Control::now()
{
    std::lock_guard<std::mutex> lock(clockLock());
    // The clock function runs while the lock is held, so it must not call now() or setClock()
    // itself: the mutex is not recursive and the thread would block on itself.
    return sampleClock() ? sampleClock()() : QDateTime::currentMSecsSinceEpoch();
}

WLM_Control *WLM_Control::published() { return publishedControl().data(); }
void WLM_Control::publish(WLM_Control *control) { publishedControl() = control; }

QVector<QPointF> WLM_Control::decimated(const QVector<QPointF> &points, double from, double to, int columns)
{
    // The result holds up to four points per column, so a list of 4 * 2048 = 8192 points or fewer
    // would gain nothing and is returned unchanged. The other two tests keep the width below from
    // being zero, negative or a division by zero.
    if (columns < 1 || points.size() <= 4 * columns || !(to > from))
        return points;
    QVector<QPointF> out;
    out.reserve(4 * columns + 8);
    // For a range of 0 to 1000 and 10 columns the width is 100, and x = 250 falls into column 2. A
    // sample at x = 1000 falls into column 10, one past the last; the spare room in the reserve
    // covers it.
    const double width = (to - from) / columns;
    int i = 0;
    while (i < points.size()) {
        // One column: the run of samples whose x falls into the same slice of the range.
        const double column = std::floor((points[i].x() - from) / width);
        int first = i, low = i, high = i, last = i;
        // Starts with ++i, so the outer loop moves on by at least one sample each round. The
        // strict comparisons keep the earliest of equal lows or highs.
        for (++i; i < points.size() && std::floor((points[i].x() - from) / width) == column; ++i) {
            if (points[i].y() < points[low].y())
                low = i;
            if (points[i].y() > points[high].y())
                high = i;
            last = i;
        }
        // Sorting low and high by index keeps time order. For the values 5, 9, 1, 4 the indexes
        // are first 0, high 1, low 2, last 3, and all four stay. The indexes never decrease, so
        // equal ones are neighbours and comparing with the previous one is enough: a column of a
        // single sample gives 0, 0, 0, 0 and adds one point.
        int keep[4] = {first, qMin(low, high), qMax(low, high), last};
        for (int k = 0; k < 4; ++k) {
            if (k == 0 || keep[k] != keep[k - 1])
                out.append(points[keep[k]]);
        }
    }
    return out;
}

// m_db is null before the first ConnectMySQL and after DisconnectMySQL, so it is tested before it
// is used.
bool WLM_Control::isOpen() const { return !*m_stopped && m_db && m_db->isOpen(); }

bool WLM_Control::onGuiThread() const
{
    // Also false when no application object exists.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

bool WLM_Control::IniMySqlEnv()
{
    if (*m_stopped)
        return false;
    // "config", made unique per controller: the page's controller on the GUI thread and the
    // writer's on its worker may make the schema at the same moment.
    const QString name = QStringLiteral("config_") + m_connectionName;
    bool result = false;
    {
        // The inner block ends the life of db and of the queries made on it before
        // removeDatabase() below: Qt warns that a connection is still in use if a handle to it
        // remains.
        QSqlDatabase db = QSqlDatabase::addDatabase(m_settings.driver, name);
        auto run = [&db](const QString &statement) {
            QSqlQuery q(db);
            const bool ok = q.exec(statement);
            logLine(QStringLiteral("Reruvere-VID: ") + statement, ok, ok ? QString() : q.lastError().text());
            return ok;
        };
        bool ok;
        if (m_settings.isSqlite()) {
            // One file: no server, no database to create.
            db.setDatabaseName(m_settings.sqliteFile());
            ok = db.open();
        } else {
            // No database name is set for this first open, since a server refuses a connection to
            // a database that does not exist yet.
            db.setHostName(hostOf(m_settings));
            db.setPort(m_settings.port);
            db.setUserName(m_settings.user);
            db.setPassword(m_settings.password);
            db.setConnectOptions(connectOptions(m_settings));
            ok = db.open();
            if (ok) {
                // The database of the setting is made, not always "temperaturelog".
                const QString statement = m_settings.databaseName == QLatin1String("temperaturelog")
                    ? QString::fromLatin1(kDatabaseStatement)
                    : isPlainName(m_settings.databaseName)
                        ? QStringLiteral("CREATE DATABASE IF NOT EXISTS %1 DEFAULT CHARSET utf8 COLLATE utf8_general_ci")
                              .arg(m_settings.databaseName)
                        : QString();
                // A name refused by isPlainName() leaves the statement empty. That counts as a
                // failure, and the steps below are skipped.
                ok = !statement.isEmpty() && run(statement);
            }
            if (ok) {
                // The name takes effect only when a connection is opened, so it is closed and
                // opened again, now inside the database just made.
                db.close();
                db.setDatabaseName(m_settings.databaseName);
                ok = db.open();
            }
        }
        if (!ok)
            qDebug().noquote() << QStringLiteral("Reruvere-VID: IniMySqlEnv") << db.lastError().text();
        if (ok)
            ok = run(QLatin1String(kDeviceListStatement));
        if (ok)
            ok = run(QLatin1String(kAlarmListStatement));
        for (const char *index : kAlarmIndexStatements) {
            if (ok)
                ok = run(QLatin1String(index));
        }
        result = ok;
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

bool WLM_Control::ConnectMySQL()
{
    if (*m_stopped)
        return false;
    if (!m_db)
        m_db = new QSqlDatabase;
    // A name already registered is reused: addDatabase() with the same name would replace the
    // existing connection. It keeps the values it was registered with, so what setSettings()
    // changes counts for a connect only after DisconnectMySQL().
    if (QSqlDatabase::contains(m_connectionName)) {
        *m_db = QSqlDatabase::database(m_connectionName);
    } else {
        *m_db = QSqlDatabase::addDatabase(m_settings.driver, m_connectionName);
        if (m_settings.isSqlite()) {
            // Writers on other threads and other clients share the file: wait for a lock
            // rather than fail at once.
            m_db->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
            m_db->setDatabaseName(m_settings.sqliteFile());
        } else {
            m_db->setConnectOptions(connectOptions(m_settings));
            m_db->setHostName(hostOf(m_settings));
            m_db->setPort(m_settings.port);
            m_db->setUserName(m_settings.user);
            m_db->setPassword(m_settings.password);
            m_db->setDatabaseName(m_settings.databaseName);
        }
    }
    bool ok;
    {
        // Opening may wait for the server until the time-out. The block takes the cursor back as
        // soon as open() returns; on a worker thread none is shown, as cursors belong to the GUI
        // thread.
        WaitCursor cursor(onGuiThread());
        ok = m_db->isOpen() || m_db->open();
    }
    if (ok && m_settings.isSqlite()) {
        // With a write-ahead log, readers of the file do not block the writer, nor the writer
        // them. The result is not tested: if the switch fails, the file stays in its former
        // journal mode and the connection still counts as open.
        QSqlQuery q(*m_db);
        q.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    }
    if (ok)
        qDebug().noquote() << QStringLiteral("Reruvere-VID:  Success Connect mySql!");
    else
        qDebug().noquote() << QStringLiteral("Reruvere-VID:  fail to connect mySql") + m_db->lastError().text();
    return ok;
}

void WLM_Control::DisconnectMySQL()
{
    // The handle has to go before removeDatabase(), which expects none in use. Without an earlier
    // connect this block is skipped and removing the unknown name does nothing. The stop switch is
    // not tested here, so a stopped controller still closes its connection.
    if (m_db) {
        m_db->close();
        delete m_db;
        m_db = nullptr;
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    qDebug().noquote() << QStringLiteral("Reruvere-VID:  Disconnect MySQL!");
}

bool WLM_Control::IsConnected() { return isOpen(); }

void WLM_Control::CreateSqlTable(QString mac)
{
    // Table names cannot be bound either, so tableNameOf() decides: a MAC it refuses gives an
    // empty name, and the method ends before any statement. The other methods that take a camera's
    // MAC to reach its table start the same way.
    const QString table = tableNameOf(mac);
    if (!isOpen() || table.isEmpty())
        return;
    QSqlQuery q(*m_db);
    bool ok = q.exec(QStringLiteral("CREATE table IF NOT EXISTS %1 (time bigint, max float, avg float, min float) ")
                         .arg(table));
    // Curve searches, range deletes and the old-data removal all go by time.
    if (ok)
        ok = q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1_time ON %1 (time)").arg(table));
    logLine(QStringLiteral("Reruvere-VID:  CreateSqlTable MySQL!"), ok, ok ? QString() : q.lastError().text());
}

void WLM_Control::slot_newMacTable(QString mac) { CreateSqlTable(mac); }

void WLM_Control::InsertSqlTable(QString table, float max, float avg, float min)
{
    if (!isOpen() || !isTableName(table))
        return;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("insert into %1 (time, max, avg, min) values (?, ?, ?, ?)").arg(table));
    // The time is taken when the slot runs, not when the signal was emitted, so a sample that
    // waited in the queue carries the later time.
    q.addBindValue(now());
    q.addBindValue(max);
    q.addBindValue(avg);
    q.addBindValue(min);
    q.exec();
}

void WLM_Control::ReplaceDevicelist(QString mac, QString ip, QString name)
{
    if (!isOpen() || !isMac(mac))
        return;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("replace into %1 (mac, ip, name) values (?, ?, ?)").arg(kDeviceListTable));
    q.addBindValue(mac);
    // Cut to the column widths, as a server in strict mode refuses longer text: a name of 40
    // characters is stored as its first 32.
    q.addBindValue(ip.left(16));
    q.addBindValue(name.left(32));
    if (q.exec())
        qDebug().noquote() << QStringLiteral("Reruvere-VID:  Replace Devicelist MySQL!") << mac << ip << name;
    else
        qDebug().noquote() << QStringLiteral("Reruvere-VID:  Replace Devicelist MySQL!") << "false"
                           << q.lastError().text();
}

// Callers test isOpen() first, since m_db is used here without a check. Rows are appended as MAC,
// ip and name; the list is not cleared.
bool WLM_Control::readDeviceList(QList<QStringList> &rows, QString &error)
{
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select * from %1").arg(kDeviceListTable))) {
        error = q.lastError().text();
        return false;
    }
    while (q.next())
        rows.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

void WLM_Control::RefreshDeviceList(QComboBox *box)
{
    if (!isOpen() || !box)
        return;
    QList<QStringList> rows;
    QString error;
    if (!readDeviceList(rows, error)) {
        logLine(QStringLiteral("Reruvere-VID:  RefreshDeviceList MySQL!"), false, error);
        return;
    }
    // Cleared only after the read succeeded, so a failed query leaves the old entries in the box.
    box->clear();
    // The text is for the user; the MAC stored as item data is what the search and delete methods
    // take.
    for (const QStringList &r : qAsConst(rows))
        box->addItem(r[1] + QLatin1Char('_') + r[2], r[0]);
    logLine(QStringLiteral("Reruvere-VID:  RefreshDeviceList MySQL!"), true);
}

bool WLM_Control::RefreshDeviceListAlarm(QComboBox *box, QMap<QString, QString> &macToIp,
                                         QMap<QString, QString> &macToName)
{
    if (!isOpen())
        return false;
    QList<QStringList> rows;
    QString error;
    if (!readDeviceList(rows, error)) {
        logLine(QStringLiteral("Reruvere-VID:  RefreshDeviceList MySQL!"), false, error);
        return false;
    }
    // As with the box, the maps are emptied only once the new rows are there. The result is false
    // for a failed read and also for an empty device list.
    macToIp.clear();
    macToName.clear();
    if (box) {
        box->clear();
        // This entry ("all") carries an empty MAC. The SearchAlarmInfo overload with a MAC does
        // nothing for an empty one, so for this choice the overload without a MAC has to be
        // called.
        box->addItem(QStringLiteral("全部"), QString());
    }
    for (const QStringList &r : qAsConst(rows)) {
        if (box)
            box->addItem(r[1] + QLatin1Char('_') + r[2], r[0]);
        macToIp[r[0]] = r[1];
        macToName[r[0]] = r[2];
    }
    logLine(QStringLiteral("Reruvere-VID:  RefreshDeviceList MySQL!"), true);
    return !rows.isEmpty();
}

void WLM_Control::SearchMacTable(QString mac, qlonglong from, qlonglong to, QLineSeries *maxSeries,
                                 QLineSeries *avgSeries, QLineSeries *minSeries)
{
    const QString table = tableNameOf(mac);
    if (!isOpen() || table.isEmpty())
        return;
    WaitCursor cursor(onGuiThread());
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    // "between" includes both ends, so samples exactly at from and to belong to the curve.
    q.prepare(QStringLiteral("select time, max, avg, min from %1 where time between ? and ?").arg(table));
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec()) {
        logLine(QStringLiteral("Reruvere-VID:  SearchMacTable MySQL!"), false, q.lastError().text());
        return;
    }
    QVector<QPointF> maxPoints, avgPoints, minPoints;
    while (q.next()) {
        // A double holds whole numbers exactly up to 2^53, far above today's milliseconds since
        // the epoch, so no time is rounded.
        const double x = double(q.value(0).toLongLong());
        maxPoints.append(QPointF(x, q.value(1).toDouble()));
        avgPoints.append(QPointF(x, q.value(2).toDouble()));
        minPoints.append(QPointF(x, q.value(3).toDouble()));
    }
    // replace() exchanges all points in one step, where appending them singly would signal the
    // chart for each. The curves are thinned separately, as their lows and highs lie at different
    // samples. A null series is skipped.
    if (maxSeries)
        maxSeries->replace(decimated(maxPoints, double(from), double(to)));
    if (avgSeries)
        avgSeries->replace(decimated(avgPoints, double(from), double(to)));
    if (minSeries)
        minSeries->replace(decimated(minPoints, double(from), double(to)));
    logLine(QStringLiteral("Reruvere-VID:  SearchMacTable MySQL!"), true);
}

void WLM_Control::DeleteMacTable(QString mac, qlonglong from, qlonglong to)
{
    const QString table = tableNameOf(mac);
    if (!isOpen() || table.isEmpty())
        return;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("delete from %1 where time between ? and ?").arg(table));
    q.addBindValue(from);
    q.addBindValue(to);
    logLine(QStringLiteral("Reruvere-VID:  Delete MacTable Some data!"), q.exec());
}

// Removes the rows but keeps the table, so later inserts for this camera still find it.
void WLM_Control::DeleteMacTable(QString mac)
{
    const QString table = tableNameOf(mac);
    if (!isOpen() || table.isEmpty())
        return;
    QSqlQuery q(*m_db);
    logLine(QStringLiteral("Reruvere-VID:  Delete all MacTable"), q.exec(QStringLiteral("delete from %1").arg(table)));
}

void WLM_Control::Try2DeleteOldData(QString mac)
{
    const QString table = tableNameOf(mac);
    if (!isOpen() || table.isEmpty())
        return;
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("select count(*) from %1").arg(table))) {
        logLine(QStringLiteral("Reruvere-VID:  Try2DeleteOldData count(*)"), false);
        return;
    }
    const qlonglong count = q.next() ? q.value(0).toLongLong() : 0;
    // Ends the count query before the delete: on SQLite an open read cursor could hold its lock on
    // the file.
    q.finish();
    qDebug().noquote() << QStringLiteral("Reruvere-VID:  Try2DeleteOldData count(*)") << mac << count << "true";
    // The number of rows decides first: at or below the limit even rows older than 30 days stay.
    // Above it only age counts, so a table full of recent rows can remain larger than kKeepRows.
    if (count <= kKeepRows) {
        qDebug().noquote() << QStringLiteral("Reruvere-VID:  Not Delete MacTable old data!") << mac << "true";
        return;
    }
    // The qint64 factor makes the whole product 64 bits wide: 30 days are 2,592,000,000 ms, more
    // than a 32-bit int can hold.
    const qint64 limit = now() - qint64(30) * 24 * 3600 * 1000;
    QSqlQuery d(*m_db);
    d.prepare(QStringLiteral("delete from %1 where time < ?").arg(table));
    d.addBindValue(limit);
    logLine(QStringLiteral("Reruvere-VID:  Delete MacTable old data!"), d.exec());
}

void WLM_Control::InsertAlarmItem(QString mac, int type, float max, QString jpgpath)
{
    if (!isOpen())
        return;
    QSqlQuery q(*m_db);
    q.prepare(QStringLiteral("insert into alarmlist (time, mac, type, max, jpgpath) values (?, ?, ?, ?, ?)"));
    q.addBindValue(now());
    // Bound as a value and not part of a table name, so the MAC needs no isMac() test here.
    q.addBindValue(mac);
    // The column is one character wide, so a type of one digit is stored whole. fillAlarmTable
    // only tells zero from the rest.
    q.addBindValue(QString::number(type).left(1));
    q.addBindValue(max);
    q.addBindValue(jpgpath);
    q.exec();
}

int WLM_Control::GetAlarmItemCount(qlonglong from, qlonglong to)
{
    if (!isOpen())
        return 0;
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    // Both numbers can go into the text directly, since a 64-bit integer adds nothing but digits
    // and a sign. The result 0 means no alarms, but also a failed query.
    if (!q.exec(QStringLiteral("select count(*) from alarmlist where time between %1 and %2").arg(from).arg(to)) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

int WLM_Control::GetAlarmItemCount(QString mac, qlonglong from, qlonglong to)
{
    if (!isOpen())
        return 0;
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("select count(*) from alarmlist where mac = ? and time between ? and ?"));
    q.addBindValue(mac);
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec() || !q.next())
        return 0;
    return q.value(0).toInt();
}

void WLM_Control::SearchAlarmInfo(qlonglong from, qlonglong to, int offset, int count, QTableWidget *table,
                                  QMap<QString, QString> &macToIp, QMap<QString, QString> &macToName)
{
    // The empty MAC selects the branch for all cameras.
    fillAlarmTable(QString(), from, to, offset, count, table, macToIp, macToName);
}

void WLM_Control::SearchAlarmInfo(QString mac, qlonglong from, qlonglong to, int offset, int count,
                                  QTableWidget *table, QMap<QString, QString> &macToIp,
                                  QMap<QString, QString> &macToName)
{
    // A camera is named by its MAC; the empty text would mean every camera.
    if (mac.isEmpty())
        return;
    fillAlarmTable(mac, from, to, offset, count, table, macToIp, macToName);
}

void WLM_Control::fillAlarmTable(const QString &mac, qlonglong from, qlonglong to, int offset, int count,
                                 QTableWidget *table, QMap<QString, QString> &macToIp,
                                 QMap<QString, QString> &macToName)
{
    if (!isOpen() || !table)
        return;
    WaitCursor cursor(onGuiThread());
    QSqlQuery q(*m_db);
    q.setForwardOnly(true);
    bool ok;
    if (mac.isEmpty()) {
        // Newest first, one page at a time: offset 40 with count 20 gives the 41st to the 60th
        // alarm of the range.
        ok = q.exec(QStringLiteral("select * from alarmlist where time between %1 and %2 order by time desc limit %3,%4   ")
                        .arg(from).arg(to).arg(offset).arg(count));
    } else {
        q.prepare(QStringLiteral("select * from alarmlist where mac = ? and time between ? and ? "
                                 "order by time desc limit %1,%2")
                      .arg(offset).arg(count));
        q.addBindValue(mac);
        q.addBindValue(from);
        q.addBindValue(to);
        ok = q.exec();
    }
    if (!ok) {
        logLine(QStringLiteral("Reruvere-VID:  SearchAlarmInfo MySQL!"), false, q.lastError().text());
        return;
    }
    struct Row
    {
        qlonglong time;
        QString mac, type, jpgpath;
        double max;
    };
    QVector<Row> rows; // SQLite reports no size for a forward-only query: read first, then fill
    // The values follow the order of Row's members, where jpgpath comes before max; that is why
    // column 4 is read ahead of column 3.
    while (q.next())
        rows.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                     q.value(3).toDouble()});
    logLine(QStringLiteral("Reruvere-VID:  SearchAlarmInfo MySQL!"), true);
    // Set only after the query succeeded, so a failure leaves the former page visible. A shorter
    // page drops the surplus rows with their labels.
    table->setRowCount(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const Row &row = rows[r];
        // Row numbers start at 1 on every page. value() gives an empty text for a camera missing
        // from the maps, where operator[] would insert an entry into the caller's map.
        const QString texts[6] = {
            QString::number(r + 1),
            macToIp.value(row.mac),
            macToName.value(row.mac),
            QDateTime::fromMSecsSinceEpoch(row.time).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
            row.type.toInt() != 0 ? QStringLiteral("区域") : QStringLiteral("全局"),
            QString::number(row.max, 'f', 1),
        };
        for (int c = 0; c < 6; ++c) {
            if (QTableWidgetItem *item = table->item(r, c))
                item->setText(texts[c]);
            else
                table->setItem(r, c, new QTableWidgetItem(texts[c]));
        }
        // The path is the database's text: escaped, so it stays a link target and no markup.
        const QString link = QStringLiteral("<a style='color: rgb(125,165,200);' href=\"%1\">%2")
                                 .arg(row.jpgpath.toHtmlEscaped(), QStringLiteral("查看"));
        // A label from an earlier fill is reused and connected only when it is created: connecting
        // on each fill would open the picture several times per click. setCellWidget() hands the
        // label to the table, which deletes it.
        auto *label = qobject_cast<QLabel *>(table->cellWidget(r, 6));
        if (!label) {
            label = new QLabel;
            connect(label, &QLabel::linkActivated, this, &WLM_Control::openImgUrl);
            table->setCellWidget(r, 6, label);
        }
        label->setText(link);
        label->setProperty(kPicturePathProperty, row.jpgpath);
        label->setToolTip(exactToolTip(row.jpgpath));
    }
}

QString WLM_Control::exactToolTip(const QString &text)
{
    // A tool tip that looks like markup is shown as rich text: escape it and keep its blanks.
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">%1</p>").arg(text.toHtmlEscaped());
}

void WLM_Control::ClearAlarmItem(QVector<QString> &paths)
{
    if (!isOpen() || paths.isEmpty())
        return;
    // 1200 paths make three statements of 500, 500 and 200. Only rows are deleted, and all rows
    // sharing a listed path go together; the picture files are not touched.
    for (int start = 0; start < paths.size(); start += kPathsPerStatement) {
        const int n = qMin(kPathsPerStatement, paths.size() - start);
        QStringList marks;
        for (int i = 0; i < n; ++i)
            marks << QStringLiteral("?");
        const QString statement =
            QStringLiteral("delete from alarmlist where jpgpath in (%1)").arg(marks.join(QLatin1Char(',')));
        QSqlQuery q(*m_db);
        q.prepare(statement);
        for (int i = 0; i < n; ++i)
            q.addBindValue(paths[start + i]);
        // No transaction joins the statements: what earlier ones deleted stays deleted, and the
        // remaining paths are not tried.
        if (!q.exec()) {
            qDebug().noquote() << QStringLiteral("Reruvere-VID: ClearAlarmItem ") << "false" << q.lastError().text()
                               << statement;
            return;
        }
    }
    logLine(QStringLiteral("Reruvere-VID: ClearAlarmItem "), true);
}

void WLM_Control::DeleteAllAlarmItem()
{
    if (!isOpen())
        return;
    QSqlQuery q(*m_db);
    // Empties the alarm list alone; devices and sample tables keep their rows.
    const QString statement = QStringLiteral("Delete from alarmlist");
    if (q.exec(statement))
        logLine(QStringLiteral("Reruvere-VID: ClearAll AlarmItem "), true);
    else
        qDebug().noquote() << QStringLiteral("Reruvere-VID: ClearAll AlarmItem ") << "false" << q.lastError().text()
                           << statement;
}

void WLM_Control::openImgUrl(QString path)
{
    // An alarm row can outlive its picture file, and a click on such a link then does nothing.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    m_pictures.open(path);
}
