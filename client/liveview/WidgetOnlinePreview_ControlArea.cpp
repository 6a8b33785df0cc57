#include "WidgetOnlinePreview_ControlArea.h"

#include "DebugExeParams.h"
#include "SidePanelFactories.h"
#include "UiTextTable.h"
#include "WidgetOnlinePreview_DeviceList.h"
#include "WidgetOnlinePreview_PTZcontrol.h"
#include "WidgetOnlinePreview_ThermalControl.h"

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

WidgetOnlinePreview_ControlArea::WidgetOnlinePreview_ControlArea(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetOnlinePreview_ControlArea"));
    SidePanelFactories &f = SidePanelFactories::instance();

    m_titleBar = new QWidget(this);
    m_titleBar->setObjectName(QStringLiteral("_titleBar"));
    m_titleBar->setFixedHeight(28);
    m_titleBar->setAutoFillBackground(true);
    m_labelDeviceList = new QLabel(QStringLiteral("Device list"), m_titleBar);
    m_labelDeviceList->setObjectName(QStringLiteral("_labelDeiveList"));
    m_labelDeviceList->setMinimumWidth(120);
    m_labelDeviceList->setAlignment(Qt::AlignCenter);
    m_btnRefresh = new QPushButton(QStringLiteral("Refresh"), m_titleBar);
    m_btnRefresh->setObjectName(QStringLiteral("_btnRefreshDeviceList"));
    m_deviceList = new WidgetOnlinePreview_DeviceList(this);
    m_deviceList->setObjectName(QStringLiteral("_viewDeviceList"));
    m_btnThermal = new QPushButton(QStringLiteral("Thermal imager control"), this);
    m_btnThermal->setObjectName(QStringLiteral("_btnShowThermalmager"));
    m_thermal = f.makeThermalPanel(this);
    m_thermal->setObjectName(QStringLiteral("_widgetShowThermalmager"));
    m_btnOnvif = new QPushButton(QStringLiteral("Onvif"), this);
    m_btnOnvif->setObjectName(QStringLiteral("_btnShowOnvif"));
    m_onvif = f.makeOnvifPanel(this);
    m_onvif->setObjectName(QStringLiteral("_widgetShowOnvif"));
    m_btnPtz = new QPushButton(QStringLiteral("Ptz"), this);
    m_btnPtz->setObjectName(QStringLiteral("_btnShowPTZ"));
    m_ptz = f.makePtzPanel(this);
    m_ptz->setObjectName(QStringLiteral("_widgetShowPTZ"));
    m_btnLog = new QPushButton(QStringLiteral("Log"), this);
    m_btnLog->setObjectName(QStringLiteral("_btnShowLog"));
    m_log = f.makeLogPanel(this);
    m_log->setObjectName(QStringLiteral("_widgetShowLog"));
    for (QPushButton *b : {m_btnThermal, m_btnOnvif, m_btnPtz, m_btnLog})
        b->setFixedHeight(28);
    QMetaObject::connectSlotsByName(this);
    m_thermal->setFixedHeight(100);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget *w : {m_titleBar, static_cast<QWidget *>(m_deviceList), static_cast<QWidget *>(m_btnThermal),
                       m_thermal, static_cast<QWidget *>(m_btnOnvif), m_onvif, static_cast<QWidget *>(m_btnPtz),
                       m_ptz, static_cast<QWidget *>(m_btnLog), m_log})
        column->addWidget(w);
    m_thermal->hide();
    m_ptz->hide();
    m_log->hide();
    m_btnRefresh->hide();

    // Cruise and rail requests of the thermal panel reach the PTZ panel even while it is folded.
    auto *thermal = qobject_cast<WidgetOnlinePreview_ThermalControl *>(m_thermal);
    auto *ptz = qobject_cast<WidgetOnlinePreview_PTZcontrol *>(m_ptz);
    if (thermal && ptz) {
        connect(thermal, &WidgetOnlinePreview_ThermalControl::signal_DoCruise, ptz,
                &WidgetOnlinePreview_PTZcontrol::slot_DoCruise);
        connect(thermal, &WidgetOnlinePreview_ThermalControl::signal_StopAll_GuiDao, ptz,
                &WidgetOnlinePreview_PTZcontrol::slot_StopAll_GuiDao);
    }

    m_labelDeviceList->setStyleSheet(QStringLiteral("color:white;font-size:14px;"));
    m_labelDeviceList->move(m_labelDeviceList->x(), 4);
    m_titleBar->setStyleSheet(QStringLiteral(
        "QWidget#_titleBar{border-image:url(:/Image/res/设备列表/标题栏203x28.png);background:rgb(43,43,43);}"));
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
    SidePanelFactories::instance().setThermalPanelHidden(m_thermal, m_thermal->isHidden());
}

void WidgetOnlinePreview_ControlArea::on__btnShowOnvif_clicked()
{
    toggle(m_onvif, m_btnOnvif, ThermalImages);
    SidePanelFactories::instance().setOnvifPanelHidden(m_onvif, m_onvif->isHidden());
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
