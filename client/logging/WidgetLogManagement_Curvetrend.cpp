/*
 * Draws the highest, average and lowest temperature of one device as three line series over a
 * shared time and temperature axis. Changing a date or limit field moves the axes at once, but
 * data is read only by a search, which hands the three series to the published controller. Both
 * delete actions ask first and then check controller and selection again. The action buttons
 * follow the device box: enabled while an entry is selected, disabled otherwise.
 */
#include "WidgetLogManagement_Curvetrend.h"

#include "Callout.h"
#include "CurvetrendChartView.h"
#include "WLM_Control.h"
#include "ui_WidgetLogManagement_Curvetrend.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLineSeries>
#include <QMessageBox>
#include <QPixmap>
#include <QValueAxis>

using namespace QtCharts;

namespace {

// The dark look shared with the alarm list.
QString darkContainerStyle()
{
    return QStringLiteral(
        "QWidget{color:white;background-color:rgb(60,60,60);}"
        "QWidget:disabled{color:rgb(150,150,150);}"
        "QPushButton{border-image:url(:/Image/res/系统配置/Button_normal.png);}"
        "QPushButton:hover{border-image:url(:/Image/res/系统配置/Button_over.png);}"
        "QPushButton:pressed{border-image:url(:/Image/res/系统配置/Button_down.png);}"
        "QPushButton:disabled{border-image:url(:/Image/res/系统配置/Button_disbled.png);}"
        "QComboBox{font:11pt \"Microsoft YaHei\";height:25px;border-radius:4px;border:1px solid rgb(100,100,100);"
        "color:white;background-color:rgb(72,72,73);}"
        "QSpinBox,QDateTimeEdit{border-radius:4px;height:24px;min-width:40px;background-color:rgb(68,69,73);}"
        "QScrollBar:vertical{width:20px;}");
}

} // namespace

WidgetLogManagement_Curvetrend::Hooks &WidgetLogManagement_Curvetrend::hooks()
{
    static Hooks h;
    return h;
}

WidgetLogManagement_Curvetrend::WidgetLogManagement_Curvetrend(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::WidgetLogManagement_Curvetrend)
{
    ui->setupUi(this);
    setLayout(ui->_verticalLayout);
    ui->layoutWidget->hide(); // empty once its layout belongs to the page
    // Must come before the date range is set: setRange and the date field slots use m_axisX, which
    // is created here.
    buildChart();
    on__btnLastDay_clicked();
    // Stays so until the device box reports a current entry.
    setActionsEnabled(false);
    applyStyles();
}

WidgetLogManagement_Curvetrend::~WidgetLogManagement_Curvetrend()
{
    delete ui;
}

void WidgetLogManagement_Curvetrend::buildChart()
{
    m_chart = new QChart;
    m_chart->setBackgroundBrush(QBrush(QColor(49, 49, 49)));
    m_chart->setTitleBrush(QBrush(Qt::white));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->legend()->setLabelColor(Qt::white);

    // A placeholder range so that the axis is valid from the start; the constructor replaces it
    // with today straight afterwards.
    m_firstStart = QDateTime::fromString(QStringLiteral("2019/10/22 00:00:00"), m_timeFormat);
    m_firstEnd = QDateTime::fromString(QStringLiteral("2019/10/22 23:59:59"), m_timeFormat);
    m_axisX = new QDateTimeAxis;
    m_axisX->setTickCount(10);
    m_axisX->setFormat(m_timeFormat);
    m_axisX->setTitleText(QStringLiteral("时间"));
    m_axisX->setRange(m_firstStart, m_firstEnd);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);

    m_axisY = new QValueAxis;
    m_axisY->setLabelFormat(QStringLiteral("%i"));
    m_axisY->setTitleText(QStringLiteral("温度(℃)"));
    // Eight ticks make seven steps: from -20 to 120 that is 140 / 7 = 20 degrees each, which suits
    // the whole-number labels.
    m_axisY->setTickCount(8);
    m_axisY->setRange(-20, 120);
    m_axisY->setShadesBrush(QBrush(QColor(90, 90, 90)));
    m_axisY->setShadesVisible(true);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // Through the common base class both axes can share one loop.
    for (QAbstractAxis *axis : {static_cast<QAbstractAxis *>(m_axisX), static_cast<QAbstractAxis *>(m_axisY)}) {
        axis->setLabelsColor(Qt::white);
        axis->setTitleBrush(QBrush(Qt::white));
    }

    // Ten full date-times do not fit side by side in a page-wide chart and would be cut to
    // "2026/12/19 07:5..."; up to ten ticks, as many as leave every label whole.
    connect(m_chart, &QChart::plotAreaChanged, this, [this](const QRectF &plot) {
        // The width of a full label in the axis font, plus 16 pixels as a gap to the next one.
        const int label = QFontMetrics(m_axisX->labelsFont()).horizontalAdvance(QStringLiteral("0000/00/00 00:00:00")) + 16;
        // One tick more than the labels that fit, since n ticks enclose n - 1 intervals. A plot
        // 900 pixels wide with 166 for each label gives 5 + 1 = 6. The lower bound keeps a tick at
        // both ends, even in a very narrow plot.
        const int ticks = qBound(2, int(plot.width()) / qMax(1, label) + 1, 10);
        // Set only on a real change, because a new tick count can alter the layout and bring this
        // signal back.
        if (ticks != m_axisX->tickCount())
            m_axisX->setTickCount(ticks);
    });
    ui->_chartView->setChart(m_chart);
    ui->_chartView->setRenderHint(QPainter::Antialiasing);

    // Each row ties a member pointer to its name and colour; the loop writes the new series
    // through that address. A further curve needs a row here and its own member.
    const struct
    {
        QLineSeries **series;
        const char *name;
        Qt::GlobalColor color;
    } curves[] = {{&m_seriesMax, "最高温度", Qt::red}, {&m_seriesAvg, "平均温度", Qt::green}, {&m_seriesMin, "最低温度", Qt::blue}};
    for (const auto &c : curves) {
        auto *series = new QLineSeries;
        series->setName(QString::fromUtf8(c.name));
        series->setColor(c.color);
        // The series has to be in the chart before attachAxis, which works only for a series and
        // an axis of the same chart. The chart owns both from then on.
        m_chart->addSeries(series);
        series->attachAxis(m_axisX);
        series->attachAxis(m_axisY);
        connect(series, &QLineSeries::hovered, this, &WidgetLogManagement_Curvetrend::slot_tipInfo);
        *c.series = series;
    }
}

