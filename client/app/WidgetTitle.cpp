/*
 * Runs the title bar: menus, tool buttons, gauges and a clock, plus dragging and double-clicking
 * the bar. The constructor loads the form, then buildMenuBarAndToolBar() fills it and wires the
 * entries. Many commands simply leave as signals; a few slots change the program-wide flags
 * UseLast, AiMt and crossCursorEnabled, and the snapshot entries call functions held in
 * m_snapshot. UseLast, AiMt, maxStyle and videoZoom decide the check marks while the menus are
 * built, so they need their values before a WidgetTitle is constructed. ChangeMaxIcon() matches
 * the maximize button to the state of the window.
 */
#include "WidgetTitle.h"

#include "AppResources.h"
#include "DebugExeParams.h"
#include "FileHelpers.h"
#include "ProgramSettings.h"
#include "QSpecialLabel.h"
#include "UiTextTable.h"
#include "ViewSwitches.h"
#include "ui_WidgetTitle.h"

#include <QAction>
#include <QActionGroup>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QStyleOption>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

namespace {
// Shared by all title bars and applied only while one is being built, so a new scale has to be set
// before construction. Products are cut to whole pixels: a scale of 1.25 turns 240 into 300 for
// the menu area and 125 into 156 for the tool bar.
double g_horizontalScale = 1.0;

const QString kLabelStyle = QStringLiteral("QLabel{color:rgb(255,255,255);font-size: 19px}");
const QString kMenuStyle = QStringLiteral(
    "color:rgb(255,255,255);background-color: rgb(102, 102, 102);selection-background-color: rgb(200, 200, "
    "200);selection-color:rgb(0,0,0);");

// Fills one template for the three button states. arg() with four strings replaces all markers in
// one pass, so the folder lands in all three places and a percent sign in a file name is not taken
// for a marker.
QString buttonStyle(const QString &normal, const QString &over, const QString &down)
{
    const QString dir = QStringLiteral(":/Image/res/顶级导航条/");
    return QStringLiteral("QToolButton{border-image:url(%1%2)}QToolButton:hover{border-image:url(%1%3)}"
                          "QToolButton:pressed{border-image:url(%1%4)}")
        .arg(dir, normal, over, down);
}

}

void WidgetTitle::setHorizontalScale(double scale)
{
    g_horizontalScale = scale;
}

double WidgetTitle::horizontalScale()
{
    return g_horizontalScale;
}


WidgetTitle::~WidgetTitle()
{
    delete m_ui;
}

WidgetTitle::WidgetTitle(QWidget *parent)
    : QWidget(parent)
{
    initAppResources();
    setupForm();
    buildMenuBarAndToolBar();

    m_clock = new QTimer(this);
    connect(m_clock, &QTimer::timeout, this, &WidgetTitle::ShowCurDate);
    // One tick a second; until the first one the label keeps the form's text.
    m_clock->start(1000);

    setLayout(m_layout);
    m_layoutWidget->hide(); // empty once its layout belongs to the title bar
    // Selects by class name, so the picture does not spread to the child widgets; paintEvent()
    // draws it.
    setStyleSheet(QStringLiteral("WidgetTitle{border-image: url(:/Image/res/顶部导航栏背景.png);}"));

    // Longer menu texts of some languages need a wider menu area.
    int extra = 0;
    if (s_LanguageType == Lan_Russian || s_LanguageType == Lan_Germany)
        extra = 145;
    else if (s_LanguageType == Lan_Spanish)
        extra = 115;
    // Has to follow buildMenuBarAndToolBar(), which sets the base width and would overwrite the
    // extra. At scale 1 the base is 240, so Russian and German get 385, Spanish 355 and the others
    // 240.
    m_mainMenuBarContainer->setMinimumWidth(m_mainMenuBarContainer->minimumWidth() + extra);
    // The menu bar is no layout item: it takes the container's width itself.
    m_menuBar->resize(m_mainMenuBarContainer->minimumWidth(), m_menuBar->height());
    m_labelAdmin->hide();
    m_labelSoftName->setText(QStringLiteral("Vuved Idurirur Ururor"));
}

