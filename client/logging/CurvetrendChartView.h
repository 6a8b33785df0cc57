#pragma once
// The trend chart's view: the wheel zooms the chart in (away from the user) or out.
#include <QChartView>

class CurvetrendChartView : public QtCharts::QChartView
{
    Q_OBJECT
public:
    explicit CurvetrendChartView(QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