void WidgetLogManagement_Curvetrend::applyStyles()
{
    ui->_widgetTopContainer->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetBottomContainer->setAttribute(Qt::WA_StyledBackground);
    ui->_widgetTopContainer->setStyleSheet(darkContainerStyle());
    ui->_widgetBottomContainer->setStyleSheet(darkContainerStyle());
    ui->_chartView->setStyleSheet(QStringLiteral("background-color:rgb(49,49,49)"));
}

void WidgetLogManagement_Curvetrend::setActionsEnabled(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(ui->_btnSearch), static_cast<QWidget *>(ui->_btnExport),
                       static_cast<QWidget *>(ui->_btnClear), static_cast<QWidget *>(ui->_btlClearAll)})
        w->setEnabled(on);
}

bool WidgetLogManagement_Curvetrend::confirm(const QString &text) const
{
    // The hook replaces the message box entirely. In the box, "No" is the default, and closing it
    // also counts as no.
    if (hooks().confirm)
        return hooks().confirm(text);
    return QMessageBox::warning(nullptr, QStringLiteral("警告"), text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::No) == QMessageBox::Yes;
}

void WidgetLogManagement_Curvetrend::on__btnFreshDeviceList_clicked()
{
    if (WLM_Control *c = WLM_Control::published())
        c->RefreshDeviceList(ui->_comboBoxDeviceList);
}

void WidgetLogManagement_Curvetrend::on__comboBoxDeviceList_currentIndexChanged(int index)
{
    // The index is -1 when the box is empty or nothing is selected.
    setActionsEnabled(index >= 0);
}

void WidgetLogManagement_Curvetrend::setRange(int daysBack)
{
    const QDate today = hooks().today ? hooks().today() : QDate::currentDate();
    // Dates first, then times: each change moves the axis, which ends on the new range.
    ui->_dateTimeEditPrevious->setDate(today.addDays(-daysBack));
    ui->_dateTimeEditNext->setDate(today);
    ui->_dateTimeEditPrevious->setTime(QTime(0, 0, 0));
    ui->_dateTimeEditNext->setTime(QTime(23, 59, 59));
    // Called explicitly because a field that already holds the new value sends no change signal,
    // and the axis would then keep its old range.
    applyTimeAxis();
}

void WidgetLogManagement_Curvetrend::on__btnLastDay_clicked() { setRange(0); }
void WidgetLogManagement_Curvetrend::on__btnLastWeek_clicked() { setRange(7); }
void WidgetLogManagement_Curvetrend::on__btnLastMonth_clicked() { setRange(30); }

void WidgetLogManagement_Curvetrend::applyTimeAxis()
{
    m_axisX->setRange(ui->_dateTimeEditPrevious->dateTime(), ui->_dateTimeEditNext->dateTime());
}

void WidgetLogManagement_Curvetrend::applyTemperatureAxis()
{
    m_axisY->setRange(ui->_spinBoxY_low->value(), ui->_spinBoxY_high->value());
}

