/*
 * Runs the centre of the live view: the drawing tool bar, the video grid and, below it in a
 * splitter, the curve with optional customer panels. Button clicks are forwarded as signals or
 * turned into a layout, palette or full-screen change, while checkOnly() keeps one drawing tool
 * marked. Construction has a fixed order: services, form, saved layout, default hiding, then the
 * page switches that show some parts again. The full-screen state and the saved window geometry
 * are file-wide, so all instances share them. The grid choice and splitter state are written back
 * to the settings variables on destruction.
 */
#include "WidgetOnlinePreview_Center.h"

#include "LiveSessionPanel.h"
#include "LiveViewServices.h"
#include "PageSwitches.h"

#include "DebugExeParams.h"
#include "FileHelpers.h"
#include "MainDialogRef.h"
#include "ProgramSettings.h"
#include "PushButtonToolTip.h"
#include "TempGraphicView.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_multiVideo.h"
#include "WidgetSegmentationVideoSelection.h"
#include "ui_WidgetOnlinePreview_Center.h"

#include <QCheckBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

// As SetFullScreen() uses it: 0 is the normal window, 1 fake full screen and 2 the TV wall.
FullScreenType g_fullScreenType = 0;
// The main window's geometry before fake full screen; empty (right < left) until saved.
QRect g_savedGeometry = QRect(QPoint(0, 0), QPoint(-1, -1));

// A small drawn pictogram for a tool bar button: a text glyph, or a drawn shape for the few
// whose glyphs fonts rarely carry.
QIcon glyphIcon(const QString &glyph)
{
    QPixmap pm(18, 18);
    // A new QPixmap has undefined contents, so it must be cleared before drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.6));
    if (glyph == QLatin1String("fullscreen")) {
        for (const QPoint c : {QPoint(3, 3), QPoint(15, 3), QPoint(3, 15), QPoint(15, 15)}) {
            // The arms point inwards from each corner: a coordinate of 3 is on the low side and
            // runs to 7, one of 15 runs back to 11.
            const int dx = c.x() < 9 ? 4 : -4, dy = c.y() < 9 ? 4 : -4;
            p.drawLine(c, c + QPoint(dx, 0));
            p.drawLine(c, c + QPoint(0, dy));
        }
    } else if (glyph == QLatin1String("lock")) {
        p.drawRect(4, 8, 10, 8);
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock, so 180
        // * 16 draws the upper half: the shackle above the body.
        p.drawArc(5, 2, 8, 10, 0, 180 * 16);
    } else if (glyph == QLatin1String("hand")) {
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(4, 15), QPoint(8, 11), QPoint(11, 16), QPoint(13, 15),
                                QPoint(10, 10), QPoint(15, 10)}));
    } else {
        QFont f = p.font();
        // A pixel size keeps the glyph inside the 18-pixel icon whatever the screen's DPI; a point
        // size would grow with it.
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, glyph);
    }
    return QIcon(pm);
}

const QString ButtonStyle = QStringLiteral(
    "QPushButton{border:1px solid rgb(70,70,70);border-radius:2px;background:rgb(58,58,58);color:white;}"
    "QPushButton:hover{background:rgb(90,90,90);}"
    "QPushButton:pressed,QPushButton:checked{background:rgb(0,120,200);}"
    "QPushButton:disabled{background:rgb(40,40,40);}");

} // namespace

// Shows the optional panels that are switched on and reserves height for them. The constructor
// hides the customer panel and the custom area just before, so this call decides whether they
// appear.
void WidgetOnlinePreview_Center::applyPageSwitches()
{
    const bool ptz = PageSwitches::enabled(QStringLiteral("CustomerPtz"));
    const bool fov = PageSwitches::enabled(QStringLiteral("FieldOfView"));
    const bool factory = PageSwitches::enabled(QStringLiteral("FactoryTest"));
    m_customerPanel->setVisible(ptz);
    // The services fill the custom area, so either row may be absent; both pointers are tested
    // before use.
    QWidget *ketrow = m_widgetCustom->findChild<QWidget *>(QStringLiteral("_widgetKetrow"));
    QWidget *test = m_widgetCustom->findChild<QWidget *>(QStringLiteral("_widgetProductionTest"));
    if (ketrow)
        ketrow->setVisible(fov);
    if (test)
        test->setVisible(factory);
    // A switch counts only if its row exists. With FieldOfView on but no such row, and FactoryTest
    // off, the area stays hidden and no height is reserved.
    const bool custom = (fov && ketrow) || (factory && test);
    m_widgetCustom->setVisible(custom);
    // The panels get their own room below the curve: the housing's controls are 300 pixels
    // high, the custom area's 220.
    m_panelsHeight = (ptz ? 300 : 0) + (custom ? 220 : 0);
    // With both kinds of panel shown the limit is 315 + 300 + 220 = 835 pixels; with none it stays
    // 315. eventFilter() uses this maximum when it divides the column.
    m_widgetDrawInfo->setMaximumHeight(315 + m_panelsHeight);
    // The curve keeps a readable height above them.
    if (m_panelsHeight > 0)
        m_chartView->setMinimumHeight(90);
}

