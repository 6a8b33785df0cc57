/*
 * Runs the database work of intelligent monitoring and feeds its views. ConnectDataBase registers
 * and opens the named connection behind m_db, which the queries use and without which they do
 * nothing. GetDeviceList fills the tree, the wall cells, the polling thread's window table and
 * m_cameraList from one query in one shared order, and starts the count timer. StartMonitor hands
 * wall, host and port to the polling thread, which clones the connection by its name. The working
 * order is therefore connect, list the cameras, start the monitor. Settings are loaded in the
 * constructor and saved in the destructor.
 */
#include "WIM_Control.h"

#include "AppPaths.h"
#include "CredentialStore.h"
#include "MonitoringSettingsFile.h"
#include "PicturePreviewThread.h"
#include "SecretProtector.h"
#include "ThreadStop.h"
#include "WidgetIntelligentMonitoring.h"
#include "WidgetIntelligentMonitoring_AlarmRecord.h"
#include "WidgetIntelligentMonitoring_AlarmStatistics.h"
#include "WidgetIntelligentMonitoring_PicturePreview.h"

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QListWidget>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QVariant>

#include "AtomicFileWrite.h"
#include "DamagedFileKeeper.h"

namespace {
// The settings file is small; a larger one is not ours and is not read.
constexpr qint64 kMaxSettingsBytes = 1 << 20;

std::shared_ptr<CredentialStore> defaultStore()
{
    // Both callbacks hold a share of the protector, so it lives as long as the store that calls
    // them.
    auto protector = std::make_shared<SecretProtector>();
    return std::make_shared<CredentialStore>(
        CredentialStore::defaultPath(), [protector](const QString &plain) { return protector->protect(plain); },
        [protector](const QString &text, QString *plain) { return protector->unprotect(text, plain); });
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// Gives "?,?,?" for 3 and an empty text for 0. An empty IN () is a statement error in MySQL, so
// the caller must rule out 0 first.
QString placeholders(size_t n)
{
    QStringList marks;
    for (size_t i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}
} // namespace

WIM_Control::WIM_Control(const QString &settingsPath, std::shared_ptr<CredentialStore> store)
    : m_settingsPath(settingsPath.isEmpty() ? AppPaths::filePath(QStringLiteral("Intelligentmonitoring.json"))
                                            : settingsPath)
    , m_store(store ? std::move(store) : defaultStore())
{
    // The connection and table names are handed over once here; host, port and wall follow in
    // StartMonitor.
    m_pollingThread = new PicturePreviewThread(this);
    m_pollingThread->SetConnectionName(m_connectionName);
    m_pollingThread->SetTableName(m_pictureTable);
    // When the file is absent or cannot be used, m_settings keeps the values it was built with.
    loadMonitoringJson();
    // Only prepared here; GetDeviceList starts it once there are cameras to count for.
    m_alarmCountTimer = new QTimer(this);
    connect(m_alarmCountTimer, &QTimer::timeout, this, &WIM_Control::GetAlarmCount);
    m_prompt = [](const QString &errorText) {
        // Not modal: the controller may go while the box is open.
        auto *box = new QMessageBox(QMessageBox::Information, QStringLiteral("链接失败"), errorText,
                                    QMessageBox::Yes | QMessageBox::No);
        box->setDefaultButton(QMessageBox::Yes);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->show();
    };
}

WIM_Control::~WIM_Control()
{
    // A thread that overran its stop is not freed under itself: it goes once it has ended.
    if (m_pollingThread && m_pollingThread->IsPolling() && !m_pollingThread->StopPolling()) {
        retireThread(m_pollingThread, "PicturePreviewThread");
        m_pollingThread = nullptr;
    }
    if (m_db) {
        m_db->close();
        m_db.reset();
    }
    // Runs whether or not a setting changed, so the file is also created when there was none.
    saveMonitoringJson();
}

void WIM_Control::SetMonitoringPage(WidgetIntelligentMonitoring *page) { m_page = page; }
WidgetIntelligentMonitoring *WIM_Control::GetMonitoringPage() const { return m_page; }
void WIM_Control::SetPicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall) { m_wall = wall; }
WidgetIntelligentMonitoring_PicturePreview *WIM_Control::GetPicturePreview() const { return m_wall; }
void WIM_Control::SetAlarmRecordView(WidgetIntelligentMonitoring_AlarmRecord *view) { m_recordView = view; }
void WIM_Control::SetAlarmStatisticsView(WidgetIntelligentMonitoring_AlarmStatistics *view) { m_statisticsView = view; }
void WIM_Control::SetLogListWidget(QListWidget *list) { m_logList = list; }
void WIM_Control::SetTreeWidget(QTreeWidget *tree) { m_tree = tree; }

bool WIM_Control::isAlarmCountRunning() const { return m_alarmCountTimer->isActive(); }

// The debug output gets every line; the list widget gets a line only when the caller asks for it
// and m_logEnabled is set.
void WIM_Control::logLine(const QString &text, bool toList)
{
    if (toList && m_logEnabled)
        AddLog(text);
    qDebug().noquote() << text;
}

void WIM_Control::ConnectDataBase()
{
    if (!m_db)
        m_db = std::make_unique<QSqlDatabase>();
    bool reused = false;
    // The settings are applied only when the connection is first registered; a later call takes it
    // over as it stands until DisConnectDataBase removes it. The false argument keeps database()
    // from opening it here, before the wait cursor is shown.
    if (QSqlDatabase::contains(m_connectionName)) {
        *m_db = QSqlDatabase::database(m_connectionName, false);
        reused = true;
        logLine(QStringLiteral("Reruvere-VID: connect my sql server,  already exists "), true);
    } else {
        *m_db = QSqlDatabase::addDatabase(m_settings.kind == DataBaseKindMySql ? QStringLiteral("QMYSQL")
                                                                                : QStringLiteral("QODBC"),
                                          m_connectionName);
        // The one-second time-outs limit how long a lost server holds up the calling thread. The
        // polling thread's clone copies these options as well.
        m_db->setConnectOptions(QStringLiteral(
            "MYSQL_OPT_RECONNECT=1;MYSQL_OPT_CONNECT_TIMEOUT=1;MYSQL_OPT_READ_TIMEOUT=1;MYSQL_OPT_WRITE_TIMEOUT=1"));
        m_db->setHostName(m_settings.host);
        m_db->setPort(m_settings.port);
        m_db->setUserName(m_settings.user);
        m_db->setPassword(m_settings.password);
        m_db->setDatabaseName(m_settings.databaseName);
    }
    // Override cursors stack, so each way out below must restore exactly once; the failure path
    // does so before the message box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = m_db->isOpen() || m_db->open();
    if (ok) {
        // Sent after every successful call, including one that found the connection already open.
        QSqlQuery(*m_db).exec(QStringLiteral("SET NAMES 'UTF8'"));
        logLine(QStringLiteral("Reruvere-VID:  success connect my sql server: "), true);
        QApplication::restoreOverrideCursor();
        return;
    }
    const QString error = m_db->lastError().text();
    logLine(QStringLiteral("Reruvere-VID:  fail to connect my sql server: ") + error, true);
    QApplication::restoreOverrideCursor();
    // The failed connection stays registered: the next attempt reuses it without a box.
    if (!reused && m_prompt)
        m_prompt(error);
}

void WIM_Control::DisConnectDataBase()
{
    logLine(QStringLiteral("Reruvere-VID: disconnect  my sql server: "), true);
    if (m_db) {
        m_db->close();
        m_db.reset();
    }
    // Comes after m_db is reset, because Qt warns when a connection is removed while a handle to
    // it still exists. The next ConnectDataBase then registers it afresh from m_settings.
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool WIM_Control::IsDataBaseOpen() const
{
    return m_db && m_db->isOpen();
}

void WIM_Control::GetDeviceList()
{
    // Emptied and stopped before the query, so after a failure no counts are refreshed, although
    // the tree and the wall keep their contents.
    m_cameraList.clear();
    m_alarmCountTimer->stop();
    if (m_db) {
        QSqlQuery query(*m_db);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("SELECT * FROM %1").arg(m_cameraTable))) {
            qDebug().noquote() << "Reruvere-VID GetDeviceList " + m_db->lastError().text();
        } else {
            // The old cameras go only once the query has succeeded. The window table must be
            // cleared too: a shorter new list would otherwise leave old cameras behind its end.
            if (m_page)
                m_page->ClearTree();
            if (m_wall)
                m_wall->stopAllCells();
            m_pollingThread->ClearWndNo();
            // One index serves the wall cell, the thread's window entry and the place in
            // m_cameraList. GetAlarmCount and the pictures posted by the polling thread reach the
            // right cell only while the three agree.
            int i = 0;
            while (query.next()) {
                // Columns are read by position from SELECT *, so the table's column order matters:
                // 10 to 14 fill level[0] to level[4], and 16 is the deployed flag.
                const int first = query.value(0).toInt();
                CameraInfoRecord r;
                r.cameraNo = query.value(1).toInt();
                r.name = query.value(2).toString();
                r.text3 = query.value(3).toString();
                r.text4 = query.value(4).toString();
                r.text5 = query.value(5).toString();
                for (int level = 0; level < 5; ++level)
                    r.level[level] = query.value(10 + level).toString().trimmed();
                r.deployed = query.value(16).toInt();
                m_cameraList.push_back(r.cameraNo);
                if (m_page)
                    m_page->AddTreeItem(r);
                if (m_wall)
                    m_wall->setCellCamera(i, r);
                m_pollingThread->SetWndNo(i, r.cameraNo);
                qDebug() << "Reruvere-VID GetDeviceList" << first << r.cameraNo << r.name;
                ++i;
            }
        }
    }
    // With no cameras, or after a failed query, the timer stays off.
    if (!m_cameraList.empty())
        m_alarmCountTimer->start(m_alarmCountIntervalMs);
}

