#include "WidgetIntelligentMonitoring_AlarmStatistics.h"

#include "WIM_Control.h"
#include "ui_WidgetIntelligentMonitoring_AlarmStatistics.h"

#include <QButtonGroup>
#include <QDate>

namespace {
QString share(int part, int total)
{
    return QString::asprintf("%.2f %%", double(part) * 100.0 / double(total));
}
} // namespace

WidgetIntelligentMonitoring_AlarmStatistics::WidgetIntelligentMonitoring_AlarmStatistics(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::WidgetIntelligentMonitoring_AlarmStatistics)
{
    m_ui->setupUi(this);
    m_ui->_btnLastWeek->setCheckable(true);
    m_ui->_btnLastMonth->setCheckable(true);
    m_quickGroup = new QButtonGroup(this);
    m_quickGroup->setExclusive(true);
    m_quickGroup->addButton(m_ui->_btnLastWeek);
    m_quickGroup->addButton(m_ui->_btnLastMonth);
    connect(m_quickGroup, &QButtonGroup::idClicked, this,
            &WidgetIntelligentMonitoring_AlarmStatistics::quickSetDate);
    m_ui->_btnLastWeek->setChecked(true);
    quickSetDate(0);
    initStyleSheets();
}

WidgetIntelligentMonitoring_AlarmStatistics::~WidgetIntelligentMonitoring_AlarmStatistics()
{
    delete m_ui;
}

// The "week" reaches five days back, as the other system's users know it.
void WidgetIntelligentMonitoring_AlarmStatistics::quickSetDate(int)
{
    const QDate today = QDate::currentDate();
    if (m_ui->_btnLastWeek->isChecked()) {
        m_ui->_dateEditEnd->setDate(today);
        m_ui->_dateEditBegin->setDate(today.addDays(-5));
    } else if (m_ui->_btnLastMonth->isChecked()) {
        m_ui->_dateEditEnd->setDate(today);
        m_ui->_dateEditBegin->setDate(today.addDays(-30));
    }
}

void WidgetIntelligentMonitoring_AlarmStatistics::on__btnSearch_clicked()
{
    if (!m_control)
        return;
    const QString begin = m_ui->_dateEditBegin->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    const QString end = m_ui->_dateEditEnd->date().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    m_control->GetAlarmStatistics(begin, end);
}

void WidgetIntelligentMonitoring_AlarmStatistics::showStatistics(int total, int real, int notHandled)
{
    if (total == 0) {
        m_ui->_labelFalseAlarmPercentage->setText(QStringLiteral("0.00 %"));
        m_ui->_labelProcessedPercentage->setText(QStringLiteral("0.00 %"));
        for (QLabel *l : {m_ui->_labelTrueAlarmCount, m_ui->_labelFalseAlarmCount, m_ui->_labelAlarmCount,
                          m_ui->_labelProcessedCount})
            l->setText(QStringLiteral("0"));
        return;
    }
    m_ui->_labelFalseAlarmPercentage->setText(share(notHandled, total));
    m_ui->_labelProcessedPercentage->setText(share(real + notHandled, total));
    m_ui->_labelTrueAlarmCount->setText(QString::number(real));
    m_ui->_labelFalseAlarmCount->setText(QString::number(notHandled));
    m_ui->_labelAlarmCount->setText(QString::number(total));
    m_ui->_labelProcessedCount->setText(QString::number(qint64(real) + notHandled));
}

void WidgetIntelligentMonitoring_AlarmStatistics::initStyleSheets()
{
    m_ui->_widgetSecContainer->setAttribute(Qt::WA_StyledBackground);
    m_ui->_widgetSecContainer->setStyleSheet(QStringLiteral(
        "QWidget#_widgetSecContainer{background-color:qlineargradient(spread:pad,x1:0,y1:0,x2:0,y2:1,"
        "stop:0 rgba(63,63,63,255),stop:1 rgba(50,50,50,255));} QLabel{color:white;} QGroupBox{border:none;}"));
    const QString quick = QStringLiteral(
        "QPushButton{color:white;border:1px solid #f0f0f0;background:transparent;}"
        "QPushButton:hover{background-color:rgb(92,150,92);}"
        "QPushButton:checked{background-color:rgb(92,185,92);}");
    m_ui->_btnLastWeek->setStyleSheet(quick);
    m_ui->_btnLastMonth->setStyleSheet(quick);
    m_ui->_btnSearch->setStyleSheet(QStringLiteral(
        "QPushButton{color:white;border-image:url(:/Image/res/日志/Button-normal94x24.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/日志/Button-over94x24.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/日志/Button-down94x24.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/日志/Button-disbled94x24.png);}"));
    struct Pane
    {
        QWidget *pane;
        QLabel *logo;
        const char *colour;
        const char *image;
    };
    const Pane panes[] = {
        {m_ui->_widgetCameraPane, m_ui->_labelLogoCamera, "rgb(25,212,174)",
         ":/Image/res/wqk/font-awesome_4-7-0_video-camera_50_0_fcfcfc_none.png"},
        {m_ui->_widgetFalseAlarmPane, m_ui->_labelLogoFalseAlarm, "rgb(250,110,134)",
         ":/Image/res/wqk/font-awesome_4-7-0_question-circle-o_50_0_fcfcfc_none.png"},
        {m_ui->_widgetProcessedPane, m_ui->_labelLogoProcessed, "rgb(90,177,239)",
         ":/Image/res/wqk/font-awesome_4-7-0_check-circle-o_50_0_fcfcfc_none.png"},
    };
    for (const Pane &p : panes) {
        p.pane->setAttribute(Qt::WA_StyledBackground);
        p.pane->setStyleSheet(QStringLiteral("QWidget#%1{background-color:%2;} QLabel{color:white;}")
                                  .arg(p.pane->objectName(), QLatin1String(p.colour)));
        p.logo->setStyleSheet(QStringLiteral("border-image:url(%1);").arg(QLatin1String(p.image)));
    }
    m_ui->_tabWidget->setStyleSheet(QStringLiteral(
        "QTabWidget::pane{border-top:2px solid #C2C7CB;}"
        "QTabWidget::tab-bar{left:5px;}"
        "QTabBar::tab{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #E1E1E1,stop:0.4 #DDDDDD,"
        "stop:0.5 #D8D8D8,stop:1.0 #D3D3D3);border:2px solid #C4C4C3;border-bottom-color:#C2C7CB;"
        "border-top-left-radius:4px;border-top-right-radius:4px;min-width:8ex;padding:2px;width:130px;height:30px;}"
        "QTabBar::tab:selected,QTabBar::tab:hover{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fafafa,"
        "stop:0.4 #f4f4f4,stop:0.5 #e7e7e7,stop:1.0 #fafafa);}"
        "QTabBar::tab:selected{border-color:#9B9B9B;border-bottom-color:#C2C7CB;}"
        "QTabBar::tab:!selected{margin-top:2px;}"
        "QTabBar::tab:selected{margin-left:-4px;margin-right:-4px;}"
        "QTabBar::tab:first:selected{margin-left:0;}"
        "QTabBar::tab:last:selected{margin-right:0;}"
        "QTabBar::tab:only-one{margin:0;}"));
}
