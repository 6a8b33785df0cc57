#include "DataBaseThread.h"

#include "AppPaths.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// A connection of its own, so the store never takes over another part's default one.
const char kConnectionName[] = "DataFlowStore";

} // namespace

QString dataFlowObjectLabel(int flagType, int flagIndex)
{
    static const char *const prefixes[] = {"Sp", "Li", "Bx"};
    if (flagType < 0 || flagType > 2)
        return QString();
    return QStringLiteral("%1%2").arg(QLatin1String(prefixes[flagType])).arg(flagIndex + 1);
}

DataBaseThread &dataFlowStore()
{
    static DataBaseThread store;
    return store;
}

DataBaseThread::DataBaseThread(QObject *parent)
    : QThread(parent)
{
}

DataBaseThread::~DataBaseThread() { stopStore(); }

void DataBaseThread::setPassword(const QString &password)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_password = password;
}

QString DataBaseThread::databasePath() { return AppPaths::filePath(QStringLiteral("kxoiData.db")); }

QString DataBaseThread::errorFilePath() { return AppPaths::filePath(QStringLiteral("c/sqlAlarm.txt")); }

void DataBaseThread::startStore()
{
    if (m_accepting.load() || isRunning())
        return;
    m_accepting.store(true);
    m_batchReady.store(false);
    m_selectRequested.store(false);
    start(QThread::InheritPriority);
}

void DataBaseThread::stopStore()
{
    m_accepting.store(false);
    // Joined even when it ended by itself (failed open): a worker still finishing is not
    // "running" any more, yet touches its thread object.
    wait();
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
    m_pending[0] << QUuid::createUuid().toString();
    m_pending[1] << time;
    m_pending[2] << QString(ip.constData(), ip.size()); // unshared: freed on the worker thread
    m_pending[3] << flagType;
    m_pending[4] << flagIndex;
    m_pending[5] << max;
    m_pending[6] << min;
    m_pending[7] << avg;
    if (m_pending[0].size() <= kBatchThreshold || m_batchReady.load())
        return;
    for (int c = 0; c < kColumns; ++c) {
        m_batch[c] = m_pending[c];
        m_pending[c].clear();
    }
    m_batchReady.store(true);
}

int DataBaseThread::pendingCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending[0].size();
}

bool DataBaseThread::requestSelect() { return m_selectRequested.exchange(true); }

QList<DataFlowRow> DataBaseThread::selectedRows() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_rows;
}

void DataBaseThread::run()
{
    const QString connection = QLatin1String(kConnectionName);
    {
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
                if (m_selectRequested.exchange(false))
                    selectAll(connection);
                QThread::msleep(1);
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    m_accepting.store(false);
}

void DataBaseThread::insertBatch(const QString &connection)
{
    QVariantList batch[kColumns];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int c = 0; c < kColumns; ++c)
            batch[c] = m_batch[c];
    }
    QSqlDatabase db = QSqlDatabase::database(connection, false);
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral("insert into DataFlow values(?,?,?,?,?,?,?,?)"));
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
    m_batchReady.store(false);
}

void DataBaseThread::selectAll(const QString &connection)
{
    QSqlQuery select(QSqlDatabase::database(connection, false));
    select.prepare(QStringLiteral("select * from DataFlow"));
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
    }
    emit signalSelectSuccess();
}
