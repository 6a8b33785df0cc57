/*
 * Builds the start page of tiles and turns clicks on them into signals. The constructor loads the
 * form through setupForm(), spreads tiles over two flow layouts, hands the form's tiles their page
 * types, and then adds or reveals further tiles as PageSwitches allows. The steps meet in tile(),
 * which looks a button up by object name, so those names tie together the form, the table here and
 * the click slots. Form tiles reach their signals through slots that Qt connects by name, while
 * tiles created in code need a connection of their own.
 */
#include "WidgetControlPanel.h"

#include "AppResources.h"
#include "BtnWidgetControlPanel.h"
#include "FlowLayout.h"
#include "WidgetIntelligentMonitoring.h"
#include "GuiSettingsGroups.h"
#include "PageSwitches.h"
#include "UiTextTable.h"
#include "WCP_Control.h"
#include "WidgetThermalRadar.h"
#include "ui_WidgetControlPanel.h"

#include <QLabel>
#include <QMetaObject>
#include <QVBoxLayout>

namespace {
// Ties a tile's object name in the form to the number setPageType() receives.
struct TileEntry
{
    const char *name;
    int pageType;
};

// The page type of each of the twelve tiles of the form.
const TileEntry kTiles[12] = {
    {"_btnOnlinePreview", 2},
    {"_btnLibraryFiles", 1},
    {"_btnReport", 4},
    {"_btnPanoranaStitching", 3},
    {"_btnElectronicMap", 8},
    {"_btnDataBase", 5},
    {"_btnDeviceManagement", 0},
    {"_btnSystemConfiguration", 6},
    {"_btnLogsSearching", 10},
    {"_btnUserManagement", 7},
    {"_btnEventsManagement", 9},
    {"_btnStoragePlan", 11},
};
}

WidgetControlPanel::WidgetControlPanel(QWidget *parent)
    : QWidget(parent)
{
    initAppResources();
    setupForm();
    // The form keeps this layout on a helper widget; setLayout() moves it and its widgets to the
    // page, so hiding the helper takes nothing visible along.
    setLayout(m_verticalLayout);
    m_ui->layoutWidget->hide(); // empty once its layout belongs to the page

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

    // Covers the tiles hidden further down too, because a switch may bring one back. The empty
    // text keeps the button from drawing a caption of its own besides the tile's labels. By the
    // table, _btnReport gets type 4 and _btnDeviceManagement type 0.
    for (const TileEntry &e : kTiles) {
        BtnWidgetControlPanel *button = tile(QLatin1String(e.name));
        button->setText(QString());
        button->setPageType(e.pageType);
    }

    m_labelOpertionAndControl->setStyleSheet(
        QStringLiteral("color:white;padding-left: 10px;border-image:url(:/Image/res/控制面板/标题栏 中间.png)"));
    m_labelMaintenanceAndManagement->setStyleSheet(m_labelOpertionAndControl->styleSheet());
    // The object name in the selector limits the colour to the group itself; a bare rule would
    // pass on to the tiles inside. It must match the name in the form.
    m_widgetOpertionAndControl->setStyleSheet(
        QStringLiteral("QWidget#_widgetOpertionAndControl{background-color:rgb(49,49,49)}"));
    m_widgetMaintenanceAndManagement->setStyleSheet(
        QStringLiteral("QWidget#_widgetMaintenanceAndManagement{background-color:rgb(49,49,49)}"));

    // The web pages' tile, only where they are switched on ("Pages"/"WebPages").
    if (PageSwitches::enabled(QStringLiteral("WebPages"))) {
        auto *webPage = new BtnWidgetControlPanel(m_widgetOpertionAndControl);
        webPage->setObjectName(QStringLiteral("_btnWebPage"));
        webPage->setFixedSize(tile(QStringLiteral("_btnReport"))->minimumSize()); // as the form's tiles
        webPage->setPageType(8); // the map's globe icon
        webPage->titleLabel()->setText(UiTextTable::text(803)); // "Web Page"
        webPage->descriptionLabel()->clear();
        m_operationFlow->addWidget(webPage);
        // This tile did not exist when setupUi() connected slots by name, so its click is passed
        // on here, signal to signal.
        connect(webPage, &QPushButton::clicked, this, &WidgetControlPanel::showWidget_WebPage);
    }

    // Except for the last name, none of these tiles has been put in a flow, and hiding keeps them
    // off the page. The loop has to run before the temperature log's block, which shows
    // _btnDataBase again.
    for (const char *name : {"_btnUserManagement", "_btnDataBase", "_btnPanoranaStitching", "_btnElectronicMap",
                             "_btnEventsManagement", "_btnStoragePlan", "_btnLogsSearching"})
        tile(QLatin1String(name))->hide();
    // The intelligent-monitoring tile, only where the page is switched on.
    if (PageSwitches::enabled(QStringLiteral("IntelligentMonitoring"))) {
        // The report tile serves as the pattern: its minimum, maximum and current size are copied,
        // and the icon is drawn for the height of its icon label.
        const BtnWidgetControlPanel *like = tile(QStringLiteral("_btnReport"));
        auto *monitoring = new BtnWidgetControlPanel(m_widgetOpertionAndControl);
        monitoring->setObjectName(QStringLiteral("_btnIntelligentMonitoring"));
        monitoring->setMinimumSize(like->minimumSize());
        monitoring->setMaximumSize(like->maximumSize());
        monitoring->resize(like->size());
        monitoring->iconLabel()->setPixmap(WidgetIntelligentMonitoring::drawnIcon(like->iconLabel()->height()));
        monitoring->iconLabel()->setScaledContents(true);
        monitoring->titleLabel()->setText(QStringLiteral("智能监控"));
        monitoring->descriptionLabel()->setText(QStringLiteral("报警图片、摄像头布放与报警统计"));
        connect(monitoring, &QPushButton::clicked, this, &WidgetControlPanel::showWidget_IntelligentMonitoring);
        m_operationFlow->addWidget(monitoring);
    }
    // The temperature log's tile, only where the page is switched on.
    if (PageSwitches::enabled(QStringLiteral("TemperatureLog"))) {
        // The form's own tile is reused, so its page type and click slot are already in place;
        // show() cancels the hide() of the loop above.
        m_operationFlow->addWidget(tile(QStringLiteral("_btnDataBase")));
        tile(QStringLiteral("_btnDataBase"))->show();
    }

    // The thermal radar's tile (its own drawn icon), only where the page is switched on.
    if (PageSwitches::enabled(QStringLiteral("ThermalRadar"))) {
        auto *radar = new BtnWidgetControlPanel(m_widgetOpertionAndControl);
        radar->setObjectName(QStringLiteral("_btnThermalRadar"));
        radar->setText(QString());
        radar->iconLabel()->setPixmap(WidgetThermalRadar::drawnIcon(radar->iconLabel()->width()));
        radar->titleLabel()->setText(QStringLiteral("Thermal Radar"));
        radar->descriptionLabel()->setText(QStringLiteral("Panorama of a scanning camera's sectors, live picture"));
        m_operationFlow->addWidget(radar);
    }

    m_labelOpertionAndControl->setText(UiTextTable::text(355)); // "Control and operation"
    m_labelMaintenanceAndManagement->setText(UiTextTable::text(356)); // "Maintenance and management"
}