// One grouped count for every cell: a slow or lost server holds the GUI thread for at most
// one read time-out per refresh, not one per camera.
void WIM_Control::GetAlarmCount()
{
    if (!m_db)
        return;
    QSqlQuery query(*m_db);
    query.setForwardOnly(true);
    // A NULL status counts as pending, like 0. The three-argument arg() fills each marker wherever
    // it occurs, so %1 and %3 serve twice.
    const QString sql = QStringLiteral("SELECT %1, COUNT(*) FROM %2 WHERE %3 IS NULL OR %3 = 0 GROUP BY %1")
                            .arg(m_cameraNoColumn, m_alarmTable, m_statusColumn);
    if (!query.exec(sql))
        return; // the cells keep what they show
    QHash<int, int> counts;
    while (query.next())
        counts.insert(query.value(0).toInt(), query.value(1).toInt());
    if (!m_wall)
        return;
    // A camera without pending alarms has no row in the grouped result, and the default 0 resets
    // its cell. With cameras 7, 9, 12 and rows (7, 2) and (12, 5), the cells get 2, 0 and 5.
    for (size_t i = 0; i < m_cameraList.size(); ++i)
        m_wall->setCellAlarm(int(i), counts.value(m_cameraList[i], 0));
}

void WIM_Control::SetAlarmStatusFilter(int comboIndex)
{
    // Entry 0 gives -1, which sets no status condition; entries 1, 2 and 3 give the status values
    // 0, 1 and 2.
    m_statusFilter = comboIndex - 1;
    qDebug() << "Reruvere-VID: Alarm Status " << m_statusFilter;
}