// Collects the panels that want the live session; the controller asks for them again at each
// refresh. isHidden() is a widget's own flag, so a shown panel still counts while its page is out
// of sight.
QList<QWidget *> WidgetOnlinePreview_Center::shownSessionPanels() const
{
    QList<QWidget *> panels;
    if (!m_customerPanel->isHidden() && dynamic_cast<LiveSessionPanel *>(m_customerPanel))
        panels << m_customerPanel;
    // The search covers all levels below the custom area, and the cast keeps only widgets that
    // implement LiveSessionPanel.
    if (!m_widgetCustom->isHidden())
        for (QWidget *w : m_widgetCustom->findChildren<QWidget *>())
            if (!w->isHidden() && dynamic_cast<LiveSessionPanel *>(w))
                panels << w;
    return panels;
}

std::function<void(QMenu *, const QPoint &)> &WidgetOnlinePreview_Center::menuRunner()
{
    // Returned by reference so that a caller can put another runner in place of the blocking
    // exec().
    static std::function<void(QMenu *, const QPoint &)> run = [](QMenu *menu, const QPoint &at) { menu->exec(at); };
    return run;
}

FullScreenType WidgetOnlinePreview_Center::fullScreenType()
{
    return g_fullScreenType;
}

WidgetOnlinePreview_Center::WidgetOnlinePreview_Center(QWidget *parent, const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_Center)
{
    // Must precede buildForm(), which asks for the services through this widget to make the
    // customer panel.
    LiveViewServices::holdOn(this, services);
    buildForm();
    // The default layout choice, used when UseLast is off.
    m_segmentType = 6;

    // Created without a parent. It belongs to this object until on__btnSegmentation_clicked() puts
    // it into a menu; the destructor tells the two cases apart.
    m_layoutPicker = new WidgetSegmentationVideoSelection(nullptr, int(wop_SplitterType));

    m_paletteMenu = new QMenu(nullptr);
    m_paletteMenu->setStyleSheet(QStringLiteral("color:rgb(255,255,255);background-color: rgb(102, 102, 102);"
                                                "selection-background-color: rgb(128, 128, 128);"));
    QAction *black = m_paletteMenu->addAction(QIcon(QStringLiteral(":/Image/res/RulerIcon/黑热.png")),
                                              UiTextTable::text(376 /* "Black hot" */));
    QAction *white = m_paletteMenu->addAction(QIcon(QStringLiteral(":/Image/res/RulerIcon/白热.png")),
                                              UiTextTable::text(377 /* "White hot" */));
    QAction *iron = m_paletteMenu->addAction(QIcon(QStringLiteral(":/Image/res/RulerIcon/铁红.png")),
                                             UiTextTable::text(378 /* "Iron oxide red" */));
    // Hovering over an entry already requests its palette, so the effect can be seen before the
    // choice is made; clicking then requests the save.
    connect(black, &QAction::hovered, this, &WidgetOnlinePreview_Center::SetRulerBlackHot);
    connect(white, &QAction::hovered, this, &WidgetOnlinePreview_Center::SetRulerWhiteHot);
    connect(iron, &QAction::hovered, this, &WidgetOnlinePreview_Center::SetRulerIron);
    for (QAction *a : {black, white, iron})
        connect(a, &QAction::triggered, this, &WidgetOnlinePreview_Center::SetRulerSave);

    connect(m_btnHand, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SelectHand);
    connect(m_btnPoint, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SelectPoint);
    connect(m_btnLine, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SelectLine);
    connect(m_btnRect, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SelectRect);
    connect(m_btnCircle, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SelectCircle);
    connect(m_btnInfraredImagingSettings, &QPushButton::clicked, this,
            &WidgetOnlinePreview_Center::signal_InfraredImagingSettings);
    connect(m_btnCloseAllVideo, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::CloseAllVideo);
    connect(m_layoutPicker, &WidgetSegmentationVideoSelection::signalSetNewSegmentation, this,
            &WidgetOnlinePreview_Center::SegmentWnd);
    connect(m_btnLock, &QPushButton::clicked, this, &WidgetOnlinePreview_Center::SignalbtnLock);

    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStyleSheet(QStringLiteral("QSplitter::handle{background:rgb(43,43,43);"
                                             "image:url(:/Image/res/隐藏条/splitter_grip.png);}"));
    // Handle 0 of a QSplitter is never shown; handle 1 is the one between the two parts. Disabling
    // it stops the user from dragging.
    m_splitter->handle(1)->setEnabled(false);
    m_splitter->installEventFilter(this);
    m_drawToolBar->setStyleSheet(QStringLiteral("QWidget#_drawToolBar{background:rgb(43,43,43);}") + ButtonStyle);
    m_btnHand->setChecked(true);
    m_btnRealTimeDaw->setChecked(true);
    // Hidden by default although their connections are made above, so showing one of them needs no
    // further wiring.
    for (QWidget *w : {static_cast<QWidget *>(m_btnCircle), static_cast<QWidget *>(m_btnLine),
                       static_cast<QWidget *>(m_btnIntelligentAnalysis),
                       static_cast<QWidget *>(m_btnInfraredImagingSettings),
                       static_cast<QWidget *>(m_checkReferenceSource)})
        w->hide();

    // A null saved state means there is nothing to restore, so the splitter then keeps its stretch
    // factors.
    if (UseLast) {
        if (!wop_chartView.isNull())
            m_splitter->restoreState(wop_chartView);
        SegmentWnd(wop_SplitterType);
        m_segmentType = wop_SplitterType;
    } else {
        m_layoutPicker->setCurrentSegmentation(m_segmentType);
    }

    m_spinHighTemp->setValue(HighTemp);

    for (QWidget *w : {static_cast<QWidget *>(m_labelCompanyLogo), static_cast<QWidget *>(m_labelSoftName),
                       static_cast<QWidget *>(m_labelComName), static_cast<QWidget *>(m_btnLock),
                       static_cast<QWidget *>(m_line6), m_customerPanel, m_widgetCustom,
                       static_cast<QWidget *>(m_labelAlarmTemp), static_cast<QWidget *>(m_spinHighTemp),
                       static_cast<QWidget *>(m_line4), static_cast<QWidget *>(m_btnSync)})
        w->hide();
    // Has to follow the loop above, which would otherwise hide the panels that the switches have
    // just shown.
    applyPageSwitches();
    m_labelDrawInfoTitleBar->setText(UiTextTable::text(261 /* "Draw" */));
}

