#pragma once

#include "OverlayTypes.h"

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QtCharts/QChartView>

#include <functional>

QT_CHARTS_BEGIN_NAMESPACE
class QChart;
class QDateTimeAxis;
class QValueAxis;
QT_CHARTS_END_NAMESPACE

class DlgOptions;
class QMenu;

// The temperature-versus-time chart of the live view: one line per value column of the
// active window's measurement scene over the last three minutes.
class TempGraphicView : public QtCharts::QChartView
{
    Q_OBJECT
public:
    explicit TempGraphicView(QWidget *parent = nullptr);
    ~TempGraphicView() override;

    void updateSeries(int window, const QList<ValueColumn> &columns, int unit);
    void applySettings() {}

    QtCharts::QChart *chartObject() const { return m_chart; }
    QtCharts::QValueAxis *valueAxis() const { return m_valueAxis; }
    QtCharts::QDateTimeAxis *timeAxis() const { return m_timeAxis; }
    int pointLimit() const { return m_pointLimit; }
    void setPointLimit(int limit) { m_pointLimit = limit; }
    bool manualRange() const { return m_manualRange; }
    double seenMin() const { return m_seenMin; }
    double seenMax() const { return m_seenMax; }
    QMenu *contextMenu() const { return m_menu; }
    // The clipboard text of "Copy data".
    QString dataText() const;

    // Answers the options dialog at once, true for OK (tests). Unset, the dialog opens
    // without waiting and belongs to the curve: a curve that goes takes it along.
    std::function<bool(DlgOptions &)> runOptions;
    // The clock of the points (ms since the epoch); replaceable in tests.
    std::function<qint64()> now;

public slots:
    void updateTimeAxis();
    void slot_copyImageAction();
    void slot_copyData();
    void slot_option();
    void slot_clearData();
    void addRandData() {}

private:
    void applyOptions(const DlgOptions &dlg);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void resetRange();
    void takeValue(double celsius);
    void showRange(double minC, double maxC);

    QString m_timeFormat = QStringLiteral("hh:mm:ss");
    QDateTime m_axisStart;
    QDateTime m_axisEnd;
    int m_pointLimit = 3000;
    QtCharts::QChart *m_chart;
    QtCharts::QDateTimeAxis *m_timeAxis;
    QtCharts::QValueAxis *m_valueAxis;
    int m_windowId = -1;
    double m_margin = 5.0;
    double m_defaultMin = 0.0;
    double m_defaultMax = 35.0;
    double m_seenMin = -500.0;
    double m_seenMax = -500.0;
    bool m_manualRange = false;
    QTimer m_timer;
    QMenu *m_menu;
    // Lets one empty update pass before the curves are cleared.
    int m_emptyUpdates = 1;
};