void WidgetTitle::setupForm()
{
    m_ui = new Ui::WidgetTitle;
    m_ui->setupUi(this);
    m_layoutWidget = m_ui->horizontalLayoutWidget;
    m_layout = m_ui->horizontalLayout;
    m_labelCompanyLogo = m_ui->_labelCompanyLogo;
    m_labelSoftName = m_ui->_labelSoftName;
    m_mainMenuBarContainer = m_ui->mainMenuBarContainer;
    m_labelCompanyName = m_ui->_labelCompanyName;
    m_labelAdmin = m_ui->_labelAdmin;
    m_labelNetWork = m_ui->_labelNetWork;
    m_labelCPU = m_ui->_labelCPU;
    m_labelRAM = m_ui->_labelRAM;
    m_labelTime = m_ui->_labelTime;
    m_toolbarContainer = m_ui->_toolbarContainer;
}

// Picture names are built from the name given: Lock yields Lock_Button-normal28x24.png, likewise
// for over and down, so a new button needs three pictures in that scheme. Four buttons of 27 and
// three gaps of 5 take 123 pixels.
QToolButton *WidgetTitle::addToolButton(const QString &name, const QString &toolTip)
{
    auto *button = new QToolButton(m_toolBar);
    button->setFixedSize(27, 24); // four buttons and their spacing within the bar's 125 px
    button->setStyleSheet(buttonStyle(name + QStringLiteral("_Button-normal28x24.png"),
                                      name + QStringLiteral("_Button-over28x24.png"),
                                      name + QStringLiteral("_Button-down28x24.png")));
    button->setToolTip(toolTip);
    m_toolBar->addWidget(button);
    return button;
}