WidgetOnlinePreview_Center::~WidgetOnlinePreview_Center()
{
    wop_SplitterType = m_segmentType;
    // Read before the form's splitter is destroyed. The value is written whether or not UseLast is
    // on.
    wop_chartView = m_splitter->saveState();
    // The menu was made without a parent, so nothing else deletes it.
    delete m_paletteMenu;
    if (!m_layoutMenu)
        delete m_layoutPicker; // otherwise the menu's widget action owns it
    // Frees only the struct of pointers; the widgets are children of this object and go with
    // QWidget's destructor.
    delete ui;
}

// Creates the form and copies its widget pointers into members. It then adds what the form cannot
// hold: translated tool tips, drawn icons and the panels supplied by the services. The
// constructor's later steps use these members, so it has to run before them.
void WidgetOnlinePreview_Center::buildForm()
{
    ui->setupUi(this);
    m_drawToolBar = ui->_drawToolBar;
    // A plain QWidget paints a style sheet background only with this attribute; the constructor
    // sets such a style on the tool bar.
    m_drawToolBar->setAttribute(Qt::WA_StyledBackground);
    m_toolLayout = ui->_horizontalLayout;
    m_labelCompanyLogo = ui->_labelCompanyLogo;
    m_labelSoftName = ui->_labelSoftName;
    m_labelAlarmTemp = ui->_labelAlarmTemp;
    m_spinHighTemp = ui->_doubleSpinBoxHighTemp;
    m_checkReferenceSource = ui->_checkBoxReferenceSource;
    m_line4 = ui->_lineTemperature_4;
    m_line6 = ui->_lineTemperature_6;
    m_btnHand = ui->_btnHand;
    m_btnPoint = ui->_btnPoint;
    m_btnRect = ui->_btnRect;
    m_btnCircle = ui->_btnCircle;
    m_btnLine = ui->_btnLine;
    m_btnRuler = ui->_btnRuler;
    m_btnInfraredImagingSettings = ui->_btnInfraredImagingSettings;
    m_btnRealTimeDaw = ui->_btnRealTimeDaw;
    m_btnIntelligentAnalysis = ui->_btnIntelligentAnalysis;
    m_btnSync = ui->_btnSync;
    m_btnSegmentation = ui->_btnSegmentation;
    m_btnFullScreen = ui->_btnFullScreen;
    m_btnCloseAllVideo = ui->_btnCloseAllVideo;
    m_btnLock = ui->_btnLock;
    m_labelComName = ui->_labelComName;
    m_splitter = ui->splitter;
    m_videoInfo = ui->_widgetVideoInfo;
    m_widgetDrawInfo = ui->_widgetDrawInfo;
    m_labelDrawInfoTitleBar = ui->_labelDrawInfoTitleBar;
    m_chartView = ui->_chartView;
    m_widgetCustom = ui->_widgetCustom;

    const std::pair<PushButtonToolTip *, int> tips[] = {
        {m_btnHand, 429 /* "Select Marker" */},
        {m_btnPoint, 430 /* "Draw Point Marker" */},
        {m_btnRect, 432 /* "Draw Rectangle Marker" */},
        {m_btnCircle, 431 /* "Draw Ellipse Marker" */},
        {m_btnLine, 433 /* "Draw Line Marke" */},
        {m_btnRuler, 395 /* "Choose palette" */},
        {m_btnInfraredImagingSettings, 266 /* "Measurement parameters settings" */},
        {m_btnRealTimeDaw, 438 /* "Realtime drawing mode" */},
        {m_btnIntelligentAnalysis, 434 /* "Smart analysis" */},
        {m_btnSegmentation, 435 /* "Split" */},
        {m_btnFullScreen, 436 /* "Switch to full screen" */},
        {m_btnCloseAllVideo, 437 /* "Close all preview" */},
        {m_btnLock, 651 /* "Lock" */}};
    for (const auto &t : tips)
        t.first->setToolTip(UiTextTable::text(t.second));

    // Pictograms, one per button; the checked state has its own background.
    const std::pair<PushButtonToolTip *, const char *> glyphs[] = {
        {m_btnHand, "hand"},    {m_btnPoint, "+"},          {m_btnRect, "□"},   {m_btnCircle, "○"},
        {m_btnLine, "╱"},    {m_btnRuler, "▥"},          {m_btnInfraredImagingSettings, "⚙"},
        {m_btnRealTimeDaw, "✎"}, {m_btnIntelligentAnalysis, "◎"}, {m_btnSegmentation, "⊞"},
        {m_btnFullScreen, "fullscreen"}, {m_btnCloseAllVideo, "✕"}, {m_btnLock, "lock"}};
    // The table holds UTF-8 text because most glyphs are outside ASCII. The words "hand",
    // "fullscreen" and "lock" select the drawn shapes in glyphIcon().
    for (const auto &g : glyphs)
        g.first->setIcon(glyphIcon(QString::fromUtf8(g.second)));

    // The customer panel's class depends on the program's services, so it is placed below the
    // curve here rather than in the form.
    const LiveViewServices &services = LiveViewServices::of(this);
    m_customerPanel = services.makeCustomerPanel(m_widgetDrawInfo);
    m_customerPanel->setObjectName(QStringLiteral("_widgetKoreanDambira"));
    m_customerPanel->setMinimumHeight(100);
    // Index 2 puts the panel after the first two entries of the form's layout.
    ui->verticalLayoutDrawInfo->insertWidget(2, m_customerPanel);
    // Must run before applyPageSwitches(), which looks up the rows by object name.
    services.fillCustomArea(m_widgetCustom);
}

