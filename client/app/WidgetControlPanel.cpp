#include "WidgetControlPanel.h"

#include "AppResources.h"
#include "BtnWidgetControlPanel.h"
#include "FlowLayout.h"
#include "UiTextTable.h"
#include "WCP_Control.h"

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {
struct TileEntry
{
    const char *name;
    bool firstGroup;
    const char *formText;
    int pageType;
};

// The twelve tiles of the form, in form order per group.
const TileEntry kTiles[12] = {
    {"_btnOnlinePreview", true, "Preview", 2},
    {"_btnLibraryFiles", true, "Lib. file", 1},
    {"_btnReport", true, "Report", 4},
    {"_btnPanoranaStitching", true, "Stitch Panorama", 3},
    {"_btnElectronicMap", true, "E-map", 8},
    {"_btnDataBase", true, "DB", 5},
    {"_btnDeviceManagement", false, "Device management", 0},
    {"_btnSystemConfiguration", false, "System config", 6},
    {"_btnLogsSearching", false, "Log Search", 10},
    {"_btnUserManagement", false, "User Management", 7},
    {"_btnEventsManagement", false, "Event Management", 9},
    {"_btnStoragePlan", false, "Storage Plan", 11},
};
}

WidgetControlPanel::WidgetControlPanel(QWidget *parent)
    : QWidget(parent)
{
    initAppResources();
    setupForm();
    setLayout(m_verticalLayout);

    m_control = new WCP_Control(this);
    m_control->setPanel(this);

    m_tabTitle = UiTextTable::text(357); // "Control Pannel"
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_control panel.png"), QSize(), QIcon::Selected,
                      QIcon::Off);
    m_tabIcon.addFile(QStringLiteral(":/Image/res/二级导航条/icon_control panel_down.png"), QSize(),
                      QIcon::Selected, QIcon::On);
    setWindowTitle(m_tabTitle);
    setWindowIcon(m_tabIcon);

    m_operationFlow = new FlowLayout(m_widgetOpertionAndControl, 50, 40, 30);
    for (const char *name : {"_btnOnlinePreview", "_btnLibraryFiles", "_btnReport"})
        m_operationFlow->addWidget(tile(QLatin1String(name)));
    m_maintenanceFlow = new FlowLayout(m_widgetMaintenanceAndManagement, 50, 40, 30);
    for (const char *name : {"_btnDeviceManagement", "_btnSystemConfiguration", "_btnLogsSearching"})
        m_maintenanceFlow->addWidget(tile(QLatin1String(name)));

    for (const TileEntry &e : kTiles) {
        BtnWidgetControlPanel *button = tile(QLatin1String(e.name));
        button->setText(QString());
        button->setPageType(e.pageType);
    }

    m_labelOpertionAndControl->setStyleSheet(
        QStringLiteral("color:white;padding-left: 10px;border-image:url(:/Image/res/控制面板/标题栏 中间.png)"));
    m_labelMaintenanceAndManagement->setStyleSheet(m_labelOpertionAndControl->styleSheet());
    m_widgetOpertionAndControl->setStyleSheet(
        QStringLiteral("QWidget#_widgetOpertionAndControl{background-color:rgb(49,49,49)}"));
    m_widgetMaintenanceAndManagement->setStyleSheet(
        QStringLiteral("QWidget#_widgetMaintenanceAndManagement{background-color:rgb(49,49,49)}"));

    for (const char *name : {"_btnUserManagement", "_btnDataBase", "_btnPanoranaStitching", "_btnElectronicMap",
                             "_btnEventsManagement", "_btnStoragePlan", "_btnLogsSearching"})
        tile(QLatin1String(name))->hide();

    m_labelOpertionAndControl->setText(UiTextTable::text(355)); // "Control and operation"
    m_labelMaintenanceAndManagement->setText(UiTextTable::text(356)); // "Maintenance and management"
}

void WidgetControlPanel::setupForm()
{
    setObjectName(QStringLiteral("WidgetControlPanel"));
    resize(986, 669);
    m_verticalLayout = new QVBoxLayout;
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(0);
    m_verticalLayout->setContentsMargins(0, 0, 0, 0);

    auto groupLabel = [this](const char *name, const char *text) {
        auto *label = new QLabel(QLatin1String(text), this);
        label->setObjectName(QLatin1String(name));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        label->setMinimumHeight(28);
        label->setMaximumHeight(28);
        return label;
    };
    m_labelOpertionAndControl = groupLabel("_labelOpertionAndControl", "Control and operation");
    m_widgetOpertionAndControl = new QWidget(this);
    m_widgetOpertionAndControl->setObjectName(QStringLiteral("_widgetOpertionAndControl"));
    m_labelMaintenanceAndManagement = groupLabel("_labelMaintenanceAndManagement", "Maintenance and management");
    m_widgetMaintenanceAndManagement = new QWidget(this);
    m_widgetMaintenanceAndManagement->setObjectName(QStringLiteral("_widgetMaintenanceAndManagement"));
    // A group paints its own background colour.
    m_widgetOpertionAndControl->setAttribute(Qt::WA_StyledBackground);
    m_widgetMaintenanceAndManagement->setAttribute(Qt::WA_StyledBackground);

    for (const TileEntry &e : kTiles) {
        auto *button = new BtnWidgetControlPanel(e.firstGroup ? m_widgetOpertionAndControl
                                                              : m_widgetMaintenanceAndManagement);
        button->setObjectName(QLatin1String(e.name));
        button->setMinimumSize(274, 70);
        button->setMaximumSize(274, 70);
        button->setText(QLatin1String(e.formText));
    }

    m_verticalLayout->addWidget(m_labelOpertionAndControl);
    m_verticalLayout->addWidget(m_widgetOpertionAndControl);
    m_verticalLayout->addWidget(m_labelMaintenanceAndManagement);
    m_verticalLayout->addWidget(m_widgetMaintenanceAndManagement);
    QMetaObject::connectSlotsByName(this);
}

BtnWidgetControlPanel *WidgetControlPanel::tile(const QString &objectName) const
{
    return findChild<BtnWidgetControlPanel *>(objectName);
}

void WidgetControlPanel::setOnlinePreviewEnabled(bool on)
{
    BtnWidgetControlPanel *button = tile(QStringLiteral("_btnOnlinePreview"));
    button->setEnabled(on);
    button->setEnabledLook(on);
}

void WidgetControlPanel::on__btnOnlinePreview_clicked() { emit showWidget_OnlinePreview(); }
void WidgetControlPanel::on__btnDeviceManagement_clicked() { emit showWidget_DeviceManagement(); }
void WidgetControlPanel::on__btnSystemConfiguration_clicked() { emit showWidget_SystemConfiguration(); }
void WidgetControlPanel::on__btnLibraryFiles_clicked() { emit showWidget_LibraryFiles(); }
void WidgetControlPanel::on__btnReport_clicked() { emit showWidget_Report(); }
void WidgetControlPanel::on__btnUserManagement_clicked() { emit showWidget_UserManagement(); }
void WidgetControlPanel::on__btnDataBase_clicked() { emit showWidget_DataBase(); }
void WidgetControlPanel::on__btnLogsSearching_clicked() { emit showWidget_LogsSearching(); }
