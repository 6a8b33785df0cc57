#pragma once

#include <QWidget>

class QButtonGroup;
class WIM_Control;

namespace Ui {
class WidgetIntelligentMonitoring_AlarmStatistics;
}

// The alarm statistics of intelligent monitoring: a date range (quick buttons or two date
// fields) and the controller's three counts of it as counts and shares.
class WidgetIntelligentMonitoring_AlarmStatistics : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetIntelligentMonitoring_AlarmStatistics(QWidget *parent = nullptr);
    ~WidgetIntelligentMonitoring_AlarmStatistics() override;

    void setControl(WIM_Control *control) { m_control = control; }
    void showStatistics(int total, int real, int notHandled);

public slots:
    void quickSetDate(int);
    void on__btnSearch_clicked();

private:
    void initStyleSheets();

    Ui::WidgetIntelligentMonitoring_AlarmStatistics *m_ui;
    WIM_Control *m_control = nullptr;
    QButtonGroup *m_quickGroup = nullptr;
};