void WidgetOnlinePreview_Center::setDrawAreaHidden(bool hidden)
{
    m_drawToolBar->setHidden(hidden);
    m_widgetDrawInfo->setHidden(hidden);
}

// Makes the five drawing tools exclusive. A click toggles a checkable button before its handler
// runs, so clicking the active tool would leave none marked; setting every state here marks it
// again.
void WidgetOnlinePreview_Center::checkOnly(PushButtonToolTip *button)
{
    for (PushButtonToolTip *b : {m_btnHand, m_btnPoint, m_btnRect, m_btnCircle, m_btnLine})
        b->setChecked(b == button);
}

void WidgetOnlinePreview_Center::on__btnHand_clicked()
{
    checkOnly(m_btnHand);
}

void WidgetOnlinePreview_Center::on__btnPoint_clicked()
{
    checkOnly(m_btnPoint);
}

void WidgetOnlinePreview_Center::on__btnRect_clicked()
{
    checkOnly(m_btnRect);
}

void WidgetOnlinePreview_Center::on__btnCircle_clicked()
{
    checkOnly(m_btnCircle);
}

void WidgetOnlinePreview_Center::on__btnLine_clicked()
{
    checkOnly(m_btnLine);
}

// Only the marking changes: SelectHand is tied to the button's clicked signal, which setChecked()
// does not emit.
void WidgetOnlinePreview_Center::slot_ResetDrawMode()
{
    on__btnHand_clicked();
}

