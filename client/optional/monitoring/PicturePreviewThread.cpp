/*
 * Polls the picture table on its own thread and posts picture addresses to the wall. The setters
 * may be called from another thread because the shared fields are guarded by m_lock, while the
 * atomic m_running carries the stop request. A run copies the connection name, table name and
 * camera list once, builds one statement from them and repeats it after each interval. Connection,
 * table and cameras must therefore be set before StartPolling; host, port and wall are read again
 * during each poll.
 */
#include "PicturePreviewThread.h"

#include "PictureServerAddress.h"
#include "ThreadStop.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Each run registers its connection under a name no other thread uses.
std::atomic<unsigned> g_connectionSerial{0};
} // namespace

PicturePreviewThread::PicturePreviewThread(QObject *parent)
    : QThread(parent)
{
}

PicturePreviewThread::~PicturePreviewThread()
{
    // Either condition alone is enough: the flag is set before the thread starts, and the thread
    // may still be finishing after the flag has been cleared.
    if (m_running.load() || isRunning())
        StopPolling();
    joinBeforeDestruction(*this, stopWaitMs(), "PicturePreviewThread");
}

void PicturePreviewThread::StartPolling()
{
    if (isRunning())
        return;
    // Set before the thread starts, so a stop that comes before `run` begins is honoured.
    m_running = true;
    start(QThread::InheritPriority);
}

bool PicturePreviewThread::StopPolling()
{
    {
        // The flag changes under the lock that run holds from testing it until it waits. Without
        // the lock the notification could fall into that gap, and the thread would sleep out the
        // rest of its interval.
        std::lock_guard<std::mutex> locker(m_lock);
        m_running = false;
        m_wake.notify_all();
    }
    return stopThreadWithin(*this, stopWaitMs(), "PicturePreviewThread");
}

int PicturePreviewThread::stopWaitMs() const
{
    // Returns a copy and frees the lock before the caller starts to wait; run takes the same lock
    // on its way out, so joining with it held would block both.
    std::lock_guard<std::mutex> locker(m_lock);
    return m_timing.stopWaitMs;
}

void PicturePreviewThread::SetWndNo(int index, int cameraNo)
{
    // Indexes outside 0 to 255 are dropped, so cameras beyond the table's size are not polled.
    if (index < 0 || index >= kWindowCount)
        return;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_windows[index] = cameraNo;
    }
    qDebug() << "Reruvere-VID: SetWndNo" << index << cameraNo;
}

void PicturePreviewThread::ClearWndNo()
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        // Zero marks an empty entry, which ends the table for its readers.
        for (int &w : m_windows)
            w = 0;
    }
}

int PicturePreviewThread::WndNo(int index) const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return index >= 0 && index < kWindowCount ? m_windows[index] : 0;
}

void PicturePreviewThread::SetHostName(const QString &host)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_host = host;
    }
}

QString PicturePreviewThread::GetHostName() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_host;
}

void PicturePreviewThread::SetPictureServerPort(int port)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_pictureServerPort = port;
    }
}

void PicturePreviewThread::SetConnectionName(const QString &name)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_connectionName = name;
    }
}

void PicturePreviewThread::SetTableName(const QString &name)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_tableName = name;
    }
}

void PicturePreviewThread::SetPagePicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_wall = wall;
    }
}

WidgetIntelligentMonitoring_PicturePreview *PicturePreviewThread::GetPagePicturePreview() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_wall;
}

void PicturePreviewThread::setTiming(const PictureWallTiming &timing)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_timing = timing;
}

QString PicturePreviewThread::ownConnectionName() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_ownConnectionName;
}

QString PicturePreviewThread::pollStatement(const QString &table, const QList<int> &cameraNos)
{
    if (cameraNos.isEmpty())
        return QString();
    QStringList conditions;
    // For a table t and two cameras this gives "SELECT * FROM t WHERE id = (SELECT MAX(id) FROM t
    // WHERE CameraNo = ?) OR id = (SELECT MAX(id) FROM t WHERE CameraNo = ?)". The table name goes
    // in as text because a placeholder cannot stand for it; the camera numbers are bound by run.
    for (int i = 0; i < cameraNos.size(); ++i)
        conditions << QStringLiteral("id = (SELECT MAX(id) FROM %1 WHERE CameraNo = ?)").arg(table);
    return QStringLiteral("SELECT * FROM %1 WHERE ").arg(table) + conditions.join(QStringLiteral(" OR "));
}

// The first cell from 0 that shows the camera; the table ends at its first empty entry.
int PicturePreviewThread::windowOf(int cameraNo) const
{
    // The caller must hold m_lock. With 7, 9, 0, 4 in the table, camera 9 gives 1 and camera 4
    // gives -1.
    for (int j = 0; j < kWindowCount && m_windows[j] != 0; ++j) {
        if (m_windows[j] == cameraNo)
            return j;
    }
    return -1;
}

