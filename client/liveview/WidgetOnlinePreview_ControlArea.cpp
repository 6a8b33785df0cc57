#include "WidgetOnlinePreview_ControlArea.h"

#include "DebugExeParams.h"
#include "LiveViewServices.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "ui_WidgetOnlinePreview_ControlArea.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
const QString ThermalImages = QStringLiteral("热像仪控制");
const QString PtzImages = QStringLiteral("云台控制");
const QString LogImages = QStringLiteral("日志");
} // namespace

QString WidgetOnlinePreview_ControlArea::titleStyle(const QString &imageSet, bool shown)
{
    // The background colour stands in while the title picture is missing.
    return QStringLiteral("border-image:url(:/Image/res/%1/标题栏底图_%2.png);font-size: 14px;color:rgb(255,255,255);"
                          "background:%3;border:1px solid rgb(30,30,30);")
        .arg(imageSet, shown ? QStringLiteral("showPan") : QStringLiteral("hidePan"),
             shown ? QStringLiteral("rgb(0,110,170)") : QStringLiteral("rgb(70,70,70)"));
}

WidgetOnlinePreview_ControlArea::WidgetOnlinePreview_ControlArea(QWidget *parent, const LiveViewServices *services)
    : QWidget(parent), ui(new Ui::WidgetOnlinePreview_ControlArea)
{
    LiveViewServices::holdOn(this, services);
    ui->setupUi(this);
    m_titleBar = ui->_titleBar;
    m_labelDeviceList = ui->_labelDeiveList;
    m_btnRefresh = ui->_btnRefreshDeviceList;
    m_deviceList = ui->_viewDeviceList;
    m_btnThermal = ui->_btnShowThermalmager;
    m_btnOnvif = ui->_btnShowOnvif;
    m_btnPtz = ui->_btnShowPTZ;
    m_btnLog = ui->_btnShowLog;
    // The title strip has no layout: the label takes its text's size when first shown, as
    // a label without a set size does, rather than the form's placeholder size.
    m_labelDeviceList->setAttribute(Qt::WA_Resized, false);

    // The panels' classes depend on the program's services, so each is placed under its
    // title button here rather than in the form.
    m_panels = LiveViewServices::of(this).sidePanels;
    const SidePanelFactories &f = m_panels;
    m_thermal = f.makeThermalPanel(this);
    placePanel(m_thermal, m_btnThermal, "_widgetShowThermalmager");
    m_onvif = f.makeOnvifPanel(this);
    placePanel(m_onvif, m_btnOnvif, "_widgetShowOnvif");
    m_ptz = f.makePtzPanel(this);
    placePanel(m_ptz, m_btnPtz, "_widgetShowPTZ");
    m_log = f.makeLogPanel(this);
    placePanel(m_log, m_btnLog, "_widgetShowLog");
    tabAfterPanel(m_thermal, m_btnThermal, m_btnOnvif);
    tabAfterPanel(m_onvif, m_btnOnvif, m_btnPtz);
    tabAfterPanel(m_ptz, m_btnPtz, m_btnLog);
    m_thermal->setFixedHeight(100);

    m_thermal->hide();
    m_ptz->hide();
    m_log->hide();
    m_btnRefresh->hide();

    // Cruise and rail requests of the thermal panel reach the PTZ panel even while it is folded.
    if (f.connectThermalToPtz)
        f.connectThermalToPtz(m_thermal, m_ptz);

    m_btnThermal->setStyleSheet(titleStyle(ThermalImages, false));
    m_btnOnvif->setStyleSheet(titleStyle(ThermalImages, false));
    m_btnPtz->setStyleSheet(titleStyle(PtzImages, false));
    m_btnLog->setStyleSheet(titleStyle(LogImages, false));

    if (UseLast) {
        m_thermal->setVisible(wop_pyranoControl);
        m_ptz->setVisible(wop_ptz);
        m_log->setVisible(wop_log);
        m_btnThermal->setStyleSheet(titleStyle(ThermalImages, wop_pyranoControl));
        m_btnPtz->setStyleSheet(titleStyle(PtzImages, wop_ptz));
        m_btnLog->setStyleSheet(titleStyle(LogImages, wop_log));
    }
    // The ONVIF strip is built open: its button matches from the start.
    m_btnOnvif->setStyleSheet(titleStyle(ThermalImages, !m_onvif->isHidden()));

    m_labelDeviceList->setText(UiTextTable::text(442 /* "Device list" */));
    m_btnRefresh->setText(UiTextTable::text(334 /* "Refresh" */));
    m_btnThermal->setText(UiTextTable::text(439 /* "Thermal imager control" */));
    m_btnOnvif->setText(UiTextTable::text(857 /* "Camera control" */));
    m_btnPtz->setText(QStringLiteral("PTZ"));
    m_btnLog->setText(UiTextTable::text(755 /* "Log" */));
}

WidgetOnlinePreview_ControlArea::~WidgetOnlinePreview_ControlArea()
{
    wop_pyranoControl = !m_thermal->isHidden();
    wop_ptz = !m_ptz->isHidden();
    wop_log = !m_log->isHidden();
    delete ui;
}

void WidgetOnlinePreview_ControlArea::placePanel(QWidget *panel, QPushButton *button, const char *name)
{
    panel->setObjectName(QLatin1String(name));
    ui->verticalLayout->insertWidget(ui->verticalLayout->indexOf(button) + 1, panel);
}

void WidgetOnlinePreview_ControlArea::tabAfterPanel(QWidget *panel, QPushButton *button, QPushButton *next)
{
    // The panels join the focus chain after every title button; Tab goes from a panel's last
    // control (its own title button when it has none) to the next section's title button, as
    // down the column.
    QWidget *last = button;
    for (QWidget *w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            last = w;
    QWidget::setTabOrder(last, next);
}

void WidgetOnlinePreview_ControlArea::toggle(QWidget *panel, QPushButton *button, const QString &imageSet)
{
    const bool show = panel->isHidden();
    panel->setVisible(show);
    button->setStyleSheet(titleStyle(imageSet, show));
}

void WidgetOnlinePreview_ControlArea::on__btnShowThermalmager_clicked()
{
    toggle(m_thermal, m_btnThermal, ThermalImages);
    m_panels.setThermalPanelHidden(m_thermal, m_thermal->isHidden());
}

void WidgetOnlinePreview_ControlArea::on__btnShowOnvif_clicked()
{
    toggle(m_onvif, m_btnOnvif, ThermalImages);
    m_panels.setOnvifPanelHidden(m_onvif, m_onvif->isHidden());
}

void WidgetOnlinePreview_ControlArea::on__btnShowPTZ_clicked()
{
    toggle(m_ptz, m_btnPtz, PtzImages);
}

void WidgetOnlinePreview_ControlArea::on__btnShowLog_clicked()
{
    toggle(m_log, m_btnLog, LogImages);
}

void WidgetOnlinePreview_ControlArea::paintEvent(QPaintEvent *)
{
    QStyleOption opt;
    opt.initFrom(this);
    QPainter p(this);
    style()->drawPrimitive(QStyle::PE_Widget, &opt, &p, this);
}
