#pragma once
// The temperature-log database: one connection (its own name) and every statement on it.
// The same statements run on SQLite and on MariaDB/MySQL; values from outside are bound,
// and table names are made only from MACs of twelve hexadecimal digits.
#include "ImageFileOpener.h"
#include "TemperatureLogSettings.h"

#include <QMap>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVector>

#include <atomic>
#include <functional>
#include <memory>

class QComboBox;
class QSqlDatabase;
class QTableWidget;
class WidgetLogManagement;

namespace QtCharts {
class QLineSeries;
}

class WLM_Control : public QObject
{
    Q_OBJECT
public:
    explicit WLM_Control(QObject *parent = nullptr);
    ~WLM_Control() override;

    void setOwnerPage(WidgetLogManagement *page) { m_ownerPage = page; }
    WidgetLogManagement *ownerPage() const { return m_ownerPage; }
    QString connectionName() const { return m_connectionName; }

    // Host, port, user, password and database name (and the backend) of the next connect.
    void setSettings(const TemperatureLogSettings &settings) { m_settings = settings; }
    const TemperatureLogSettings &settings() const { return m_settings; }

    // Once set (from any thread) every statement does nothing and no connection is opened.
    // The writer's shutdown sets it while its worker may still wait on a server, so what is
    // queued behind that statement ends at once; shared, as the worker may have deleted the
    // controller meanwhile.
    std::shared_ptr<std::atomic<bool>> stopSwitch() const { return m_stopped; }

    // "mac" + the twelve hexadecimal digits, or empty for a MAC of any other form.
    static QString tableNameOf(const QString &mac);
    static bool isMac(const QString &mac);
    static bool isTableName(const QString &table);
    // A tool tip that shows the text exactly, also when it looks like markup.
    static QString exactToolTip(const QString &text);

    // Sample and alarm times (ms since the epoch); tests move the clock.
    using Clock = std::function<qint64()>;
    static void setClock(Clock clock);
    static qint64 now();

    // A curve of more samples than a chart has pixel columns keeps, per column of the range
    // (kCurveColumns of them), its first, lowest, highest and last sample in time order: the
    // drawn line is the same, the chart paints a few thousand points rather than a month's.
    static constexpr int kCurveColumns = 2048;
    static QVector<QPointF> decimated(const QVector<QPointF> &points, double from, double to,
                                      int columns = kCurveColumns);

    // Above this many rows a camera table loses what is older than 30 days.
    static constexpr qint64 kKeepRows = 2592000;

    // The dynamic property of a picture cell's label that holds the picture path as stored.
    static constexpr const char *kPicturePathProperty = "jpgpath";

    // The controller the log pages use (null when no log-management page exists).
    static WLM_Control *published();
    static void publish(WLM_Control *control);

signals:
    void signal_newMacTable(QString mac);
    void signal_InsertMacTable(QString table, float max, float avg, float min);
    void signal_ReplaceDevicelist(QString mac, QString ip, QString name);

public slots:
    bool IniMySqlEnv();
    bool ConnectMySQL();
    void DisconnectMySQL();
    bool IsConnected();
    void CreateSqlTable(QString mac);
    void slot_newMacTable(QString mac);
    void InsertSqlTable(QString table, float max, float avg, float min);
    void ReplaceDevicelist(QString mac, QString ip, QString name);
    void RefreshDeviceList(QComboBox *box);
    bool RefreshDeviceListAlarm(QComboBox *box, QMap<QString, QString> &macToIp, QMap<QString, QString> &macToName);
    void SearchMacTable(QString mac, qlonglong from, qlonglong to, QtCharts::QLineSeries *maxSeries,
                        QtCharts::QLineSeries *avgSeries, QtCharts::QLineSeries *minSeries);
    void DeleteMacTable(QString mac, qlonglong from, qlonglong to);
    void DeleteMacTable(QString mac);
    void Try2DeleteOldData(QString mac);
    void InsertAlarmItem(QString mac, int type, float max, QString jpgpath);
    int GetAlarmItemCount(qlonglong from, qlonglong to);
    int GetAlarmItemCount(QString mac, qlonglong from, qlonglong to);
    void SearchAlarmInfo(qlonglong from, qlonglong to, int offset, int count, QTableWidget *table,
                         QMap<QString, QString> &macToIp, QMap<QString, QString> &macToName);
    void SearchAlarmInfo(QString mac, qlonglong from, qlonglong to, int offset, int count, QTableWidget *table,
                         QMap<QString, QString> &macToIp, QMap<QString, QString> &macToName);
    void ClearAlarmItem(QVector<QString> &paths);
    void DeleteAllAlarmItem();
    void openImgUrl(QString path);
    // How openImgUrl opens an alarm picture.
    ImageFileOpener &pictureOpener() { return m_pictures; }

private:
    bool isOpen() const;
    bool onGuiThread() const;
    bool readDeviceList(QList<QStringList> &rows, QString &error);
    void fillAlarmTable(const QString &mac, qlonglong from, qlonglong to, int offset, int count,
                        QTableWidget *table, QMap<QString, QString> &macToIp, QMap<QString, QString> &macToName);

    WidgetLogManagement *m_ownerPage = nullptr;
    QString m_connectionName;
    QSqlDatabase *m_db = nullptr;
    TemperatureLogSettings m_settings;
    ImageFileOpener m_pictures;
    std::shared_ptr<std::atomic<bool>> m_stopped = std::make_shared<std::atomic<bool>>(false);
};
