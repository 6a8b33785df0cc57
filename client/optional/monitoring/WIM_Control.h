#pragma once

#include "CameraInfoRecord.h"
#include "DataBaseSettings.h"
#include "PictureServerAddress.h"
#include "PictureWallTiming.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class CredentialStore;
class PicturePreviewThread;
class QListWidget;
class QSqlDatabase;
class QTimer;
class QTreeWidget;
class WidgetIntelligentMonitoring;
class WidgetIntelligentMonitoring_AlarmRecord;
class WidgetIntelligentMonitoring_AlarmStatistics;
class WidgetIntelligentMonitoring_PicturePreview;

// The logic of the intelligent-monitoring page: the connection to the other system's alarm
// database, its settings file "Intelligentmonitoring.json" (the password in the credential
// store) and every query of the page's views. It hands results to the views by calling them
// directly; an empty view link skips the hand-off. GUI thread only.
class WIM_Control : public QObject
{
    Q_OBJECT
public:
    // Shows the "链接失败" message of a failed new connection (a non-modal box by default).
    using ConnectFailurePrompt = std::function<void(const QString &errorText)>;

    // The settings file and the credential store default to the application folder and the
    // user's configuration folder; tests pass their own.
    explicit WIM_Control(const QString &settingsPath = QString(), std::shared_ptr<CredentialStore> store = nullptr);
    ~WIM_Control() override;

    void ConnectDataBase();
    void DisConnectDataBase();
    bool IsDataBaseOpen() const;

    void GetDeviceList();
    void SearchAlarmRecord(const QString &begin, const QString &end, int pageSize, int pageIndex);
    void SetAlarmStatusFilter(int comboIndex);
    int AlarmStatusFilter() const { return m_statusFilter; }
    bool SetAlarmState(int id, int cameraNo, int status);
    void GetAlarmStatistics(const QString &begin, const QString &end);
    // True when the update ran; the views are recoloured only then.
    bool UpdateDeploy(int value);
    bool UpdateDeploy(const std::vector<int> &cameraNos, int value);

    void StartMonitor();
    void StopMonitor();

    DataBaseSettings GetDataBaseSettings() const { return m_settings; }
    void SetDataBaseSettings(const DataBaseSettings &settings) { m_settings = settings; }
    void SetLogEnabled(bool on) { m_logEnabled = on; }
    bool IsLogEnabled() const { return m_logEnabled; }
    void AddLog(const QString &text);

    void loadMonitoringJson();
    void saveMonitoringJson();

    void SetMonitoringPage(WidgetIntelligentMonitoring *page);
    WidgetIntelligentMonitoring *GetMonitoringPage() const;
    void SetPicturePreview(WidgetIntelligentMonitoring_PicturePreview *wall);
    WidgetIntelligentMonitoring_PicturePreview *GetPicturePreview() const;
    void SetAlarmRecordView(WidgetIntelligentMonitoring_AlarmRecord *view);
    void SetAlarmStatisticsView(WidgetIntelligentMonitoring_AlarmStatistics *view);
    void SetLogListWidget(QListWidget *list);
    void SetTreeWidget(QTreeWidget *tree);

    void setConnectFailurePrompt(ConnectFailurePrompt prompt) { m_prompt = std::move(prompt); }
    // The alarm-count refresh period (3000 ms); tests shorten it.
    void setAlarmCountInterval(int ms) { m_alarmCountIntervalMs = ms; }
    bool isAlarmCountRunning() const;

    PicturePreviewThread *pollingThread() const { return m_pollingThread; }
    const std::vector<int> &cameraList() const { return m_cameraList; }
    const QString &connectionName() const { return m_connectionName; }
    // The picture address of a path of the alarm table ("d:/wqk" prefix) or of the picture
    // table ("d:\wqk"), on the picture server of `host`.
    static QString pictureAddress(const QString &path, const QString &prefix, const QString &host);
    // The picture server of the settings: the addresses the client maps and fetches.
    PictureServerAddress pictureServer() const { return {m_settings.host, m_settings.pictureServerPort}; }

public slots:
    void GetAlarmCount();
    void slotEnableItemDeployment();
    void slotDisableItemDeployment();
    void slotEnableAllDeployment();
    void slotDisableAllDeployment();

private:
    void logLine(const QString &text, bool toList);
    void itemDeployment(int value);
    void allDeployment(int value);

    std::unique_ptr<QSqlDatabase> m_db;
    QString m_connectionName = QStringLiteral("MsSqlServerConnect");
    QString m_alarmTable = QStringLiteral("alarm");
    QString m_cameraTable = QStringLiteral("camerainfo");
    QString m_pictureTable = QStringLiteral("pictureinfo");
    QString m_alarmTimeColumn = QStringLiteral("AlarmTime");
    QString m_cameraNoColumn = QStringLiteral("CameraNo");
    QString m_statusColumn = QStringLiteral("status");
    QString m_deployedColumn = QStringLiteral("IsDeployed");
    DataBaseSettings m_settings;
    bool m_logEnabled = false;
    PicturePreviewThread *m_pollingThread = nullptr;
    std::vector<int> m_cameraList;
    QTimer *m_alarmCountTimer = nullptr;
    int m_alarmCountIntervalMs = PictureWallTiming().alarmCountIntervalMs;
    QPointer<WidgetIntelligentMonitoring_PicturePreview> m_wall;
    QPointer<WidgetIntelligentMonitoring_AlarmRecord> m_recordView;
    QPointer<WidgetIntelligentMonitoring_AlarmStatistics> m_statisticsView;
    QPointer<QListWidget> m_logList;
    QPointer<QTreeWidget> m_tree;
    QPointer<WidgetIntelligentMonitoring> m_page;
    int m_statusFilter = -1;

    QString m_settingsPath;
    std::shared_ptr<CredentialStore> m_store;
    ConnectFailurePrompt m_prompt;
};