void WidgetTitle::buildMenuBarAndToolBar()
{
    m_labelCompanyLogo->hide();

    // A child of the container but in no layout, so its position and size are set by hand.
    m_menuBar = new QMenuBar(m_mainMenuBarContainer);
    m_mainMenuBarContainer->setMinimumWidth(static_cast<int>(240 * g_horizontalScale));
    m_menuBar->setFixedHeight(32);
    m_menuBar->move(0, 2);
    QFont font = m_menuBar->font();
    font.setPointSize(font.pointSize() + 2);
    m_menuBar->setFont(font);
    m_menuBar->setStyleSheet(QStringLiteral(
        "QMenuBar{color: rgb(255, 255, 255);background: transparent;}QMenuBar::item{background: transparent;}"
        "QMenuBar::item:pressed{color:rgb(0,0,0);}QMenuBar::item:selected{color:rgb(0,0,0);background: rgb(255,255,"
        "255);border-radius: 4px;} "
        // The substitute CJK font runs a little wider than the one the widths were made for.
        "QMenuBar{spacing: 0px;}QMenuBar::item{padding: 1px 4px;}"));

    using UiTextTable::text;
    auto *fileMenu = new QMenu(text(669), m_menuBar); // "File"
    auto *systemMenu = new QMenu(text(677), m_menuBar); // "System"
    auto *viewMenu = new QMenu(text(681), m_menuBar); // "View"
    auto *toolsMenu = new QMenu(text(685), m_menuBar); // "Tools"
    auto *helpMenu = new QMenu(text(688), m_menuBar); // "Help"
    for (QMenu *menu : {fileMenu, systemMenu, viewMenu, toolsMenu, helpMenu})
        menu->setStyleSheet(kMenuStyle);

    QAction *actOpen = fileMenu->addAction(text(345)); // "Open Temperature Measure File"
    fileMenu->addSeparator();
    QAction *actExit = fileMenu->addAction(text(676)); // "Exit"

    QAction *actLock = systemMenu->addAction(text(651)); // "Lock"

    // Exclusive, so picking a size clears the mark of the former one; none is marked at first. The
    // entries are connected through triggered, which also fires for the size already marked, so it
    // can be applied again.
    m_sizeGroup = new QActionGroup(this);
    m_sizeGroup->setExclusive(true);
    QAction *sizes[4];
    const char *sizeTexts[4] = {"1024*768", "1280*1024", "1440*900", "1680*1050"};
    for (int i = 0; i < 4; ++i) {
        sizes[i] = viewMenu->addAction(QLatin1String(sizeTexts[i]));
        sizes[i]->setCheckable(true);
        sizes[i]->setChecked(false);
        m_sizeGroup->addAction(sizes[i]);
    }
    viewMenu->addSeparator();
    QAction *actControlPanel = viewMenu->addAction(text(357)); // "Control Pannel"
    viewMenu->addSeparator();
    QMenu *maxMenu = viewMenu->addMenu(text(399)); // "Maximize"
    m_maxGroup = new QActionGroup(this);
    m_maxGroup->setExclusive(true);
    QAction *actWndMax = maxMenu->addAction(text(682)); // "Maximize window"
    QAction *actFullMax = maxMenu->addAction(text(683)); // "Maximize to fullscreen"
    for (QAction *a : {actWndMax, actFullMax}) {
        a->setCheckable(true);
        m_maxGroup->addAction(a);
    }
    // Value 0 marks the window entry and 1 the fullscreen entry; any other value marks neither.
    // The zoom entries below follow videoZoom in the same way.
    actWndMax->setChecked(maxStyle == 0);
    actFullMax->setChecked(maxStyle == 1);
    QMenu *zoomMenu = viewMenu->addMenu(text(912)); // "Zoom"
    m_zoomGroup = new QActionGroup(this);
    m_zoomGroup->setExclusive(true);
    QAction *actOriginal = zoomMenu->addAction(text(913)); // "Original"
    QAction *actAdaptive = zoomMenu->addAction(text(914)); // "Adaptive"
    for (QAction *a : {actOriginal, actAdaptive}) {
        a->setCheckable(true);
        m_zoomGroup->addAction(a);
    }
    actOriginal->setChecked(videoZoom == 0);
    actAdaptive->setChecked(videoZoom == 1);
    viewMenu->addSeparator();
    m_actRemember = viewMenu->addAction(text(684)); // "Interface Layout Memorizing"
    QAction *actRemember = m_actRemember;
    actRemember->setCheckable(true);
    actRemember->setChecked(UseLast);

    QAction *actSystemConfig = toolsMenu->addAction(text(11)); // "System Config"
    QMenu *clientConfig = toolsMenu->addMenu(text(953)); // "Client Config"
    m_actRestoreSnapshot = clientConfig->addAction(text(954)); // "Restore snapshot Config"
    clientConfig->addSeparator();
    m_actSaveSnapshot = clientConfig->addAction(text(955)); // "Save as snapshot Config"
    toolsMenu->addSeparator();
    QAction *actCross = toolsMenu->addAction(text(893)); // "Cross Cursor"
    actCross->setCheckable(true);
    actCross->setChecked(false);
    // Starts off with each new title bar, so the flag agrees with the unmarked entry; the AI entry
    // takes its mark from AiMt instead.
    crossCursorEnabled = false;
    toolsMenu->addSeparator();
    QAction *actAi = toolsMenu->addAction(text(959)); // "AI Detect"
    actAi->setCheckable(true);
    actAi->setChecked(AiMt);

    QAction *actAbout = helpMenu->addAction(text(25)); // "About"

    for (QMenu *menu : {fileMenu, systemMenu, viewMenu, toolsMenu, helpMenu})
        m_menuBar->addMenu(menu);
    m_labelCompanyLogo->hide();
    m_labelCompanyName->hide();

    m_labelNetWork->setGaugeKind(QSpecialLabel::Network);
    m_labelCPU->setGaugeKind(QSpecialLabel::Processor);
    m_labelRAM->setGaugeKind(QSpecialLabel::Memory);

    for (QLabel *label : {m_labelAdmin, m_labelTime, m_labelSoftName, m_labelCompanyName})
        label->setStyleSheet(kLabelStyle);

    m_toolBar = new QToolBar(m_toolbarContainer);
    m_toolBar->setFixedHeight(24);
    const int toolWidth = static_cast<int>(125 * g_horizontalScale);
    m_toolbarContainer->setFixedWidth(toolWidth);
    m_toolBar->setFixedWidth(toolWidth);
    m_toolBar->move(0, 2);
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar {spacing: 5px;}"));
    m_btnLock = addToolButton(QStringLiteral("Lock"), text(651)); // "Lock"
    m_btnMin = addToolButton(QStringLiteral("Min"), text(690)); // "Minimize"
    m_btnMax = addToolButton(QStringLiteral("Restore"), text(398)); // "Restore"
    m_btnClose = addToolButton(QStringLiteral("Close"), text(117)); // "Close"
    m_toolBar->show();

    // Connections come after every check state is set, so building emits nothing.
    if (actOpen)
        connect(actOpen, &QAction::triggered, this, &WidgetTitle::signal_OpenFile);
    connect(actExit, &QAction::triggered, this, &WidgetTitle::signalExeExit);
    connect(actLock, &QAction::triggered, this, &WidgetTitle::SignalbtnLock);
    connect(sizes[0], &QAction::triggered, this, &WidgetTitle::signalSetGUISize1024_768);
    connect(sizes[1], &QAction::triggered, this, &WidgetTitle::signalSetGUISize1280_1024);
    connect(sizes[2], &QAction::triggered, this, &WidgetTitle::signalSetGUISize1440_900);
    connect(sizes[3], &QAction::triggered, this, &WidgetTitle::signalSetGUISize1680_1050);
    connect(actControlPanel, &QAction::triggered, this, &WidgetTitle::signalShowControlPan);
    // These four use toggled: it fires only when a mark changes, but also for the entry that loses
    // it and when code calls setChecked(). Going from one entry to the other thus sends both
    // signals of the pair.
    connect(actWndMax, &QAction::toggled, this, &WidgetTitle::signalWndMax);
    connect(actFullMax, &QAction::toggled, this, &WidgetTitle::signalFullScreenMax);
    connect(actOriginal, &QAction::toggled, this, &WidgetTitle::signalZoomOriginal);
    connect(actAdaptive, &QAction::toggled, this, &WidgetTitle::signalZoomAdaptive);
    connect(actRemember, &QAction::triggered, this, &WidgetTitle::slot_SetRememberLayout);
    connect(actSystemConfig, &QAction::triggered, this, &WidgetTitle::signalShowSystemConfig);
    connect(m_actRestoreSnapshot, &QAction::triggered, this, &WidgetTitle::slot_RestoreConfig);
    connect(m_actSaveSnapshot, &QAction::triggered, this, &WidgetTitle::slot_CreateConfig);
    // Runs each time the submenu is about to open, before its entries are seen.
    connect(clientConfig, &QMenu::aboutToShow, this, &WidgetTitle::slot_CheckExeConfig);
    connect(actCross, &QAction::triggered, this, &WidgetTitle::slot_EnableCrosscursor);
    connect(actAi, &QAction::triggered, this, &WidgetTitle::slot_EnableaiMeasuretemp);
    connect(actAbout, &QAction::triggered, this, &WidgetTitle::signalShowDlgAbout);
    connect(m_btnLock, &QToolButton::clicked, this, &WidgetTitle::SignalbtnLock);
    connect(m_btnMin, &QToolButton::clicked, this, &WidgetTitle::SignalbtnMin);
    connect(m_btnMax, &QToolButton::clicked, this, &WidgetTitle::SignalbtnMax);
    // Slots run in the order they were connected, so directly connected receivers of SignalbtnMax
    // have had their turn at the window before the picture is picked; swapped, the button would
    // show the state before the click.
    connect(m_btnMax, &QToolButton::clicked, this, &WidgetTitle::ChangeMaxIcon);
    connect(m_btnClose, &QToolButton::clicked, this, &WidgetTitle::SignalbtnClose);
}