void WidgetOnlinePreview_Center::ShowDrawInfo()
{
    // Toggles the area: setVisible() receives the present hidden state, so a hidden area is shown
    // and a shown one hidden.
    m_widgetDrawInfo->setVisible(m_widgetDrawInfo->isHidden());
}

// Opens a menu at the button's lower left corner. pos() is relative to the parent, so the parent
// does the mapping to the screen, and the button must have one. A button at (40, 5) with height 30
// gives (40, 35) in the parent.
void WidgetOnlinePreview_Center::runBelow(QMenu *menu, QWidget *button)
{
    QPoint at = button->pos();
    at.setY(at.y() + button->height());
    menuRunner()(menu, button->parentWidget()->mapToGlobal(at));
}

void WidgetOnlinePreview_Center::on__btnRuler_clicked()
{
    runBelow(m_paletteMenu, m_btnRuler);
}

void WidgetOnlinePreview_Center::on__btnSegmentation_clicked()
{
    // The menu is built at the first click and then reused. The widget action takes ownership of
    // the picker, and the menu, a child of this widget, owns the action; from then on the
    // destructor must not delete the picker itself.
    if (!m_layoutMenu) {
        m_layoutMenu = new QMenu(this);
        m_layoutMenu->setStyleSheet(QStringLiteral("QMenu{background-color:rgb(128,128,128)}"));
        auto *action = new QWidgetAction(m_layoutMenu);
        action->setDefaultWidget(m_layoutPicker);
        m_layoutMenu->addAction(action);
    }
    runBelow(m_layoutMenu, m_btnSegmentation);
}

// Applies a layout choice and remembers it for the settings. GridLayoutForWndCount() translates
// the value, and a negative result means there is no such grid.
void WidgetOnlinePreview_Center::SegmentWnd(WndCountType value)
{
    const GridLayoutType layout = GridLayoutForWndCount(value);
    if (layout >= 0) {
        m_videoInfo->ChangeGridLayout(layout);
        // Both two-window choices are kept as 6.
        m_segmentType = value == 1 ? 6 : value;
    } else {
        // With no matching grid the video area is left as it is and the value is only remembered.
        m_segmentType = value;
    }
}

