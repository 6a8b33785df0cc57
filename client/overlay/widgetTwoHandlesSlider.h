#pragma once

#include <QWidget>

class widgetTwoHandles;

// A bar with two handles that drags itself sideways with the left button. It emits nothing.
class widgetTwoHandlesSlider : public QWidget
{
    Q_OBJECT
public:
    explicit widgetTwoHandlesSlider(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int m_pressOffsetX = 0;
    int m_pressOffsetY = 0;
    widgetTwoHandles *m_widget = nullptr;
    widgetTwoHandles *m_widget2 = nullptr;
};