// Looks below the menu bar first, then through the whole title bar. The text must match exactly,
// in the language the menus were built with. Menu titles count too, since a QMenu carries its
// title on an action of its own. Of several matches the first found wins; without a match the
// result is null.
QAction *WidgetTitle::actionByText(const QString &text) const
{
    for (QAction *a : m_menuBar->findChildren<QAction *>())
        if (a->text() == text)
            return a;
    for (QAction *a : findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

bool WidgetTitle::mainWindowEnlarged() const
{
    const QWidget *w = window();
    return w && (w->isMaximized() || w->isFullScreen());
}

void WidgetTitle::ShowCurDate()
{
    m_labelTime->setText(QDateTime::currentDateTime().toString(QStringLiteral("hh:mm:ss")));
}

// Derives the look from the window's present state instead of flipping it, so calling it twice
// changes nothing. The button shows what a click will do: Restore while the window is enlarged or
// g_fullScreen is set, Maximize otherwise.
void WidgetTitle::ChangeMaxIcon()
{
    if (!m_btnMax)
        return;
    if (mainWindowEnlarged() || g_fullScreen) {
        m_btnMax->setStyleSheet(buttonStyle(QStringLiteral("Restore_Button-normal28x24.png"),
                                            QStringLiteral("Restore_Button-over28x24.png"),
                                            QStringLiteral("Restore_Button-down28x24.png")));
        m_btnMax->setToolTip(UiTextTable::text(398)); // "Restore"
    } else {
        m_btnMax->setStyleSheet(buttonStyle(QStringLiteral("Max_Button-normal.png"),
                                            QStringLiteral("Max_Button-over.png"),
                                            QStringLiteral("Max_Button-down.png")));
        m_btnMax->setToolTip(UiTextTable::text(399)); // "Maximize"
    }
}

void WidgetTitle::slot_SetRememberLayout()
{
    // Qt flips the mark before it emits triggered, so isChecked() is already the new value.
    UseLast = m_actRemember->isChecked();
}

// Flips the flag without reading the mark. The two agree because the mark started from AiMt and
// each click runs this once; a call from elsewhere would set them apart. The flag changes first,
// so publish() and the signal both come with the new value.
void WidgetTitle::slot_EnableaiMeasuretemp()
{
    AiMt = !AiMt;
    ProgramSettings::publish();
    emit sigEnableAiMt(AiMt);
}

void WidgetTitle::slot_EnableCrosscursor(bool on)
{
    crossCursorEnabled = on;
}

// The three snapshot slots hand over to functions kept in m_snapshot and pass this title bar
// along; while a function is not set, its slot does nothing.
void WidgetTitle::slot_CheckExeConfig()
{
    if (m_snapshot.check)
        m_snapshot.check(this);
}

void WidgetTitle::slot_RestoreConfig()
{
    if (m_snapshot.restore)
        m_snapshot.restore(this);
}

void WidgetTitle::slot_CreateConfig()
{
    if (m_snapshot.create)
        m_snapshot.create(this);
}

// Only a window that is not enlarged is dragged. The native handle is null until the window has
// been created, and startSystemMove() returns false where the platform does not support it; in
// both cases MainDialogMove is not emitted.
void WidgetTitle::mousePressEvent(QMouseEvent *event)
{
    if (!mainWindowEnlarged()) {
        // The window manager drags the window until the button is released.
        QWindow *handle = window() ? window()->windowHandle() : nullptr;
        if (handle && handle->startSystemMove())
            emit MainDialogMove();
        event->ignore();
    }
    QWidget::mousePressEvent(event);
}

// Same sequence as the maximize button: signal first, picture second. QWidget's own handler is not
// called; it would pass the second press to mousePressEvent() and could start a drag.
void WidgetTitle::mouseDoubleClickEvent(QMouseEvent *)
{
    emit SignalbtnMax();
    ChangeMaxIcon();
}

// A QWidget subclass does not draw its style sheet background by itself; without this the
// border-image set in the constructor would not appear.
void WidgetTitle::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
