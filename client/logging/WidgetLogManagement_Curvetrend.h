#pragma once
// The trend chart of the temperature log: one camera's maximum, average and minimum over a
// time range, with a hover tip, wheel zoom, a JPEG export and deletes of the range or of all.
#include <QDateTime>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>

class Callout;

namespace QtCharts {
class QChart;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;
}

namespace Ui {
class WidgetLogManagement_Curvetrend;
}

class WidgetLogManagement_Curvetrend : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetLogManagement_Curvetrend(QWidget *parent = nullptr);
    ~WidgetLogManagement_Curvetrend() override;

    Ui::WidgetLogManagement_Curvetrend *form() const { return ui; }
    QtCharts::QChart *chart() const { return m_chart; }
    QtCharts::QDateTimeAxis *timeAxis() const { return m_axisX; }
    QtCharts::QValueAxis *temperatureAxis() const { return m_axisY; }
    QtCharts::QLineSeries *maxSeries() const { return m_seriesMax; }
    QtCharts::QLineSeries *avgSeries() const { return m_seriesAvg; }
    QtCharts::QLineSeries *minSeries() const { return m_seriesMin; }
    Callout *tip() const { return m_tip; }

    // The questions and the save dialog, replaceable by tests (defaults: QMessageBox and
    // QFileDialog). "Today" follows the clock unless a test fixes it.
    struct Hooks
    {
        std::function<bool(const QString &text)> confirm;
        std::function<QString(QWidget *parent)> saveFileName;
        std::function<QDate()> today;
    };
    static Hooks &hooks();

public slots:
    void on__btnFreshDeviceList_clicked();
    void on__comboBoxDeviceList_currentIndexChanged(int index);
    void on__btnLastDay_clicked();
    void on__btnLastWeek_clicked();
    void on__btnLastMonth_clicked();
    void on__dateTimeEditPrevious_dateTimeChanged(const QDateTime &dateTime);
    void on__dateTimeEditNext_dateTimeChanged(const QDateTime &dateTime);
    void on__spinBoxY_high_valueChanged(int value);
    void on__spinBoxY_low_valueChanged(int value);
    void on__checkBoxShowMax_clicked(bool checked);
    void on__checkBoxShowAvg_clicked(bool checked);
    void on__checkBoxShowMin_clicked(bool checked);
    void on__btnSearch_clicked();
    void on__btnClear_clicked();
    void on__btlClearAll_clicked();
    void on__btnExport_clicked();
    void slot_tipInfo(QPointF point, bool state);

private:
    void buildChart();
    void setRange(int daysBack);
    void applyTimeAxis();
    void applyTemperatureAxis();
    void setActionsEnabled(bool on);
    void applyStyles();
    bool confirm(const QString &text) const;

    Ui::WidgetLogManagement_Curvetrend *ui = nullptr;
    QtCharts::QChart *m_chart = nullptr;
    QtCharts::QDateTimeAxis *m_axisX = nullptr;
    QtCharts::QValueAxis *m_axisY = nullptr;
    const QString m_timeFormat = QStringLiteral("yyyy/M/d HH:mm:ss");
    QDateTime m_firstStart;
    QDateTime m_firstEnd;
    QtCharts::QLineSeries *m_seriesMax = nullptr;
    QtCharts::QLineSeries *m_seriesAvg = nullptr;
    QtCharts::QLineSeries *m_seriesMin = nullptr;
    Callout *m_tip = nullptr;
};