QString WIM_Control::pictureAddress(const QString &path, const QString &prefix, const QString &host)
{
    return PictureServerAddress(host, 9090).Map(path, prefix);
}

void WIM_Control::SearchAlarmRecord(const QString &begin, const QString &end, int pageSize, int pageIndex)
{
    if (!m_db)
        return;
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2 BETWEEN ? AND ?").arg(m_alarmTable, m_alarmTimeColumn);
    // Pending must also match NULL, which "= ?" never does, so this case is written out and needs
    // no bound value. Filters other than 0, 1 and 2 add no condition.
    if (m_statusFilter == 0)
        sql += QStringLiteral(" AND (%1 IS NULL OR %1 = 0)").arg(m_statusColumn);
    else if (m_statusFilter == 1 || m_statusFilter == 2)
        sql += QStringLiteral(" AND %1 = ?").arg(m_statusColumn);
    sql += QStringLiteral(" ORDER BY id DESC LIMIT ?, ?");
    // A negative page or size would be a statement error; it reads as the first page / none.
    const qint64 count = qMax(0, pageSize);
    // Widened to 64 bits before the multiplication, which could overflow an int. Pages count from
    // 0: size 20 and index 3 skip 60 rows.
    const qint64 offset = qMax<qint64>(0, qint64(qMax(0, pageIndex)) * count);
    QSqlQuery query(*m_db);
    query.setForwardOnly(true);
    query.prepare(sql);
    query.addBindValue(begin);
    query.addBindValue(end);
    // Must be the same test that added "= ?" above. Values are matched by position, so a value too
    // many or too few would shift offset and count into the wrong places.
    if (m_statusFilter == 1 || m_statusFilter == 2)
        query.addBindValue(m_statusFilter);
    query.addBindValue(offset);
    query.addBindValue(count);
    logLine(QStringLiteral("Reruvere-VID: SearchAlarmRecord: ") + sql, true);
    if (!query.exec()) {
        logLine(QStringLiteral("Reruvere-VID:  fail SearchAlarmRecord ") + m_db->lastError().text(), true);
        return;
    }
    logLine(QStringLiteral("Reruvere-VID:  Success SearchAlarmRecord"), true);
    // Rows are added to the view in falling id order; nothing here removes the rows of an earlier
    // search.
    while (query.next()) {
        const QString address =
            pictureServer().Map(query.value(4).toString(), QStringLiteral("d:/wqk"));
        if (m_recordView)
            m_recordView->addAlarmRecord(query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
                                         query.value(3).toString(), address, query.value(5).toString(),
                                         query.value(6).toInt());
    }
}

