#include "Dialog.h"

#include "AppResources.h"
#include "MainDialogRef.h"
#include "WidgetIntelligentMonitoring.h"
#include "BtnWidgetControlPanel.h"
#include "ImageFileOpener.h"
#include "LogThread.h"
#include "MaskWidget.h"
#include "MtLogWriter.h"
#include "PageSwitches.h"
#include "WidgetWebPageIE.h"
#include "WLS_Control.h"
#include "WidgetLogsSearching.h"
#include "Total_Control.h"
#include "UiTextTable.h"
#include "WCP_Control.h"
#include "GuiSettingsGroups.h"
#include "WidgetControlPanel.h"
#include "WLM_Control.h"
#include "WidgetLogManagement.h"
#include "WTR_Control.h"
#include "WidgetThermalRadar.h"
#include "WidgetTitle.h"
#include "ui_Dialog.h"

#include <QDebug>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Only the main tab widget's own bar: a descendant selector would put the light page-tab
// pictures and their width under every tab bar of the pages (the PTZ panel's "Preset").
const char *const kTabStyle =
    "QTabWidget#mainTabWidget{border-color:white;}"
    "QTabWidget#mainTabWidget::tab-bar{left:8px;}"
    "QTabWidget#mainTabWidget > QTabBar{color:white;}"
    "QTabWidget#mainTabWidget > QTabBar::tab{width:189px;height:32px;padding:0px;padding-left:10px;margin:1px;"
    "color:white;border-image:url(:/Image/res/二级导航条/TabBtn_normal2.png);}"
    "QTabWidget#mainTabWidget > QTabBar::tab:selected{color:black;"
    "border-image:url(:/Image/res/二级导航条/TabBtn_down2.png);}"
    "QTabWidget#mainTabWidget > QTabBar::close-button{image:url(:/Image/res/二级导航条/X_normal.png);"
    "subcontrol-position:right;margin-right:10px;background-repeat:no-repeat;}"
    "QTabWidget#mainTabWidget > QTabBar::close-button:hover{image:url(:/Image/res/二级导航条/X_over.png);}"
    "QTabWidget#mainTabWidget > QTabBar::close-button:pressed{image:url(:/Image/res/二级导航条/X_down.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton{border-image:url(:/Image/res/二级导航条/ToolButton_normal_exp.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton:hover{border-image:url(:/Image/res/二级导航条/ToolButton_over_exp.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton:pressed{border-image:url(:/Image/res/二级导航条/ToolButton_down_exp.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton:disabled{border-image:url(:/Image/res/二级导航条/ToolButton_disablel_exp.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton::right-arrow{image:url(:/Image/res/二级导航条/RightArrow_normal.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton::right-arrow:disabled{image:url(:/Image/res/二级导航条/RightArrow_disable.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton::left-arrow{image:url(:/Image/res/二级导航条/LeftArrow_normal.png);}"
    "QTabWidget#mainTabWidget > QTabBar QToolButton::left-arrow:disabled{image:url(:/Image/res/二级导航条/LeftArrow_disable.png);}";
}

Dialog::Dialog(QWidget *parent)
    : Dialog(ClientServices(), parent)
{
}

