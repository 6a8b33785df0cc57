#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class BtnWidgetControlPanel;
class FlowLayout;
class QLabel;
class QVBoxLayout;
class WCP_Control;
namespace Ui {
class WidgetControlPanel;
}

// The control panel: the first tab of the main window, a start page of large tiles in two
// titled groups that wrap when the window is narrow. A click on a tile leaves as a signal.
class WidgetControlPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetControlPanel(QWidget *parent = nullptr);
    ~WidgetControlPanel() override;

    WCP_Control *control() const { return m_control; }
    void setOnlinePreviewEnabled(bool on);

    QString tabTitle() const { return m_tabTitle; }
    QIcon tabIcon() const { return m_tabIcon; }

    BtnWidgetControlPanel *tile(const QString &objectName) const;
    QWidget *operationGroup() const { return m_widgetOpertionAndControl; }
    QWidget *maintenanceGroup() const { return m_widgetMaintenanceAndManagement; }
    FlowLayout *operationFlow() const { return m_operationFlow; }
    FlowLayout *maintenanceFlow() const { return m_maintenanceFlow; }

signals:
    void showWidget_OnlinePreview();
    void showWidget_WebPage(); // the web pages' tile, while "Pages"/"WebPages" is on
    void showWidget_DeviceManagement();
    void showWidget_SystemConfiguration();
    void showWidget_LibraryFiles();
    void showWidget_Report();
    void showWidget_UserManagement();
    void showWidget_DataBase();
    void showWidget_LogsSearching();
    void showWidget_IntelligentMonitoring();

public slots:
    void on__btnOnlinePreview_clicked();
    void on__btnDeviceManagement_clicked();
    void on__btnSystemConfiguration_clicked();
    void on__btnLibraryFiles_clicked();
    void on__btnReport_clicked();
    void on__btnUserManagement_clicked();
    void on__btnDataBase_clicked();
    void on__btnLogsSearching_clicked();

private:
    void setupForm();

    Ui::WidgetControlPanel *m_ui = nullptr;
    WCP_Control *m_control = nullptr;
    QString m_tabTitle;
    QIcon m_tabIcon;
    QVBoxLayout *m_verticalLayout = nullptr;
    QLabel *m_labelOpertionAndControl = nullptr;
    QWidget *m_widgetOpertionAndControl = nullptr;
    QLabel *m_labelMaintenanceAndManagement = nullptr;
    QWidget *m_widgetMaintenanceAndManagement = nullptr;
    FlowLayout *m_operationFlow = nullptr;
    FlowLayout *m_maintenanceFlow = nullptr;
};