void WidgetControlPanel::setupForm()
{
    m_ui = new Ui::WidgetControlPanel;
    m_ui->setupUi(this);
    m_verticalLayout = m_ui->verticalLayout;
    m_labelOpertionAndControl = m_ui->_labelOpertionAndControl;
    m_widgetOpertionAndControl = m_ui->_widgetOpertionAndControl;
    m_labelMaintenanceAndManagement = m_ui->_labelMaintenanceAndManagement;
    m_widgetMaintenanceAndManagement = m_ui->_widgetMaintenanceAndManagement;
    // A group paints its own background colour.
    m_widgetOpertionAndControl->setAttribute(Qt::WA_StyledBackground);
    m_widgetMaintenanceAndManagement->setAttribute(Qt::WA_StyledBackground);
}

// Searches the whole tree below the page, so it does not matter which group holds the tile, and
// tiles added in code are found once they have their object name. Returns null for an unknown name
// or a child of another type.
BtnWidgetControlPanel *WidgetControlPanel::tile(const QString &objectName) const
{
    return findChild<BtnWidgetControlPanel *>(objectName);
}

WidgetControlPanel::~WidgetControlPanel()
{
    // The form object only holds pointers; the widgets are children of the page and are deleted by
    // QWidget.
    delete m_ui;
}

// setEnabled() stops the clicks, while the look is a separate setting of the tile, so both get the
// same value.
void WidgetControlPanel::setOnlinePreviewEnabled(bool on)
{
    BtnWidgetControlPanel *button = tile(QStringLiteral("_btnOnlinePreview"));
    button->setEnabled(on);
    button->setEnabledLook(on);
}

// Qt finds these slots by name: on_, the object name, an underscore and the signal. The tile
// _btnReport thus gives on__btnReport_clicked with two underscores. Renaming a tile or a slot
// breaks the link without a compile error.
void WidgetControlPanel::on__btnOnlinePreview_clicked() { emit showWidget_OnlinePreview(); }
void WidgetControlPanel::on__btnDeviceManagement_clicked() { emit showWidget_DeviceManagement(); }
void WidgetControlPanel::on__btnSystemConfiguration_clicked() { emit showWidget_SystemConfiguration(); }
void WidgetControlPanel::on__btnLibraryFiles_clicked() { emit showWidget_LibraryFiles(); }
void WidgetControlPanel::on__btnReport_clicked() { emit showWidget_Report(); }
void WidgetControlPanel::on__btnUserManagement_clicked() { emit showWidget_UserManagement(); }
void WidgetControlPanel::on__btnDataBase_clicked() { emit showWidget_DataBase(); }
void WidgetControlPanel::on__btnLogsSearching_clicked() { emit showWidget_LogsSearching(); }