Dialog::Dialog(const ClientServices &services, QWidget *parent)
    : QDialog(parent)
{
    const ShellPageFactories &factories = services.pages;
    initAppResources();
    m_logPictureEditor = services.logPictureEditor;
    m_alarmSound = services.alarmSound;
    setupForm();
    setWindowTitle(QStringLiteral("Moravel"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    setLayout(m_mainLayout);
    m_layoutWidget->hide(); // empty once its layout belongs to the window
    setMinimumSize(1024, 768);

    // Pages in tab order: control panel, file library, live view, device management, report.
    QWidget *pageParent = pageStack();
    m_controlPanel = new WidgetControlPanel(pageParent);
    connect(m_controlPanel, &WidgetControlPanel::showWidget_WebPage, this, &Dialog::showWebPage);
    if (factories.libraryFiles) {
        const auto made = factories.libraryFiles(pageParent);
        m_libraryPage = made.page;
        m_libraryControl = made.control;
    }
    if (factories.liveView) {
        const auto made = factories.liveView(pageParent);
        m_livePage = made.page;
        m_liveControl = made.control;
    }
    if (!m_livePage) {
        // Until the live view plugs in, a blank page holds its place.
        m_livePage = new QWidget(pageParent);
        m_livePage->setObjectName(QStringLiteral("WidgetOnlinePreview"));
        m_livePage->setWindowTitle(UiTextTable::text(5)); // "Preview"
    }
    if (factories.deviceManagement) {
        const auto made = factories.deviceManagement(pageParent);
        m_deviceManagementPage = made.page;
        m_deviceManagementControl = made.control;
    }
    if (factories.report) {
        const auto made = factories.report(pageParent);
        m_reportPage = made.page;
        m_reportControl = made.control;
    }
    m_tabWidget->addTab(m_controlPanel, m_controlPanel->tabIcon(), m_controlPanel->tabTitle());
    for (QWidget *page : {m_libraryPage, m_livePage, m_deviceManagementPage, m_reportPage})
        if (page)
            m_tabWidget->addTab(page, page->windowIcon(), page->windowTitle());
    m_tabWidget->setCurrentIndex(0);
    connect(m_controlPanel, &WidgetControlPanel::showWidget_IntelligentMonitoring, this,
            &Dialog::showIntelligentMonitoringPage);

    // The log search: built at start, opened as a tab from its tile; off, nothing of it exists.
    WidgetLogsSearching *logSearch = nullptr;
    MtLogWriter *logWriter = nullptr;
    if (PageSwitches::enabled(QStringLiteral("LogSearch"))) {
        logSearch = new WidgetLogsSearching(pageParent, new LogThread(this));
        logSearch->hide();
        m_logSearchPage = logSearch;
        logWriter = new MtLogWriter(this);
        m_controlPanel->tile(QStringLiteral("_btnLogsSearching"))->show();
    }

    m_title->setSnapshotActions(services.snapshot);
    m_hub = new Total_Control(services.shell, this);
    m_hub->setMainWindow(this);
    m_hub->setControlPanelControl(m_controlPanel->control());
    m_hub->setLibraryFilesControl(m_libraryControl);
    m_hub->setOnlinePreviewControl(m_liveControl);
    m_hub->setDeviceManagementControl(m_deviceManagementControl);
    m_hub->setReportControl(m_reportControl);
    if (logSearch)
        m_hub->setLogSearchControl(logSearch->control());
    m_hub->setMtLogWriter(logWriter);
    // The thermal radar: its page (and its controller, idle until "播放") only when switched on.
    if (PageSwitches::enabled(QStringLiteral("ThermalRadar"))) {
        auto *radar = new WidgetThermalRadar(pageParent);
        radar->hide();
        m_thermalRadarPage = radar;
        m_hub->setThermalRadarControl(radar->control());
        if (BtnWidgetControlPanel *tile = m_controlPanel->tile(QStringLiteral("_btnThermalRadar")))
            connect(tile, &QPushButton::clicked, this, &Dialog::showThermalRadarPage);
    }
    m_hub->init();

    // Loading the registry fills the pages that follow it, device management among them.
    m_hub->loadManagedDevices(Total_Control::configFilePath());
    m_hub->Total_To_WLS_MtThread();
    m_hub->BeginLog();

    m_labelTabBtnBottom->setStyleSheet(
        QStringLiteral("border-image:url(:/Image/res/二级导航条/Button第二行标签栏中间（可变形）.png);"));
    m_labelTabBtnTop->setStyleSheet(QStringLiteral("border-image:url(:/Image/res/二级导航条/第二行标签栏底图顶端中间.png);"));

    MaskWidget *mask = MaskWidget::instance();
    mask->setMainWidget(this);
    mask->setDialogNames({QStringLiteral("WidgetSystemConfiguration"), QStringLiteral("WidgetEditImage"),
                          QStringLiteral("DialogCreateChildDir"), QStringLiteral("DlgWarning")});

    showOnlinePreviewPage();

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &Dialog::timerDone_Data2Gui);
    m_timer->start(1000);

    applyFonts();
    setMainDialog(this);
}

Dialog::~Dialog()
{
    m_timer->stop();
    m_hub->saveManagedDevices(Total_Control::configFilePath());
    m_hub->EndLog();
    if (mainDialog() == this)
        setMainDialog(nullptr);
    if (MaskWidget::instance()->mainWidget() == this)
        MaskWidget::instance()->setMainWidget(nullptr);
    delete m_ui;
}

void Dialog::setupForm()
{
    m_ui = new Ui::Dialog;
    m_ui->setupUi(this);
    m_layoutWidget = m_ui->layoutWidget;
    m_mainLayout = m_ui->mainLayout;
    m_title = m_ui->_mainWidgetTitle;
    m_tabWidget = m_ui->mainTabWidget;
    m_labelTabBtnBottom = m_ui->_labelTabBtnBottom;
    m_labelTabBtnTop = m_ui->_labelTabBtnTop;
}

// Pages are made inside the tab widget's page stack, where adding them as tabs puts them
// anyway: a page moved there afterwards would have its style sheets applied over again, to
// every one of its widgets.
QWidget *Dialog::pageStack() const
{
    if (auto *stack = m_tabWidget->findChild<QStackedWidget *>(QStringLiteral("qt_tabwidget_stackedwidget"),
                                                                Qt::FindDirectChildrenOnly))
        return stack;
    return m_tabWidget;
}

void Dialog::applyFonts()
{
    // The UI font is a CJK font; where it is missing, DejaVu Sans Condensed (as wide as the
    // original, so fixed-size labels still hold their texts) stands in and Chinese text falls
    // back to the installed CJK font. WenQuanYi Micro Hei comes after it: it claims the unit
    // signs (U+2103, U+2109) but draws them empty, so every unit symbol went missing.
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    // The window's font and the tab widget's style in one sheet, on the window: its tab rules
    // all name the tab widget, and every widget is styled once here instead of twice.
    setStyleSheet(QStringLiteral("*{font: 11pt \"Microsoft YaHei\";}") + QString::fromUtf8(kTabStyle));
    QToolTip::setFont(QFont(QStringLiteral("Microsoft YaHei"), 11));
}

bool Dialog::handleShortcutKey(QKeyEvent *event)
{
    if (!event)
        return false;
    if (event->modifiers() == Qt::ControlModifier && event->key() == Qt::Key_M) {
        if (m_hub)
            m_hub->showVirtualKeyboard();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        qDebug().noquote() << "Reruvere-VID: Qt::Key_Escape ";
        exitVideoFullScreen();
        return true;
    }
    return false;
}

void Dialog::exitVideoFullScreen()
{
    if (m_hub)
        m_hub->ExitFullScreen();
}

void Dialog::refreshZoomVideo()
{
    if (m_hub)
        m_hub->RefreshZoomVideo();
}

bool Dialog::isLivePageVisible() const
{
    return m_livePage && m_livePage->isVisible();
}

void Dialog::setVideoOverlaysTopMost(bool on)
{
    if (m_hub)
        m_hub->TopMostAllGraphicsView(on);
}

void Dialog::closeAllVideoKeepHistory()
{
    if (m_hub)
        m_hub->CloseAlllVideo_AndRememberHistory(false);
}

void Dialog::closeOtherThreads()
{
    if (m_hub)
        m_hub->CloseOtherThread();
}

void Dialog::enableAllMeasurementReception(bool on)
{
    if (m_hub)
        m_hub->EnableAllMTRecv(on);
}

void Dialog::showPage(QWidget *page, bool makeCurrent)
{
    if (!page)
        return;
    if (m_tabWidget->indexOf(page) < 0)
        m_tabWidget->addTab(page, page->windowIcon(), page->windowTitle());
    if (makeCurrent)
        m_tabWidget->setCurrentWidget(page);
}

void Dialog::showControlPanelPage()
{
    if (m_tabWidget->indexOf(m_controlPanel) < 0)
        m_tabWidget->addTab(m_controlPanel, m_controlPanel->tabIcon(), m_controlPanel->tabTitle());
    m_tabWidget->setCurrentWidget(m_controlPanel);
}

void Dialog::showLibraryFilesPage() { showPage(m_libraryPage); }
void Dialog::showOnlinePreviewPage() { showPage(m_livePage); }
void Dialog::showDeviceManagementPage() { showPage(m_deviceManagementPage); }
void Dialog::showReportPage() { showPage(m_reportPage); }
void Dialog::showLogSearchPage() { showPage(m_logSearchPage); }

// Made when its tile is first pressed; it connects only when monitoring is switched on.
void Dialog::showIntelligentMonitoringPage()
{
    if (!PageSwitches::enabled(QStringLiteral("IntelligentMonitoring")))
        return;
    if (!m_intelligentMonitoringPage) {
        auto *page = new WidgetIntelligentMonitoring(pageStack());
        page->setAlarmSound(m_alarmSound);
        page->setWindowTitle(page->title());
        page->setWindowIcon(QIcon(WidgetIntelligentMonitoring::drawnIcon(32)));
        m_intelligentMonitoringPage = page;
    }
    showPage(m_intelligentMonitoringPage);
}

void Dialog::showDataBasePage()
{
    if (!PageSwitches::enabled(QStringLiteral("TemperatureLog")))
        return;
    if (!m_dataBasePage) {
        auto *page = new WidgetLogManagement(pageStack());
        page->control()->pictureOpener().setEditor(m_logPictureEditor);
        // The page's own connection for its searches; the writer made the schema already,
        // making it again is harmless and covers a writer that has not run yet.
        page->control()->IniMySqlEnv();
        page->control()->ConnectMySQL();
        m_dataBasePage = page;
    }
    showPage(m_dataBasePage);
}

void Dialog::showThermalRadarPage() { showPage(m_thermalRadarPage); }

void Dialog::EnterDeviceModel(bool on)
{
    m_controlPanel->setOnlinePreviewEnabled(on);
    const int index = m_tabWidget->indexOf(m_livePage);
    if (!on) {
        if (index >= 0)
            m_tabWidget->removeTab(index);
    } else if (index < 0) {
        showPage(m_livePage, false);
    }
}

void Dialog::showWebPage()
{
    if (!PageSwitches::enabled(QStringLiteral("WebPages")))
        return;
    if (!m_webPage) {
        auto *page = new WidgetWebPageIE(pageStack());
        page->setObjectName(QStringLiteral("WidgetWebPageIE"));
        m_webPage = page;
    }
    showPage(m_webPage);
}

void Dialog::slot_playHistoryDevice()
{
    if (m_hub)
        m_hub->playHistoryDevice();
}

void Dialog::timerDone_Data2Gui()
{
    if (m_hub)
        m_hub->timerTick();
}

void Dialog::on_mainTabWidget_currentChanged(int index)
{
    if (!m_tabWidget || !m_libraryPage || m_tabWidget->widget(index) != m_libraryPage)
        return;
    qDebug().noquote() << "Reruvere-VID: LibraryFiles Page";
    if (m_libraryControl)
        m_libraryControl->rescanFolders();
}

void Dialog::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    const int key = event->key();
    const bool ctrl = mods == Qt::ControlModifier;
    const bool ctrlShift = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    if (ctrlShift && key == Qt::Key_M) {
        if (m_hub)
            m_hub->showAdministrator();
    } else if (ctrl && key == Qt::Key_M) {
        if (m_hub)
            m_hub->showVirtualKeyboard();
    } else if (ctrl && key == Qt::Key_O) {
        QDialog::keyPressEvent(event);
    } else if (ctrl && key == Qt::Key_D) {
        // swallowed
    } else if (ctrl && key == Qt::Key_1) {
        if (m_hub)
            m_hub->addSelectedOnlineDevices();
    } else if (ctrlShift && key == Qt::Key_U) {
        if (m_hub)
            m_hub->showCorrectMt();
    } else if (key == Qt::Key_Escape) {
        // Escape leaves full-screen video; the main window itself never closes on it.
        qDebug().noquote() << "Reruvere-VID: Qt::Key_Escape ";
        exitVideoFullScreen();
    } else {
        QDialog::keyPressEvent(event);
    }
}

void Dialog::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void Dialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    m_labelTabBtnTop->setGeometry(QRect(QPoint(0, 29), QPoint(width() - 1, 64)));
    m_labelTabBtnBottom->setGeometry(QRect(QPoint(0, 36), QPoint(width() - 1, 69)));
    m_labelTabBtnTop->lower();
    m_labelTabBtnBottom->lower();
}

void Dialog::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    QDialog::showEvent(event);
}