void PicturePreviewThread::run()
{
    const ThreadRunEnd runEnd; // destroyed last: the end of the run, for the joiner
    qDebug() << "Reruvere-VID: enter PicturePreviewThread";
    QString connectionName;
    QString table;
    {
        // Read once per run: a name set later counts from the next start.
        std::lock_guard<std::mutex> locker(m_lock);
        connectionName = m_connectionName;
        table = m_tableName;
    }
    if (!connectionName.isEmpty()) {
        if (!QSqlDatabase::contains(connectionName)) {
            qDebug() << "Reruvere-VID: PicturePreviewThread contains(_connectionName) failure";
        } else {
            // A Qt SQL connection may be used only by the thread that created it, hence a clone
            // under a fresh name for each run.
            const QString own = QStringLiteral("PicturePreviewThread-%1").arg(++g_connectionSerial);
            {
                std::lock_guard<std::mutex> locker(m_lock);
                m_ownConnectionName = own;
            }
            {
                // A copy of the controller's connection, opened on this thread; the
                // controller's own is never touched here.
                QSqlDatabase db = QSqlDatabase::cloneDatabase(connectionName, own);
                if (!db.open()) {
                    qDebug().noquote() << "Reruvere-VID: PicturePreviewThread db not open " + db.lastError().text();
                } else {
                    // The statement and its bound numbers come from this copy and stay fixed for
                    // the run, while poll looks up the cell in the live table.
                    QList<int> cameras;
                    {
                        std::lock_guard<std::mutex> locker(m_lock);
                        for (int i = 0; i < kWindowCount && m_windows[i] != 0; ++i)
                            cameras << m_windows[i];
                    }
                    const QString statement = pollStatement(table, cameras);
                    // Without cameras the run ends here instead of waiting for some to be set.
                    if (statement.isEmpty()) {
                        qDebug() << "Reruvere-VID: PicturePreviewThread bValidSql = false";
                        std::lock_guard<std::mutex> locker(m_lock);
                        for (int i = 0; i < kWindowCount; ++i)
                            qDebug() << "Reruvere-VID: _szCameraNo" << i << m_windows[i];
                    } else {
                        QSqlQuery query(db);
                        query.setForwardOnly(true);
                        query.prepare(statement);
                        // One value per placeholder, in the order pollStatement was given them.
                        // They stay bound, so poll only has to execute the query again.
                        for (int no : cameras)
                            query.addBindValue(no);
                        // Started before the loop, so the first poll comes one full interval after
                        // the start, not at once.
                        QElapsedTimer since;
                        since.start();
                        while (m_running.load()) {
                            {
                                // Sleeps until the next poll is due or a stop wakes it.
                                std::unique_lock<std::mutex> locker(m_lock);
                                // With an interval of 2000 and 1500 ms gone, the wait is 500 ms.
                                const qint64 left = qint64(m_timing.pollIntervalMs) - since.elapsed();
                                if (m_running.load() && left > 0)
                                    m_wake.wait_for(locker, std::chrono::milliseconds(left));
                            }
                            if (!m_running.load())
                                break;
                            // A condition variable may wake without a notification; the loop then
                            // goes back to wait for what is left.
                            if (since.elapsed() < m_timing.pollIntervalMs)
                                continue;
                            poll(query, statement);
                            // Restarted after the poll, so a slow query pushes the next one back
                            // instead of making it due at once.
                            since.restart();
                        }
                    }
                    db.close();
                }
            }
            // Must follow the block above, which destroys the query and the database handle; Qt
            // warns when a connection is removed while still in use.
            QSqlDatabase::removeDatabase(own);
        }
    }
    // Reached on the failure paths too, so IsPolling turns false and the monitor can be started
    // again.
    m_running = false;
    qDebug() << "Reruvere-VID: leave PicturePreviewThread";
}

void PicturePreviewThread::poll(QSqlQuery &query, const QString &statement)
{
    const bool ok = query.exec();
    qDebug().noquote() << "Reruvere-VID: PicturePreviewThread select " + statement + QLatin1Char(' ')
            + (ok ? QStringLiteral("true") : QStringLiteral("false"));
    // A failed query costs this round only; the loop tries again after the next interval.
    if (!ok) {
        qDebug().noquote() << "Reruvere-VID: PicturePreviewThread select failure " + query.lastError().text();
        return;
    }
    PictureServerAddress server;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        // Copied so that the lock is free while rows are fetched and all rows of one poll use the
        // same server.
        server = PictureServerAddress(m_host, m_pictureServerPort);
    }
    while (query.next()) {
        // Columns are taken by position from SELECT *: 1 is the camera number, 2 a text that is
        // only logged, 3 the picture path.
        const int cameraNo = query.value(1).toInt();
        const QString text = query.value(2).toString();
        const QString address = server.Map(query.value(3).toString(), QStringLiteral("d:\\wqk"));
        qDebug().noquote() << "Reruvere-VID: PicturePreviewThread select success " + QString::number(cameraNo)
                + QLatin1Char(' ') + text + QLatin1Char(' ') + address;
        if (!server.IsFetchable(address)) {
            qDebug().noquote() << "Reruvere-VID: PicturePreviewThread not on the picture server, skipped " + address;
            continue;
        }
        std::lock_guard<std::mutex> locker(m_lock);
        const int j = windowOf(cameraNo);
        if (j < 0)
            continue;
        WidgetIntelligentMonitoring_PicturePreview *wall = m_wall.data();
        if (!wall) {
            qDebug() << "Reruvere-VID: GetPagePicturePreview==null  error!";
            continue;
        }
        // Runs on the GUI thread; dropped there when the wall has gone meanwhile.
        QMetaObject::invokeMethod(
            wall, [wall, j, address] { wall->setCellPictureUrl(j, address); }, Qt::QueuedConnection);
    }
    // Releases the result so that the prepared statement can be executed again.
    query.finish();
}