// Switches between the three display states and tells the rest of the page through signals. The
// recorded state changes only after the switch has run; the lock button and its separator are
// refreshed on every call, even when the type is unchanged.
void WidgetOnlinePreview_Center::SetFullScreen(int type)
{
    qInfo().noquote() << QStringLiteral("Reruvere-VID: SetFullScreen=") << (isFullScreen() ? "true" : "false")
                      << QStringLiteral(" bFullScreen=") << type;
    QWidget *main = mainDialog();
    // Repeating the current type must not run its case again: a second 1 would store the
    // full-screen geometry over the one to return to.
    if (type != g_fullScreenType) {
        switch (type) {
        case 0:
            emit signal_EnterTVWall(false);
            emit signal_EnterFakeFullScreen(false);
            if (main)
                main->showNormal();
            g_fullScreen = false;
            // Restores the geometry only if one was saved. The initial rectangle, from (0, 0) to
            // (-1, -1), fails this test, as when the TV wall is left without fake full screen
            // having been used. It follows showNormal() so that it applies to the normal window.
            if (main && g_savedGeometry.right() >= g_savedGeometry.left() &&
                g_savedGeometry.bottom() >= g_savedGeometry.top())
                main->setGeometry(g_savedGeometry);
            break;
        case 1: {
            if (main) {
                // Saved before the window is enlarged; afterwards the old geometry would be lost.
                g_savedGeometry = main->geometry();
                // The distance from this widget's top left corner to the main window's position.
                // With the window at (100, 80) and this widget at (110, 200) on the screen it is
                // (-10, -120).
                const QPoint offset = main->pos() - mapToGlobal(QPoint(0, 0));
                showFullScreenOnScreen(main, offset.x(), offset.y());
            }
            emit signal_EnterFakeFullScreen(true);
            break;
        }
        case 2:
            emit signal_EnterTVWall(true);
            break;
        default:
            break;
        }
        g_fullScreenType = type;
    }
    qInfo().noquote() << QStringLiteral("Reruvere-VID: FullScreenType") << g_fullScreenType;
    const bool fake = g_fullScreenType == 1;
    m_btnLock->setVisible(fake);
    m_line6->setVisible(fake);
}

void WidgetOnlinePreview_Center::on__btnFullScreen_clicked()
{
    // The button alternates between normal and fake full screen: 0 gives 1, 1 gives 2 and so 0,
    // and 2 gives 0. The TV wall is never entered from here.
    int next = (g_fullScreenType + 1) % 3;
    if (next == 2)
        next = 0;
    SetFullScreen(next);
}

void WidgetOnlinePreview_Center::on__btnRealTimeDaw_clicked()
{
    emit signal_RealTimeDaw(m_btnRealTimeDaw->isChecked());
}

void WidgetOnlinePreview_Center::on__doubleSpinBoxHighTemp_valueChanged(double value)
{
    // The signal goes out before HighTemp is assigned, so a directly connected slot must use the
    // argument. publish() comes last, when the variable already holds the new value.
    emit sigSetBodyHighTemp(value);
    HighTemp = value;
    ProgramSettings::publish();
}

void WidgetOnlinePreview_Center::showEvent(QShowEvent *event)
{
    setAttribute(Qt::WA_Mapped);
    QWidget::showEvent(event);
}

// The splitter hands out its first height by the parts' size hints, which left the drawing
// area at its minimum and the curve a few pixels high; its handle is fixed, so the program
// keeps the shares of the stretch factors (2 : 1, the drawing area within its bounds).
bool WidgetOnlinePreview_Center::eventFilter(QObject *watched, QEvent *event)
{
    // Acts only on resizes of the splitter while the drawing area is shown; a hidden area needs no
    // share.
    if (watched == m_splitter && event->type() == QEvent::Resize && !m_widgetDrawInfo->isHidden()) {
        const int total = m_splitter->height() - m_splitter->handleWidth();
        // Shown customer panels take three fifths of the column.
        const int share = m_panelsHeight > 0 ? total * 3 / 5 : total / 3;
        // Without panels, a total of 900 gives 300 for the drawing area and 600 for the video,
        // while a total of 1200 would give 400 and is cut to 315. With panels, 900 gives 540,
        // within the raised maximum.
        const int draw = qBound(m_widgetDrawInfo->minimumHeight(), share, m_widgetDrawInfo->maximumHeight());
        // Sizes that already fit are left alone, which avoids needless layout work, and a splitter
        // with no room yet is skipped.
        if (total > 0 && m_splitter->sizes().value(1) != draw)
            m_splitter->setSizes({total - draw, draw});
    }
    // The resize is only observed, not consumed, so the splitter still handles it.
    return QWidget::eventFilter(watched, event);
}

void WidgetOnlinePreview_Center::keyPressEvent(QKeyEvent *event)
{
    // Escape leads back to the normal window from both other states. The event is not passed on,
    // so parent widgets do not see this key.
    if (event->key() == Qt::Key_Escape) {
        qInfo().noquote() << QStringLiteral("Qt::Key_Escape ");
        SetFullScreen(0);
        return;
    }
    QWidget::keyPressEvent(event);
}