void WidgetLogManagement_Curvetrend::on__dateTimeEditPrevious_dateTimeChanged(const QDateTime &) { applyTimeAxis(); }
void WidgetLogManagement_Curvetrend::on__dateTimeEditNext_dateTimeChanged(const QDateTime &) { applyTimeAxis(); }
void WidgetLogManagement_Curvetrend::on__spinBoxY_high_valueChanged(int) { applyTemperatureAxis(); }
void WidgetLogManagement_Curvetrend::on__spinBoxY_low_valueChanged(int) { applyTemperatureAxis(); }
// Only hides or shows the curve; its points stay, and a search still passes all three series on.
void WidgetLogManagement_Curvetrend::on__checkBoxShowMax_clicked(bool checked) { m_seriesMax->setVisible(checked); }
void WidgetLogManagement_Curvetrend::on__checkBoxShowAvg_clicked(bool checked) { m_seriesAvg->setVisible(checked); }
void WidgetLogManagement_Curvetrend::on__checkBoxShowMin_clicked(bool checked) { m_seriesMin->setVisible(checked); }

void WidgetLogManagement_Curvetrend::on__btnSearch_clicked()
{
    WLM_Control *c = WLM_Control::published();
    if (!c || ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    // The item data holds the key used for the query; the visible text is only for people.
    const QString mac = ui->_comboBoxDeviceList->currentData().toString();
    // Both limits are milliseconds since the epoch, the unit a QDateTimeAxis uses for x values.
    c->SearchMacTable(mac, ui->_dateTimeEditPrevious->dateTime().toMSecsSinceEpoch(),
                      ui->_dateTimeEditNext->dateTime().toMSecsSinceEpoch(), m_seriesMax, m_seriesAvg, m_seriesMin);
    // Drops any zoom into the previous result.
    m_chart->zoomReset();
    ui->_chartView->update();
}

void WidgetLogManagement_Curvetrend::on__btnClear_clicked()
{
    if (ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    // Both times are read before the question, so the range deleted is exactly the one the text
    // names, even if the fields change while the box is open.
    const QDateTime start = ui->_dateTimeEditPrevious->dateTime();
    const QDateTime end = ui->_dateTimeEditNext->dateTime();
    // The form of arg with several strings fills all places in one pass, so a "%2" inside a device
    // name stays as it is.
    const QString text = QStringLiteral("确认要删除设备[%1]\n %2 ~ %3 之间的曲线数据吗")
                             .arg(ui->_comboBoxDeviceList->currentText(), start.toString(format), end.toString(format));
    if (!confirm(text))
        return;
    // The message box runs an event loop, in which the controller may be withdrawn or the device
    // list emptied, so both are checked after the answer.
    WLM_Control *c = WLM_Control::published();
    if (!c || ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    c->DeleteMacTable(ui->_comboBoxDeviceList->currentData().toString(), start.toMSecsSinceEpoch(),
                      end.toMSecsSinceEpoch());
}

void WidgetLogManagement_Curvetrend::on__btlClearAll_clicked()
{
    if (ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    const QString text = QStringLiteral("确认要删除设备[%1]\n 所有的曲线数据吗").arg(ui->_comboBoxDeviceList->currentText());
    if (!confirm(text))
        return;
    WLM_Control *c = WLM_Control::published();
    if (!c || ui->_comboBoxDeviceList->currentIndex() < 0)
        return;
    // Without a time range the call covers all curve data of the device, whatever the date fields
    // say.
    c->DeleteMacTable(ui->_comboBoxDeviceList->currentData().toString());
}

void WidgetLogManagement_Curvetrend::on__btnExport_clicked()
{
    const QString name = hooks().saveFileName
        ? hooks().saveFileName(this)
        : QFileDialog::getSaveFileName(this, tr("Save Image"), QString(), tr("JPG Files (*.jpg)"));
    if (name.isEmpty())
        return;
    // Saves the view as it looks now, with its present size, zoom and hidden curves. The format is
    // named, so the file is a JPG whatever ending was typed.
    ui->_chartView->grab().save(name, "JPG");
}

void WidgetLogManagement_Curvetrend::slot_tipInfo(QPointF point, bool state)
{
    // Created on the first hover and reused for all three curves; leaving a curve only hides it.
    if (!m_tip)
        m_tip = new Callout(m_chart);
    if (state) {
        // The x value is milliseconds since the epoch and is shown in local time. The temperature
        // gets one decimal, so 36.54 reads "36.5 ℃".
        const QString when = QDateTime::fromMSecsSinceEpoch(qint64(point.x())).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        m_tip->setText(QStringLiteral("%1\n%2 ℃").arg(when, QString::number(point.y(), 'f', 1)));
        m_tip->setAnchor(point);
        m_tip->setZValue(11);
        // Updated only after the new text and anchor are set, and before the callout is shown.
        m_tip->updateGeometry();
        m_tip->show();
    } else {
        m_tip->hide();
    }
}