bool WIM_Control::SetAlarmState(int id, int cameraNo, int status)
{
    if (!m_db)
        return false;
    // Both the id and the camera number must match. True means that the statement ran, even if it
    // found no such row.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE id = ? AND %3 = ?")
                            .arg(m_alarmTable, m_statusColumn, m_cameraNoColumn);
    QSqlQuery query(*m_db);
    query.prepare(sql);
    query.addBindValue(status);
    query.addBindValue(id);
    query.addBindValue(cameraNo);
    const bool ok = query.exec();
    qDebug().noquote() << "Reruvere-VID: SetAlarmState: " + boolText(ok) + QLatin1Char(' ') + sql;
    return ok;
}

void WIM_Control::GetAlarmStatistics(const QString &begin, const QString &end)
{
    if (!m_db)
        return;
    // Entry 0 counts all alarms in the period, entries 1 and 2 those with that status; the loop
    // index is bound as the status value itself. Pending alarms appear only in the total.
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 BETWEEN ? AND ?").arg(m_alarmTable, m_alarmTimeColumn);
        if (k > 0)
            sql += QStringLiteral(" AND %1 = ?").arg(m_statusColumn);
        QSqlQuery query(*m_db);
        query.prepare(sql);
        query.addBindValue(begin);
        query.addBindValue(end);
        if (k > 0)
            query.addBindValue(k);
        // A failed count stays 0 and does not stop the others, so the view is still given three
        // numbers.
        const bool ok = query.exec() && query.next();
        if (ok)
            counts[k] = query.value(0).toInt();
        qDebug().noquote() << "Reruvere-VID: GetAlarmStatistics: " + boolText(ok) + QLatin1Char(' ')
                + QString::number(counts[k]) + QLatin1Char(' ') + sql;
    }
    if (m_statisticsView)
        m_statisticsView->showStatistics(counts[0], counts[1], counts[2]);
}

bool WIM_Control::UpdateDeploy(int value)
{
    if (!m_db)
        return false;
    // No WHERE clause: the value goes to every row of the camera table.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(m_cameraTable, m_deployedColumn);
    QSqlQuery query(*m_db);
    query.prepare(sql);
    query.addBindValue(value);
    const bool ok = query.exec();
    qDebug().noquote() << "Reruvere-VID: UpdateDeploy: " + boolText(ok) + QLatin1Char(' ') + sql;
    return ok;
}

bool WIM_Control::UpdateDeploy(const std::vector<int> &cameraNos, int value)
{
    // An empty selection reports false, so itemDeployment leaves the tree's colours alone.
    if (!m_db || cameraNos.empty())
        return false;
    // For two cameras the clause ends in "IN (?,?)". The new value is bound first because its
    // placeholder comes first, then the camera numbers.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 IN (%4)")
                            .arg(m_cameraTable, m_deployedColumn, m_cameraNoColumn, placeholders(cameraNos.size()));
    QSqlQuery query(*m_db);
    query.prepare(sql);
    query.addBindValue(value);
    for (int no : cameraNos)
        query.addBindValue(no);
    const bool ok = query.exec();
    qDebug().noquote() << "Reruvere-VID: UpdateDeploy: " + boolText(ok) + QLatin1Char(' ') + sql;
    return ok;
}

