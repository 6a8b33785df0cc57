#pragma once

#include <QWidget>

// The strip that carries a palette range bar's handles. It draws only its style sheet
// background and reports every resize, old size first, so the owner can place the handles.
class WidgetHistogram : public QWidget
{
    Q_OBJECT
public:
    explicit WidgetHistogram(QWidget *parent = nullptr);

signals:
    void signal_SetStallRange(float low, float high);
    void resizeSignal(QSize oldSize, QSize newSize);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
