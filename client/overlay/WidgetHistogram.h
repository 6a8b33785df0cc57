#pragma once

#include <QWidget>

namespace Ui {
class WidgetHistogram;
}

// The strip that carries a palette range bar's handles. It draws only its style sheet
// background and reports every resize, old size first, so the owner can place the handles.
class WidgetHistogram : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetHistogram(QWidget *parent = nullptr);
    ~WidgetHistogram() override;

signals:
    void signal_SetStallRange(float low, float high);
    void resizeSignal(QSize oldSize, QSize newSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    Ui::WidgetHistogram *ui;
};