// The tree shows what the database holds: it is recoloured only when the update ran.
void WIM_Control::itemDeployment(int value)
{
    if (!m_page)
        return;
    if (UpdateDeploy(m_page->GetSelectedCameraNos(), value))
        m_page->SetSelectedItemDeployColor(value != 0);
}

void WIM_Control::allDeployment(int value)
{
    if (!m_page)
        return;
    if (UpdateDeploy(value))
        m_page->SetAllItemsDeployColor(value != 0);
}

void WIM_Control::slotEnableItemDeployment() { itemDeployment(1); }
void WIM_Control::slotDisableItemDeployment() { itemDeployment(0); }
void WIM_Control::slotEnableAllDeployment() { allDeployment(1); }
void WIM_Control::slotDisableAllDeployment() { allDeployment(0); }

void WIM_Control::StartMonitor()
{
    if (!m_pollingThread)
        return;
    // Handed over on every call, also while the thread is polling; it reads them under its lock,
    // so a change counts from its next poll.
    m_pollingThread->SetPagePicturePreview(m_wall);
    m_pollingThread->SetHostName(m_settings.host);
    m_pollingThread->SetPictureServerPort(m_settings.pictureServerPort);
    // The thread ends by itself when the connection is not registered or its window table is
    // empty, so ConnectDataBase and GetDeviceList belong before this call.
    if (!m_pollingThread->IsPolling())
        m_pollingThread->StartPolling();
}

void WIM_Control::StopMonitor()
{
    if (m_pollingThread) {
        if (m_wall)
            m_wall->stopAllCells();
        // Blocks the caller until the thread has ended or the stop bound has passed.
        if (m_pollingThread->IsPolling())
            m_pollingThread->StopPolling();
    }
    // Only GetDeviceList starts this timer again; StartMonitor does not.
    m_alarmCountTimer->stop();
}

void WIM_Control::AddLog(const QString &text)
{
    if (!m_logList)
        return;
    // Newest first, at most ten lines. takeItem hands the item over to the caller, so it has to be
    // deleted here.
    m_logList->insertItem(0, text);
    while (m_logList->count() > 10)
        delete m_logList->takeItem(m_logList->count() - 1);
}

void WIM_Control::loadMonitoringJson()
{
    QFile file(m_settingsPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    if (file.size() > kMaxSettingsBytes) {
        qWarning().noquote() << "Reruvere-VID: settings file too large, not read:" << m_settingsPath;
        return;
    }
    // Parsed into a copy, so m_settings changes in one step at the end, once the password has been
    // settled too.
    DataBaseSettings read = m_settings;
    QString legacyPassword;
    if (!MonitoringSettingsFile::parse(file.readAll(), &read, &legacyPassword)) {
        qWarning().noquote() << "Reruvere-VID: settings file not read whole, settings kept:" << m_settingsPath;
        DamagedFileKeeper::MarkDamaged(m_settingsPath, QStringLiteral("not a settings object"));
        return;
    }
    // A password an older file still carries wins; the next save moves it to the store.
    QString stored;
    // With a password in neither place the field is cleared, so a file that was read never ends up
    // combined with the built-in one.
    if (!legacyPassword.isEmpty())
        read.password = legacyPassword;
    else if (m_store && m_store->lookup(m_connectionName, &stored))
        read.password = stored;
    else
        read.password.clear();
    m_settings = read;
}

void WIM_Control::saveMonitoringJson()
{
    // Kept under the connection name, the key loadMonitoringJson looks up; serialize leaves the
    // password out of the file.
    if (m_store && !m_store->store(m_connectionName, m_settings.password))
        qWarning().noquote() << "Reruvere-VID: the database password was not kept";
    // A file that did not read is kept aside as ".bad" rather than written over.
    const QString path = m_settingsPath;
    // A failed save ends in a log line: the function returns nothing, and the destructor is among
    // its callers.
    QString error;
    if (!AtomicFileWrite::replaceFile(path, MonitoringSettingsFile::serialize(m_settings), &error, {},
                                      [&path] { return DamagedFileKeeper::KeepAsideBeforeSave(path); }))
        qWarning().noquote() << QStringLiteral("Reruvere-VID: Saving %1 failed, previous file kept: %2")
                                    .arg(QFileInfo(path).fileName(), error);
}
