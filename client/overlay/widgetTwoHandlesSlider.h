#pragma once

#include <QWidget>

namespace Ui {
class widgetTwoHandlesSlider;
}

// A bar with two handles that drags itself sideways with the left button. It emits nothing.
class widgetTwoHandlesSlider : public QWidget
{
    Q_OBJECT
public:
    explicit widgetTwoHandlesSlider(QWidget *parent = nullptr);
    ~widgetTwoHandlesSlider() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_pressOffsetX = 0;
    int m_pressOffsetY = 0;
    // The form's two handles, "widget" and "widget_2".
    Ui::widgetTwoHandlesSlider *ui;
};
